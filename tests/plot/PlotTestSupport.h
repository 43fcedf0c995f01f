// What the plot window tests share: a log target that records messages, an array-backed curve
// and a hidden frame holding one plot window of a known size.
#pragma once
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "plot/wxPlotArea.h"
#include "plot/wxPlotWindow.h"

inline void PrintTo(const wxColour& c, std::ostream* os) {
  *os << "rgb(" << int(c.Red()) << "," << int(c.Green()) << "," << int(c.Blue()) << ")";
}

// Records every message logged while the tests run.
class CapturingLog : public wxLog {
 public:
  struct Entry {
    wxLogLevel level;
    wxString text;
    wxString function;
  };
  std::vector<Entry> entries;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    entries.push_back({level, msg, info.func ? wxString(info.func) : wxString()});
  }
};

inline CapturingLog& TestLog() {
  static CapturingLog* log = new CapturingLog;  // owned by wxLog once installed
  return *log;
}

// A curve over its own samples (X samples too when given), with the editing hooks recorded.
class TestCurve : public wxPlotCurve {
 public:
  explicit TestCurve(std::vector<double> y, double startY = 0, double endY = 10,
                     const wxString& label = wxString())
      : wxPlotCurve(0, startY, endY), m_y(std::move(y)) {
    m_length = static_cast<int>(m_y.size());
    m_lastIndex = m_length - 1;
    m_label = label;
  }
  double GetY(int i) override { return i >= 0 && i < m_length ? m_y[i] : 0; }
  double GetX(int i) override { return i >= 0 && i < static_cast<int>(m_x.size()) ? m_x[i] : 0; }
  void SetX(std::vector<double> x) {
    m_x = std::move(x);
    m_hasX = true;
  }
  // The range rule of a subclass: the samples' own minimum and maximum.
  void Rescale(bool) override {
    ++rescaled;
    if (rescaleTo.first != rescaleTo.second) {
      m_startY = rescaleTo.first;
      m_endY = rescaleTo.second;
    }
  }
  void SetPlotBuffer() override { ++plotBufferCalls; }

  // Editing hooks: recorded, and a clipboard of the visible samples.
  bool IsEditable() override { return editable; }
  bool AddOffsetY(double fraction, bool noUndo) override {
    edits.push_back({"AddOffsetY", -1, fraction, noUndo});
    return true;
  }
  bool MoveValueY(double time, double fraction, bool noUndo) override {
    edits.push_back({"MoveValueY", time, fraction, noUndo});
    return true;
  }
  bool HasClipboardData() override { return !clipboard.empty(); }
  bool CopyRange(bool cut) override {
    clipboard.assign(m_y.begin() + m_firstIndex, m_y.begin() + m_lastIndex + 1);
    if (cut) edits.push_back({"Cut", -1, 0, false});
    return true;
  }
  const double* GetClipboardData(int* count) override {
    *count = static_cast<int>(clipboard.size());
    return clipboard.empty() ? nullptr : clipboard.data();
  }
  bool PasteData(int count, const double*, bool withUndo, bool atCursor) override {
    edits.push_back({"Paste", static_cast<double>(count), 0, withUndo && atCursor});
    return true;
  }
  void FreeClipboardData() override { clipboard.clear(); }
  void SetValue(double value, double time0, double time1) override {
    setValues.push_back({value, time0, time1});
  }

  struct Edit {
    std::string what;
    double time, fraction;
    bool noUndo;
  };
  struct SetValueCall {
    double value, time0, time1;
  };
  bool editable = false;
  std::vector<Edit> edits;
  std::vector<double> clipboard;
  std::vector<SetValueCall> setValues;

  std::vector<double> m_y, m_x;
  std::pair<double, double> rescaleTo{0, 0};  // equal: Rescale keeps the range
  int rescaled = 0;
  int plotBufferCalls = 0;
};

// A hidden frame with one plot window; the curves still listed are deleted the way the motion
// plot page deletes them.
class PlotFixture : public ::testing::Test {
 protected:
  void SetUp() override { Make(false, wxPLOT_X_AXIS | wxPLOT_Y_AXIS); }
  void TearDown() override { Destroy(); }

  void Make(bool xy, long style, wxSize size = wxSize(800, 400)) {
    frame = new wxFrame(nullptr, wxID_ANY, "plot test", wxDefaultPosition, size);
    plot = new wxPlotWindow(frame, xy, wxID_ANY, wxPoint(0, 0), size, style);
    plot->SetSize(size);
    plot->Layout();
  }
  void Destroy() {
    if (!plot) return;
    while (plot->GetCurveCount() > 0) plot->DeleteCurve(plot->GetCurve(0));
    delete frame;
    plot = nullptr;
    frame = nullptr;
  }
  TestCurve* Add(std::vector<double> y, double startY = 0, double endY = 10,
                 const wxString& label = wxString()) {
    auto* c = new TestCurve(std::move(y), startY, endY, label);
    plot->AddCurve(c);
    return c;
  }

  wxFrame* frame = nullptr;
  wxPlotWindow* plot = nullptr;
};
