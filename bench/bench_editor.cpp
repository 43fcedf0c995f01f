// libs: scripteditor
// The script editor on a file at its size limit, 40,000,000 bytes of Zelt script lines: loading
// (read, encoding check, colouring) and saving (backup copy, encoding, safe write); the aim is
// under 2 s each. Run under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/editor/ScriptEditor.h"

#include "BenchWx.h"

namespace {

// Owns the benchmark's scratch folder: the constructor writes the file into it, the destructor
// deletes the folder with whatever a save has put beside the file. The folder name is fixed, so
// two runs at once would share it.
struct EditorFile {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_editor";
  wxString path;
  EditorFile() {
    std::filesystem::create_directories(folder);
    path = wxString::FromUTF8((folder / "big.zlt").string());
    const std::string line = "PROCEDURE step // a comment with caf\xC3\xA9\n  x = \"text\" + 12\n";
    std::string text;
    text.reserve(40000000);
    while (text.size() + line.size() <= 40000000) text += line;
    // The line is 57 bytes, as the accented letter takes two in UTF-8; 701,754 copies give
    // 39,999,978 bytes and 22 spaces fill the rest. A cut-off copy of the line could instead end
    // inside that letter.
    text.append(40000000 - text.size(), ' ');
    // The temporary stream closes at the end of this statement, so the file is complete before an
    // editor opens it.
    std::ofstream(path.utf8_string(), std::ios::binary) << text;
  }
  ~EditorFile() { std::filesystem::remove_all(folder); }
};

void BM_LoadLimitFile(benchmark::State& state) {
  if (!StartWx("bench_editor")) return state.SkipWithError("no display");
  EditorFile file;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
  auto* editor = new wxSTEditorSafe(frame, wxID_ANY, wxDefaultPosition, wxSize(800, 600), 0,
                                    "wxSTEditor", 0);
  for (auto _ : state) {
    if (!editor->LoadFile(file.path, wxString())) return state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * 40000000LL);
  // The editor is a child of the frame and is destroyed with it.
  frame->Destroy();
}
// With a fixed count the library does not repeat the function, and so the writing of the file, to
// find one.
BENCHMARK(BM_LoadLimitFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveLimitFile(benchmark::State& state) {
  if (!StartWx("bench_editor")) return state.SkipWithError("no display");
  EditorFile file;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
  auto* editor = new wxSTEditorSafe(frame, wxID_ANY, wxDefaultPosition, wxSize(800, 600), 0,
                                    "wxSTEditor", 0);
  // Loaded outside the loop, so that only saving is timed.
  if (!editor->LoadFile(file.path, wxString())) return state.SkipWithError("load failed");
  for (auto _ : state) {
    if (!editor->SaveFile(false)) return state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * 40000000LL);
  frame->Destroy();
}
BENCHMARK(BM_SaveLimitFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
