#include "interp/process/MyPipedProcess.h"

#include <wx/intl.h>
#include <wx/stream.h>

#include "platform/Text8.h"

namespace {

// At most this much is taken from one stream per call, so that a child that writes without
// pause cannot hold the GUI: the frame asks again at once while anything was read.
constexpr size_t kReadPerCall = 64 * 1024;
constexpr size_t kDrainLimit = 4 * 1024 * 1024;

}  // namespace

MyPipedProcess::MyPipedProcess(ProcessHost* host, wxTextCtrl* console, int kind)
    : m_host(host), m_console(console), m_kind(kind) {
  Redirect();
}

bool MyPipedProcess::ReadStream(wxInputStream* stream, std::string& pending, bool isError) {
  if (!stream) return false;
  size_t taken = 0;
  char buffer[4096];
  // CanRead says whether a read would not block; at the pipe's end the read gives 0 bytes and
  // the stream reports its end from then on.
  while (taken < kReadPerCall && stream->CanRead()) {
    const size_t n = stream->Read(buffer, sizeof buffer).LastRead();
    if (n == 0) break;
    pending.append(buffer, n);
    taken += n;
  }
  size_t start = 0;
  for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
    size_t length = end - start;
    if (length > 0 && pending[end - 1] == '\r') --length;
    AddLine(platform::ToWx(pending.substr(start, length)), isError);
    start = end + 1;
  }
  pending.erase(0, start);
  return taken > 0;
}

bool MyPipedProcess::HasInput() {
  const bool output = ReadStream(GetInputStream(), m_pendingOutput, false);
  const bool errors = ReadStream(GetErrorStream(), m_pendingErrors, true);
  return output || errors;
}

void MyPipedProcess::FlushPending(std::string& pending, bool isError) {
  if (pending.empty()) return;
  AddLine(platform::ToWx(pending), isError);
  pending.clear();
}

void MyPipedProcess::Drain() {
  const size_t limit = kDrainLimit / kReadPerCall;
  for (size_t round = 0; round < limit && HasInput(); ++round) {
  }
  FlushPending(m_pendingOutput, false);
  FlushPending(m_pendingErrors, true);
}

void MyPipedProcess::AddLine(const wxString& text, bool isError) {
  if (!m_console) return;
  m_console->SetDefaultStyle(wxTextAttr(isError ? *wxRED : *wxBLUE));
  m_console->AppendText(text + "\n");
  m_console->SetDefaultStyle(wxTextAttr(*wxBLACK));
  m_console->ShowPosition(m_console->GetLastPosition());
}

void MyPipedProcess::Announce() {
  if (!m_console || !m_announce) return;
  m_console->SetDefaultStyle(wxTextAttr(*wxLIGHT_GREY));
  m_console->AppendText(m_name + _(" : done.") + "\n");
  m_console->SetDefaultStyle(wxTextAttr(*wxBLACK));
}
