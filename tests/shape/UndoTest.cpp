// Undo records and the snapshot protocol of scene objects, with a test object whose state is
// one number written to and read from its snapshot file. Snapshots go to a private temporary
// folder (TMPDIR) so that the files of the test can be counted.
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>

#include "shape/Object3D.h"
#include "shape/ShapeVP.h"
#include "shape/UndoRef.h"

namespace {

struct AssertRecord {
  int count = 0;
  wxString func, cond, msg;
} lastAssert;

void RecordAssert(const wxString&, int, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ++lastAssert.count;
  lastAssert.func = func;
  lastAssert.cond = cond;
  lastAssert.msg = msg;
}

TEST(ArrayOfUndoRef, OwnsCopiesOfItsRecords) {
  ArrayOfUndoRef array;
  UndoRef record("/tmp/a", "Move object", 1, 9, 4);
  array.Add(record);
  array.Add(UndoRef("/tmp/b", "B", 0, 0, 0), 2);
  array.Add(record, 0);
  ASSERT_EQ(array.GetCount(), 3u);
  record.label = "changed";  // the array holds copies
  EXPECT_EQ(array[0].label, "Move object");
  EXPECT_EQ(array[0].file, "/tmp/a");
  EXPECT_EQ(array[0].firstFrame, 1);
  EXPECT_EQ(array[0].lastFrame, 9);
  EXPECT_EQ(array[0].currentFrame, 4);
  EXPECT_NE(&array[1], &array[2]);  // separate copies
  const UndoRef copy(array[0]);
  EXPECT_EQ(copy.label, "Move object");
  EXPECT_EQ(copy.currentFrame, 4);

  array.RemoveAt(0);
  EXPECT_EQ(array.GetCount(), 2u);
  EXPECT_EQ(array[0].label, "B");
  array.RemoveAt(0, 5);  // as many as there are
  EXPECT_TRUE(array.IsEmpty());
  array.Add(record, 3);
  array.DoEmpty();
  EXPECT_EQ(array.GetCount(), 0u);
  array.Add(record, 2);  // the destructor deletes what is left (the leak checker would see it)
}

TEST(ArrayOfUndoRef, BadIndexAssertsAndRemovesNothing) {
  wxAssertHandler_t previous = wxSetAssertHandler(RecordAssert);
  lastAssert = AssertRecord();
  ArrayOfUndoRef array;
  array.Add(UndoRef("f", "A", 0, 0, 0), 2);
  array.RemoveAt(2);
  wxSetAssertHandler(previous);
  EXPECT_EQ(lastAssert.count, 1);
  EXPECT_EQ(lastAssert.msg, "bad index in ArrayOfUndoRef::RemoveAt()");
  EXPECT_EQ(lastAssert.func, "ArrayOfUndoRef::RemoveAt");
  EXPECT_EQ(lastAssert.cond, "uiIndex < size()");
  EXPECT_EQ(array.GetCount(), 2u);
}

// An object whose state is one integer in its snapshot file.
class CountingObject : public object3D {
 public:
  int state = 0;
  bool failRestore = false;

  bool SaveState(const wxString& file) override {
    wxFFile out(file, "w");
    return out.IsOpened() && out.Write(wxString::Format("%d", state));
  }
  bool RestoreState(const wxString& file) override {
    if (failRestore) return false;
    wxFFile in(file, "r");
    wxString text;
    long value = 0;
    if (!in.IsOpened() || !in.ReadAll(&text) || !text.ToLong(&value)) return false;
    state = static_cast<int>(value);
    return true;
  }
  void SetFrames(double ratePerSecond, int first, int last, double time) {
    rate = ratePerSecond;
    period = 1 / ratePerSecond;
    SetFirstFrame(first);
    SetLastFrame(last);
    SetTime(time);
  }
};

class UndoProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    if (old) oldTmp_ = old;
    hadTmp_ = old != nullptr;
    folder_ = wxFileName::CreateTempFileName("vdtest");
    wxRemoveFile(folder_);
    ASSERT_TRUE(wxMkdir(folder_));
    setenv("TMPDIR", folder_.utf8_str(), 1);
  }
  void TearDown() override {
    if (hadTmp_) {
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
  }
  // The files of the private temporary folder.
  wxArrayString Files() const {
    wxArrayString files;
    wxDir::GetAllFiles(folder_, &files);
    return files;
  }

  wxString folder_;
  std::string oldTmp_;
  bool hadTmp_ = false;
};

