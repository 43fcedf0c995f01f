/*
 * Supplies the lexer with characters from source files and macro expansions, both held in memory
 * as text streams. A file is located when its LSFile is constructed but read only by Open, while a
 * macro stream is ready at once. Both announce themselves through the shared YLex::lexstr, which
 * the base destructor resets to null rather than to the stream used before.
 */
#include "script/lex/LexStream.h"

#include <wx/intl.h>

#include <filesystem>
#include <istream>

#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "script/lex/LexDefine.h"
#include "script/lex/TextStream.h"
#include "script/RunTimeError.h"
#include "script/files/ScriptFileNames.h"
#include "script/lex/YLex.h"
#include "script/files/ZeltPaths.h"

namespace {

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

// Text mode on this platform keeps carriage returns: drop the one of each CR LF pair so that
// line ends, string literals and columns are the same whatever system saved the script.
void DropCrBeforeLf(std::string& text) {
  // The text is compacted in place, which works because out never gets ahead of in. "a\r\nb"
  // becomes "a\nb", while a carriage return without a line feed stays.
  size_t out = 0;
  for (size_t in = 0; in < text.size(); ++in)
    if (!(text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n')) text[out++] = text[in];
  text.resize(out);
}

}  // namespace

LStream::~LStream() {
  // Without this, lexstr would point to a destroyed object; a stream that is not current leaves it
  // alone.
  if (YLex::lexstr == this) YLex::lexstr = nullptr;
  delete stream;
}

std::string ResolveSourceFile(const std::string& given) {
  if (given.size() >= 2 && given[1] == ':') return given;  // a drive path, taken as written
  const std::string name = LocalFileName(given);
  if (platform::FileExists(name)) return Absolute(name);
  for (const wxString& folder : GetZeltIncludePaths()) {
    const std::string candidate = JoinFolder(platform::FromWx(folder), name);
    if (platform::FileExists(candidate)) return Absolute(candidate);
  }
  const wxString program = GetZeltPrgmPath();
  if (!program.empty()) {
    const std::string candidate =
        JoinFolder(JoinFolder(platform::FromWx(program), "include"), name);
    if (platform::FileExists(candidate)) return candidate;
  }
  return given;
}

LSMacro::LSMacro(LexDefine* define, std::string expansion)
    : define(define), text(std::move(expansion)) {
  // The destructor takes this count back, so the macro stays busy exactly as long as this stream
  // lives.
  if (define) ++define->busy;
  // The position must be copied before lexstr is set to this stream, or the use's place would be
  // lost.
  if (const LStream* using_ = YLex::lexstr) {
    name = using_->name;
    line = using_->line;
    pos = using_->pos;
    atLineStart = using_->atLineStart;
  }
  YLex::lexstr = this;
  stream = new TextStream(text);
  // Blanks are significant to the lexer, so formatted reads must not skip them.
  stream->unsetf(std::ios::skipws);
}

LSMacro::~LSMacro() {
  if (define) --define->busy;
}

LSFile::LSFile(const char* fileName, int main) : main(main) {
  name = ResolveSourceFile(fileName ? fileName : "");
}

LSFile::operator int() {
  return !stream || !stream->good();
}

int LSFile::Open() {
  YLex::lexstr = this;
  // Opening again starts from the beginning: the old characters go first, and the null pointer
  // makes a failed read count as unreadable.
  delete stream;
  stream = nullptr;
  std::string text;
  if (platform::FileExists(name) && platform::ReadWholeFile(name, text)) {
    DropCrBeforeLf(text);
    stream = new TextStream(std::move(text));
    stream->unsetf(std::ios::skipws);
  } else if (name.empty()) {
    RunTimeError(wxGetTranslation("End of block not found"));
  } else {
    RunTimeError(
        wxString::Format(wxGetTranslation("Cannot open file : [%s]"), platform::ToWx(name)));
  }
  return operator int();
}
