#include "app/panes/TextCtrlStreamBuf.h"

#include <wx/textctrl.h>

#include <string_view>

#include "platform/Text8.h"

TextCtrlStreamBuf::TextCtrlStreamBuf(wxTextCtrl* control, std::streambuf* fallback)
    : m_control(control), m_fallback(fallback) {}

TextCtrlStreamBuf::int_type TextCtrlStreamBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  m_pending.push_back(ch);
  if (ch == '\n') Emit(m_pending.size());
  return c;
}

std::streamsize TextCtrlStreamBuf::xsputn(const char* s, std::streamsize n) {
  // Only the new bytes are searched: a long line written in many pieces stays linear.
  const size_t before = m_pending.size();
  const size_t newline = std::string_view(s, static_cast<size_t>(n)).rfind('\n');
  m_pending.append(s, static_cast<size_t>(n));
  if (newline != std::string_view::npos) Emit(before + newline + 1);
  return n;
}

int TextCtrlStreamBuf::sync() {
  Emit(WholeCharacters());
  if (!m_control && m_fallback) return m_fallback->pubsync();
  return 0;
}

size_t TextCtrlStreamBuf::WholeCharacters() const {
  // A UTF-8 character has at most 4 bytes: look back at most 3 for the start of the last one.
  const size_t size = m_pending.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(m_pending[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: the start lies further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

void TextCtrlStreamBuf::Emit(size_t end) {
  if (end == 0) return;
  if (m_control) {
    m_control->AppendText(platform::ToWx(m_pending.substr(0, end)));
  } else if (m_fallback) {
    m_fallback->sputn(m_pending.data(), static_cast<std::streamsize>(end));
  }
  m_pending.erase(0, end);
}
