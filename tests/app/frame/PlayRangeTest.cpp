// The play range of a trial (frames of the trial, from 0) and the frame numbers of its file are
// two things: scripts in Zelt, JavaScript and C read the range the user set through an edit, a
// save and an undo; a save writes the file's own numbers; a cut moves both, and its undo gives
// both back. On the walking sample as recorded (frames from 1) and on a copy whose frames start
// at 705.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FramePlotsSupport.h"
#include "app/frame/CommandIds.h"
#include "host/HostData.h"

namespace apptest {
namespace {

class PlayRange : public FramePlots {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int Word(const std::string& bytes, size_t at) {
    return int(uint8_t(bytes[at])) | int(uint8_t(bytes[at + 1])) << 8;
  }
  // The walking sample with its header's frames numbered from first (words 4 and 5 of the
  // header, in the file's Intel order); empty without the sample set.
  std::string SampleFrom(int first) {
    const std::string sample =
        std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
    if (!std::filesystem::exists(sample)) return std::string();
    std::string bytes = Bytes(sample);
    const int frames = Word(bytes, 8) - Word(bytes, 6) + 1;
    const int last = first + frames - 1;
    bytes[6] = char(first & 0xFF);
    bytes[7] = char(first >> 8);
    bytes[8] = char(last & 0xFF);
    bytes[9] = char(last >> 8);
    return Write("from" + std::to_string(first) + ".c3d", bytes);
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  // What the scripts of the three languages read as the current trial's first and last frame,
  // one line each. Each run is an edit too: the frame records an undo point before it.
  std::string ReadByScripts() {
    static const char* const kScripts[][2] = {
        {"range.zlt",
         "PROCEDURE MAIN()\n  PRINT 'zelt ', GetFirstFrame(), ' ', GetLastFrame(), ENDL;\nEND;\n"},
        {"range.js", "print('js ' + Vd.GetFirstFrame() + ' ' + Vd.GetLastFrame());\n"},
        {"range.c",
         "#include <stdio.h>\n#include \"vdAPI.h\"\n"
         "int main() { printf(\"c %d %d\\n\", vdGetFirstFrame(), vdGetLastFrame()); return 0; }\n"}};
    frame->m_logText->Clear();
    for (const auto& script : kScripts)
      EXPECT_TRUE(frame->RunScript(Write(script[0], script[1]), false)) << script[0] << Log();
    return Log();
  }
  static std::string Lines(int first, int last) {
    const std::string range = std::to_string(first) + " " + std::to_string(last) + "\n";
    return "zelt " + range + "js " + range + "c " + range;
  }
};

TEST_F(PlayRange, ScriptsReadTheRangeSetThroughEditsSavesUndoAndCuts) {
  for (int start : {1, 705}) {
    SCOPED_TRACE("frames from " + std::to_string(start));
    const std::string path = SampleFrom(start);
    if (path.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
    // The scripts work on the trial of the last view: the view of this file.
    myGLCanvas* canvas = AddBoundCanvas(path);
    frame->SetCurrentCanvas(canvas, true);
    shapeC3D* motion = Trial(canvas);
    TDataFile* trial = motion->data;
    ASSERT_EQ(trial->GetFrameCount(), 450);
    EXPECT_EQ(trial->fileFirstFrame, start);
    canvas->SetFirstFrame(10);
    canvas->SetLastFrame(400);
    const auto expectRange = [&](int first, int last, const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(canvas->GetFirstFrame(), first);
      EXPECT_EQ(canvas->GetLastFrame(), last);
      EXPECT_EQ(HostGetFirstFrame(), first);
      EXPECT_EQ(HostGetLastFrame(), last);
    };

    EXPECT_EQ(ReadByScripts(), Lines(10, 400)) << "read after the undo points of the runs";
    ASSERT_EQ(HostGetCurrentData(), trial);
    expectRange(10, 400, "runs");
    ASSERT_TRUE(frame->RunScript(
        Write("edit.zlt", "PROCEDURE MAIN()\n  VAR ok := NewMarker('EXTRA');\nEND;\n"), false));
    ASSERT_EQ(trial->FindPoint("EXTRA"), 26);
    EXPECT_EQ(ReadByScripts(), Lines(10, 400)) << "after an edit";

    const std::string saved = scratch + "/saved" + std::to_string(start) + ".c3d";
    ASSERT_TRUE(HostSaveAs(saved.c_str(), 3));
    expectRange(10, 400, "save as");
    ASSERT_TRUE(HostSave());
    EXPECT_EQ(ReadByScripts(), Lines(10, 400)) << "after a save";
    EXPECT_EQ(trial->fileFirstFrame, start);
    // The file has the trial's own frame numbers; read anew, the trial holds them and its view
    // plays it whole.
    const std::string bytes = Bytes(saved);
    EXPECT_EQ(Word(bytes, 6), start);
    EXPECT_EQ(Word(bytes, 8), start + 449);
    {
      TDataFile reread(saved.c_str());
      EXPECT_EQ(reread.GetFrameCount(), 450);
      EXPECT_EQ(reread.firstFrame, start);
      EXPECT_EQ(reread.lastFrame, start + 449);
      EXPECT_EQ(reread.fileFirstFrame, start);
      EXPECT_EQ(reread.FindPoint("EXTRA"), 26);
    }

    // Every undo point recorded above, undone: the range the user set stays.
    while (canvas->GetUndoCount() > 0) {
      Command(kIdUndoChanges);
      expectRange(10, 400, "undo");
      EXPECT_EQ(trial->fileFirstFrame, start);
    }
    EXPECT_EQ(trial->FindPoint("EXTRA"), -1);
    EXPECT_EQ(ReadByScripts(), Lines(10, 400)) << "after the undo";

    // A cut keeps frames 10 to 400: those are the trial now, numbered from start + 10 in the
    // file; its undo gives back the trial, its range and its numbers.
    frame->CutBorder(-1, -1);
    ASSERT_EQ(trial->GetFrameCount(), 391);
    expectRange(0, 390, "cut");
    EXPECT_EQ(trial->fileFirstFrame, start + 10);
    EXPECT_EQ(ReadByScripts(), Lines(0, 390)) << "after a cut";
    while (canvas->GetUndoCount() > 0) Command(kIdUndoChanges);
    ASSERT_EQ(trial->GetFrameCount(), 450);
    expectRange(10, 400, "cut undone");
    EXPECT_EQ(trial->fileFirstFrame, start);
  }
}

}  // namespace
}  // namespace apptest
