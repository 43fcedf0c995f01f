/*
 * Turns C source text into machine code inside this process. Start must come first, since it
 * creates the compiler state that Compile feeds and Link lays out; Main finds the script's entry
 * point only once Link has set the code block. The compiler state and the block are owned
 * separately, so the block can be handed on by GiveUpCode.
 */
#include "interp/c/TccEngine.h"

#include <libtcc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void ForwardDiagnostic(void* opaque, const char* text) {
  const auto* sink = static_cast<const CDiagnosticSink*>(opaque);
  if (*sink) (*sink)(text);
}

}  // namespace

TccEngine::~TccEngine() {
  if (m_state) tcc_delete(m_state);
  if (m_code) munmap(m_code, m_codeSize);
}

bool TccEngine::Start(const CEngineSetup& setup) {
  m_sink = setup.sink;
  m_state = tcc_new();
  if (!m_state) {
    if (m_sink) m_sink("tcc: error: out of memory");
    return false;
  }
  // libtcc keeps the address of m_sink, so this object must not move while the state lives.
  tcc_set_error_func(m_state, &m_sink, ForwardDiagnostic);
  tcc_set_output_type(m_state, TCC_OUTPUT_MEMORY);
  // Scripts written for the interpreter this replaces compute float as double.
  tcc_define_symbol(m_state, "float", "double");
  for (const std::string& folder : setup.includeFolders) tcc_add_include_path(m_state, folder.c_str());
  for (const CHostSymbol& symbol : setup.symbols) tcc_add_symbol(m_state, symbol.name, symbol.address);
  return true;
}

bool TccEngine::Compile(const std::string&, const std::string& text) {
  return m_state && tcc_compile_string(m_state, text.c_str()) == 0;
}

bool TccEngine::Link() {
  if (!m_state) return false;
  // With a null target tcc_relocate only reports the size needed; the second call below writes the
  // code.
  const int size = tcc_relocate(m_state, nullptr);
  if (size < 0) return false;
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: 5000 bytes with 4096-byte pages become 8192.
  m_codeSize = (size_t(size) + page - 1) / page * page;
  if (m_codeSize == 0) m_codeSize = page;
  void* block = mmap(nullptr, m_codeSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    m_codeSize = 0;
    if (m_sink) m_sink("tcc: error: out of memory");
    return false;
  }
  // Set before relocating, so the destructor unmaps the block even if that fails.
  m_code = block;
  return tcc_relocate(m_state, m_code) >= 0;
}

CMainFunction TccEngine::Main() {
  return m_code ? reinterpret_cast<CMainFunction>(tcc_get_symbol(m_state, "main")) : nullptr;
}

// The caller now owns the mapping and must run the returned function to release it; Main and Code
// then report nothing.
std::function<void()> TccEngine::GiveUpCode() {
  if (!m_code) return {};
  void* code = m_code;
  const size_t size = m_codeSize;
  m_code = nullptr;
  m_codeSize = 0;
  return [code, size] { munmap(code, size); };
}

CCodeRange TccEngine::Code() const {
  const auto lo = reinterpret_cast<uintptr_t>(m_code);
  return {lo, lo + (m_code ? m_codeSize : 0)};
}