TEST_F(UndoProtocol, PushAndUndoInOrder) {
  CountingObject o;
  for (const char* label : {"A", "B", "C"}) {
    ++o.state;
    ASSERT_TRUE(o.PushUndo(label));
  }
  o.state = 10;
  EXPECT_EQ(o.GetUndoCount(), 3);
  EXPECT_EQ(o.GetUndoLabel(), "C");
  const wxArrayString files = Files();
  ASSERT_EQ(files.size(), 3u);
  for (const wxString& f : files) EXPECT_TRUE(wxFileName(f).GetFullName().StartsWith("vd")) << f;

  EXPECT_TRUE(o.Undo());
  EXPECT_EQ(o.state, 3);  // the state before C's change
  EXPECT_EQ(o.GetUndoLabel(), "B");
  EXPECT_EQ(o.GetUndoCount(), 2);
  EXPECT_EQ(Files().size(), 2u);  // C's snapshot is gone

  o.ClearUndo();
  EXPECT_EQ(o.GetUndoCount(), 0);
  EXPECT_EQ(o.GetUndoLabel(), "");
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(o.Undo());  // nothing left
  EXPECT_EQ(o.state, 3);
}

TEST_F(UndoProtocol, EachSnapshotKeepsTheModifiedMarkOfItsMoment) {
  CountingObject o;
  EXPECT_FALSE(o.GetUndoModified());  // no history
  o.SetModified(true);  // a change no snapshot recorded
  ASSERT_TRUE(o.PushUndo("A"));
  o.SetModified(false);  // saved
  ASSERT_TRUE(o.PushUndo("B"));
  o.SetModified(true);
  EXPECT_FALSE(o.GetUndoModified());
  ASSERT_TRUE(o.Undo());
  EXPECT_TRUE(o.IsModified());  // Undo leaves the mark to its caller
  EXPECT_TRUE(o.GetUndoModified());
}

TEST_F(UndoProtocol, FramesComeBackFromTheRecord) {
  CountingObject o;
  o.SetFrames(100, 0, 200, 1.234);
  ASSERT_TRUE(o.PushUndo("trim"));
  o.SetFrames(100, 10, 50, 0.3);  // the range changes after the snapshot
  ASSERT_TRUE(o.Undo());
  EXPECT_EQ(o.GetFirstFrame(), 0);
  EXPECT_EQ(o.GetLastFrame(), 200);
  EXPECT_EQ(o.GetCurrentFrame(), 123);
}

TEST_F(UndoProtocol, MissingSnapshotAndFailingRestore) {
  CountingObject o;
  o.SetFrames(100, 0, 200, 0.5);
  o.state = 1;
  ASSERT_TRUE(o.PushUndo("A"));
  o.state = 2;
  ASSERT_TRUE(o.PushUndo("B"));
  o.state = 3;

  // B's snapshot (the one holding 2) deleted by hand: dropped, nothing restored.
  const wxArrayString files = Files();
  ASSERT_EQ(files.size(), 2u);
  wxString newest;
  for (const wxString& f : files) {
    wxFFile in(f, "r");
    wxString text;
    in.ReadAll(&text);
    if (text == "2") newest = f;
  }
  ASSERT_FALSE(newest.empty());
  wxRemoveFile(newest);
  EXPECT_FALSE(o.Undo());
  EXPECT_EQ(o.state, 3);
  EXPECT_EQ(o.GetUndoCount(), 1);

  // A failing restore: its file deleted, its record dropped, the frames untouched.
  o.SetFrames(100, 5, 6, 0.05);
  o.failRestore = true;
  EXPECT_FALSE(o.Undo());
  EXPECT_EQ(o.GetUndoCount(), 0);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(o.GetFirstFrame(), 5);
  EXPECT_EQ(o.GetLastFrame(), 6);
  EXPECT_EQ(o.GetCurrentFrame(), 5);
}

TEST_F(UndoProtocol, ObjectsWithoutStateRefuse) {
  object3D plain;
  shapeVP mesh;
  for (object3D* o : {&plain, static_cast<object3D*>(&mesh)}) {
    EXPECT_FALSE(o->PushUndo("Move object"));
    EXPECT_EQ(o->GetUndoCount(), 0);
    EXPECT_FALSE(o->Undo());
  }
  EXPECT_TRUE(Files().empty());  // the empty files made for them are removed
}

TEST_F(UndoProtocol, DestructorLeavesTheFiles) {
  {
    CountingObject o;
    ASSERT_TRUE(o.PushUndo("A"));
  }
  EXPECT_EQ(Files().size(), 1u);
}

}  // namespace
