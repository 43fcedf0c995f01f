#include "interp/matlab/MatlabBridge.h"

#include <wx/log.h>

#include <algorithm>

#include "platform/PathVariable.h"

namespace {

// The rows asked for when reading a variable; the engine answers with the rows it has.
constexpr int kReadRows = 20000;

template <class Function>
Function As(void* symbol) {
  return reinterpret_cast<Function>(symbol);
}

}  // namespace

MatlabBridge::MatlabBridge(std::ostream& console) : m_console(console) {}

MatlabBridge::~MatlabBridge() {
  // A connection that started without its other entry points is ended as well.
  EndConnection();
  m_library.Unload();
}

void* MatlabBridge::GetSymbol(const char* name) {
  if (!m_library.IsLoaded()) return nullptr;
  wxLogNull quiet;
  void* symbol = m_library.GetSymbol(name);
  if (!symbol) m_console << "<Matlab> Unable to find symbol : " << name << "\n" << std::flush;
  return symbol;
}

bool MatlabBridge::Open(const wxString& folder) {
  if (m_open) return true;
  if (!folder.empty()) m_folder = folder;
  m_open = LoadLibrary();
  return m_open;
}

bool MatlabBridge::LoadLibrary() {
  // Without a folder there is no library to load (never the file system's root).
  if (m_folder.empty()) return false;
  platform::AppendToPathVariable(m_folder);
  if (!m_library.IsLoaded()) {
    wxLogNull quiet;
    if (!m_library.Load(m_folder + "/libeng.so")) return false;
  }
  if (!m_engine) {
    m_engOpen = As<MatlabOpenFn>(GetSymbol("engOpen"));
    if (m_engOpen) m_engine = m_engOpen("");
  }
  if (!m_engine) return false;
  m_engClose = As<MatlabCloseFn>(GetSymbol("engClose"));
  m_engPutFull = As<MatlabPutFullFn>(GetSymbol("engPutFull"));
  m_engGetFull = As<MatlabGetFullFn>(GetSymbol("engGetFull"));
  m_engEvalString = As<MatlabEvalStringFn>(GetSymbol("engEvalString"));
  return m_engClose && m_engPutFull && m_engGetFull && m_engEvalString;
}

void MatlabBridge::EndConnection() {
  if (m_engine && m_engClose) m_engClose(m_engine);
  m_engine = nullptr;
}

bool MatlabBridge::Close() {
  if (!m_open || !m_engine || !m_library.IsLoaded()) return false;
  EndConnection();
  m_library.Unload();
  m_open = false;
  m_engOpen = nullptr;
  m_engClose = nullptr;
  m_engPutFull = nullptr;
  m_engGetFull = nullptr;
  m_engEvalString = nullptr;
  return true;
}

int MatlabBridge::Eval(const std::string& command) {
  if (!m_engEvalString) return -1;
  return m_engEvalString(m_engine, command.c_str());
}

int MatlabBridge::PutVector(const double* values, int count, const std::string& name) {
  if (!m_engPutFull) return -1;
  return m_engPutFull(m_engine, name.c_str(), count, 1, values, nullptr);
}

std::unique_ptr<double[]> MatlabBridge::GetVector(int* count, const std::string& name) {
  *count = 0;
  if (!m_engGetFull) return nullptr;
  std::unique_ptr<double[]> buffer(new double[kReadRows]());
  int rows = kReadRows, columns = 1;
  double* real = buffer.get();
  double* imaginary = buffer.get();
  // A variable the engine cannot give leaves no values, not the buffer's.
  if (m_engGetFull(m_engine, name.c_str(), &rows, &columns, &real, &imaginary) != 0) return nullptr;
  if (rows <= 0 || !real || (real == buffer.get() && rows > kReadRows)) return nullptr;
  // The first column only. The parts the engine returns stay the engine's.
  std::unique_ptr<double[]> values(new double[rows]);
  std::copy(real, real + rows, values.get());
  *count = rows;
  return values;
}

MatlabBridge& TheMatlabBridge() {
  static MatlabBridge bridge;
  return bridge;
}
