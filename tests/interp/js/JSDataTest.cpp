// Vd on the host API's small trial: each method reaches the host operation it wraps, with its
// arguments and results converted as scripts expect.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <memory>
#include <string>

#include "../../host/HostTestSupport.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "host/ScriptRunRefresh.h"
#include "interp/js/JSData.h"
#include "interp/js/JSRunner.h"
#include "JSTestSupport.h"

namespace {

// Runs short scripts against the host's current trial and compares the text of their variable r
// with the expected result. The tests prepare state by calling the Host functions directly, then
// reach the same state from the script through Vd, and in places check one against the other. The
// trial and the frame that records calls come from the fixture. Some state lives outside both,
// such as the refresh flag and the file prompts, so the tests that change it put it back. The last
// test needs no trial and only reads the function list.
class JSData : public host_test::HostTest {};

TEST_F(JSData, TrialCases) {
  HostRenameAnalog(0, "EMG1", "V", "");
  HostRenameAnalog(1, "EMG2", "V", "");
  // The result is r as text: array elements are joined by commas, and an undefined or empty one
  // leaves nothing between them. For GetKineData(5, 2, 1) the column is 2 * 3 + 1 = 7, so the
  // value is 7 * 1000 + 5 = 7005. Fractions are cut, not rounded: (5.9, 1.7, 2.2) is read as (5,
  // 1, 2), column 5, giving 5005.
  struct Case {
    const char* source;
    const char* result;
  };
  // Coordinate column c of frame f holds c * 1000 + f; 3 stored components per marker.
  const Case cases[] = {
      {"r = Vd.GetVersion()", "1.9"},
      {"r = [Vd.GetFrameCount(), Vd.GetMarkerCount(), Vd.GetDimension(), Vd.GetRate()]",
       "100,3,3,100"},
      {"r = Vd.GetAnalogName(0) + ',' + Vd.GetAnalogName(1) + ',' + Vd.GetAnalogName(-1)",
       "EMG1,EMG2,undefined"},
      {"r = Vd.GetAnalogNum('EMG2')", "1"},
      {"r = Vd.GetKineData(5, 2, 1)", "7005"},
      {"r = Vd.GetKineData(5.9, 1.7, 2.2)", "5005"},
      {"Vd.PutKineData(4, 1, 0, -2.5); r = Vd.GetKineData(4, 1, 0)", "-2.5"},
      {"Vd.CutBorder(10, 10); Vd.CutBorder(-1, 50); r = Vd.GetFrameCount()", "100"},
      {"r = Vd.PutAnalogDataBuffer(0, []) + ',' + Vd.GetAnalogData(0, 0)", "false,0"},
      {"r = [Vd.PutAnalogDataBuffer(0, [1, 'x', null]), Vd.GetAnalogData(0, 0), "
       "Vd.GetAnalogData(1, 0), Vd.GetAnalogData(2, 0)]",
       "true,1,0,0"},
      {"r = Vd.PutKineDataBuffer64(0, 0, [1, 2])", "error: TypeError: not a jsVector"},
      {"var v = Vd.GetKineDataBuffer64(1, 2); var ok = v.size() == 100;"
       "for (var f = 0; f < 100; f++) ok = ok && v.get(f) == 5000 + f; r = v.type() + ok",
       "Float64true"},
      {"var a = Vd.GetKineDataBuffer(0, 1); r = [a.length, a[0], a[99]]", "100,1000,1099"},
      {"var v = new Float64Vector(3); v.set(0, 7); Vd.PutAnalogDataBuffer64(1, v);"
       "r = [Vd.GetAnalogData(0, 1), Vd.GetAnalogDataBuffer64(1).size()]",
       "7,1000"},
      {"r = Vd.GetMarkerName(2) + Vd.GetMarkerNum('RHEE') + Vd.GetMarkerName(-1)",
       "LTOE1undefined"},
      {"r = Vd.NewMarker('H') + ',' + Vd.PutKineDataBuffer(3, 0, [1, 2]); Vd.NewScalar('H');"
       "r += ',' + Vd.GetScalarCount() + Vd.GetScalarName(0) + Vd.GetScalarName(-1)",
       "true,true,1Hundefined"},
      {"r = Vd.DeleteMarkerFromName('RHEE') + ',' + Vd.GetMarkerCount()", "true,2"},
      {"r = [Vd.SetEventPosition(20, 'Foot Strike', 1, 0), Vd.GetEventFrameFromName('Foot "
       "Strike'), Vd.GetEventFrameFromId(99), Vd.GetEventName(99)]",
       "true,20,-1,"},
      {"Vd.ResetData(false); r = 1", "1"},
  };
  for (const Case& c : cases) {
    // Several cases write values, add markers or delete one, so each starts from a new trial and
    // doesn't depend on the order of the table.
    trial = host_test::SmallTrial();
    // The host gets a bare pointer while trial keeps ownership. It must be set again right after
    // the replacement, because the previous trial is gone, and before the renames, which act on
    // the current data.
    HostSetCurrentData(trial.get());
    HostRenameAnalog(0, "EMG1", "V", "");
    HostRenameAnalog(1, "EMG2", "V", "");
    frame.calls.clear();
    EXPECT_EQ(EvalJSSource(c.source), c.result) << c.source;
  }
  EXPECT_EQ(frame.Count("CutBorder 10 10"), 0);
  // The last case calls Vd.ResetData(false), which must leave the refresh flag off. A case added
  // after it could change what is tested here.
  EXPECT_FALSE(GetScriptRefreshAfterRun());
  // The flag is not part of the trial, so it is switched back on for whatever runs next.
  SetScriptRefreshAfterRun(true);
}

TEST_F(JSData, NoDataAndMissingFiles) {
  EXPECT_EQ(EvalJSSource("r = Vd.OpenDataFile('/nonexistent/x.c3d')"), "false");
  // A failed open must leave the frame alone: no call at all is recorded.
  EXPECT_TRUE(frame.calls.empty());
  HostResetCurrentData();
  // Without a current trial the count is 0, while the name and the buffer are undefined.
  // map(String) keeps the undefined values visible, since join alone would leave them blank.
  EXPECT_EQ(EvalJSSource("r = [Vd.GetDataFileName(), Vd.GetFrameCount(), Vd.GetKineDataBuffer(0, 0)]"
                 ".map(String).join()"),
            "undefined,0,undefined");
}

TEST_F(JSData, PlotBufferStaysInsideItsSamples) {
  const double y[] = {1, 2, 3, 4, 5};
  HostSetPlotBuffer(nullptr, y, 5, 2, 40);  // the canvas shows more frames than the buffer
  // The range asked for is 2 to 40 but the buffer ends at index 4, so three samples remain: y[2] =
  // 3 up to y[4] = 5.
  EXPECT_EQ(EvalJSSource("var v = Vd.GetCurrentYBuffer64(); r = [v.size(), v.get(0), v.get(2)]"),
            "3,3,5");
  // The x values are the frame numbers of the same cut range, so they begin at 2 and there are
  // again three.
  EXPECT_EQ(EvalJSSource("var v = Vd.GetCurrentXBuffer64(); r = [v.size(), v.get(0)]"), "3,2");
  HostSetPlotBuffer(nullptr, nullptr, 0, 0, 0);
  // With no buffer set the script gets undefined, not a vector of size 0.
  EXPECT_EQ(EvalJSSource("r = Vd.GetCurrentYBuffer64()"), "undefined");
}

TEST_F(JSData, ForcePlates) {
  // The first plate uses channels 0 to 7, so six are added to those the trial already has.
  for (int i = 0; i < 6; ++i) HostNewAnalog(("F" + std::to_string(i)).c_str(), "N", "");
  // This holds two script arguments in one text, an array of 12 numbers and one of 3, to be
  // spliced into the calls below.
  const std::string geometry = "[0,0,0, 1,0,0, 1,1,0, 0,1,0], [0,0,0]";
  EXPECT_EQ(EvalJSSource("r = [Vd.AddForcePlate(3, [0,1,2,3,4,5,6,7], " + geometry +
                 "), Vd.AddForcePlate(2, [2,3,4,5,6,7], " + geometry +
                 "), Vd.GetForcePlateChannels(0).length, Vd.GetForcePlateChannels(1).length,"
                 "Vd.GetForcePlateType(1), Vd.GetForcePlateType(5)]"),
            "true,true,8,6,2,-1");
  // Arrays shorter than what the host reads are refused and add nothing.
  EXPECT_EQ(EvalJSSource("r = [Vd.AddForcePlate(3, [0,1,2,3,4,5], " + geometry +
                 "), Vd.AddForcePlate(2, [2,3,4,5,6,7], [0,0,0], [0,0,0]),"
                 "Vd.SetForcePlateInfo(1, 2, [1], " + geometry + "), Vd.GetForcePlateCount()]"),
            "false,false,false,2");
  // The component index must stay below the matrix's 9 rows, so 9 is the first one refused.
  EXPECT_EQ(EvalJSSource("r = String(Vd.GetForcePlateData(0, 9, false))"), "undefined");
  // The matrix belongs to the caller, so it is put in a unique_ptr at once and freed even if an
  // ASSERT ends the test.
  const std::unique_ptr<Matrix2D> data(HostGetForcePlateData(1, true));
  ASSERT_TRUE(data && data->rows == 9);
  std::string expected = std::to_string(data->cols);
  // The expected text is built from the host's own matrix: the column count, then the first and
  // last value of row 2, which the script below must return as component 2.
  for (int j : {0, data->cols - 1}) expected += "," + wxString::FromDouble(data->Get(2, j)).ToStdString();
  // Pins the column count, so that a[99] in the script is the same element as the last column read
  // above.
  EXPECT_EQ(expected.substr(0, 3), "100");
  EXPECT_EQ(EvalJSSource("var a = Vd.GetForcePlateData(1, 2, true); r = [a.length, a[0], a[99]]"),
            expected);
}

TEST_F(JSData, FilesFoldersAndTime) {
  ScriptFolder folder;
  const std::string dir = folder.Path();
  wxMkdir(dir + "/full");
  folder.Write("full/a.txt", "x");
  // The prompts are replaceable callables shared beyond this test. The originals are kept because
  // the replacements capture local variables by reference and must not outlive them.
  const JSPathQuestion directoryPrompt = JSDirectoryPrompt(), filePrompt = JSFilePrompt();
  wxString asked = "none";
  // Returning an empty list stands for a cancelled dialog; GetDirectory then gives a value that
  // shows as nothing in the joined text.
  JSDirectoryPrompt() = [&](const JSFileQuestion& q) {
    asked = q.message;
    return wxArrayString();
  };
  // The results in order: a cancelled prompt, no match for *.q, one match found in a subfolder
  // because of the true, a missing file not removed, a folder with content not removed, a/b not
  // made because a is missing, a not made as a side effect, and c made and found.
  const std::string source =
      "r = [Vd.GetDirectory(), Vd.GetDirList('*.q', '" + dir + "'), Vd.GetDirList('*.txt', '" +
      dir + "', true), Vd.RemoveFile('" + dir + "/missing'), Vd.RemoveDirectory('" + dir +
      "/full'), Vd.MakeDirectory('" + dir + "/a/b'), Vd.DirExists('" + dir +
      "/a'), Vd.MakeDirectory('" + dir + "/c'), Vd.DirExists('" + dir + "/c')]";
  EXPECT_EQ(EvalJSSource(source), ",," + dir + "/full/a.txt,false,false,false,false,true,true");
  EXPECT_EQ(asked, "Select a directory");
  JSDirectoryPrompt() = directoryPrompt;
  std::string files;
  // Writes down each question as filter, message and folder, marked with * when several files may
  // be chosen. A single choice answers with the folder it was given, a multiple one with nothing,
  // which gives "/s," below.
  JSFilePrompt() = [&](const JSFileQuestion& q) {
    files += (q.filter + "|" + q.message + "|" + q.folder + (q.several ? "|*;" : ";")).ToStdString();
    return q.several ? wxArrayString() : wxArrayString(1, &q.folder);
  };
  EXPECT_EQ(EvalJSSource("r = [Vd.GetFileName(undefined, 'T', '/s'), Vd.GetFileList('*.c3d')]"),
            "/s,");
  // Shows the defaults: an undefined filter becomes all files, and GetFileList without further
  // arguments asks "Choose files" in the current folder.
  EXPECT_EQ(files, "All files (*.*)|*.*|T|/s;*.c3d|Choose files|" + wxGetCwd().ToStdString() +
                       "|*;");
  JSFilePrompt() = filePrompt;
  const std::string temp = EvalJSSource("r = Vd.GetTmpFileName()");
  // The call creates the file and doesn't just make up a name, so the test has to remove it.
  EXPECT_TRUE(wxFileExists(temp)) << temp;
  EXPECT_EQ(temp.rfind(wxFileName::GetTempDir().ToStdString() + "/", 0), 0u) << temp;
  wxRemoveFile(temp);
  EXPECT_EQ(EvalJSSource("var a = Vd.GetTickCount(), b = Vd.GetTickCount(); r = b >= a && a > 1.7e12"),
            "true");
}

TEST(JSDataObject, ItsMethodsOpenTheFunctionList) {
  ScriptFolder folder;
  RecordingJSFrame frame;
  const std::string path = folder.Write("v.js", "Vd.GetVersion();\n");
  ASSERT_TRUE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
  const wxArrayString& names = GetJSFunctionNames();
  // Every method the object names, in its order, and then the rest of the list.
  ASSERT_GE(names.size(), 94u);
  // Fixed positions are checked, so a method inserted into or removed from the object shifts them
  // and these numbers must follow.
  EXPECT_EQ(names[0], "GetVersion");
  EXPECT_EQ(names[14], "CutBorder");
  EXPECT_EQ(names[44], "NewAngle");
  EXPECT_EQ(names[93], "ResetData");
}

}  // namespace
