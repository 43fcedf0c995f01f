// A frame with motion views and plot pages made by its own commands: trials written by the test
// (points named by the test, channels C1, C2, ...), views bound to the frame, the data tree
// filled with My3DItemData items, and the program-wide page number put back afterwards.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "plot/commands/PlotFrameCalls.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/wxPlotCurve.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {

// Coordinate d of point p at frame f.
inline double TrialPoint(int p, int f, int d) {
  return 100.0 * (p + 1) + 10.0 * d + f;
}

class FramePlots : public FrameWithBookTest {
 protected:
  void SetUp() override {
    FrameWithBookTest::SetUp();
    savedNumber = PlotPageNumber;
    PlotPageNumber = 1;
  }
  void TearDown() override {
    // A plot page goes before the view it is bound to.
    for (size_t i = book->GetPageCount(); i-- > 0;)
      if (book->GetPage(i)->IsKindOf(wxCLASSINFO(MyPlotC3D))) book->DeletePage(i);
    frame->m_timeLine = nullptr;
    PlotPageNumber = savedNumber;
    FrameWithBookTest::TearDown();
  }

  // A trial of the points (P0, P1, ... by default), 100 Hz, in the scratch folder.
  std::string WriteTrial(const std::string& name, std::vector<std::string> labels = {},
                         int channels = 0, int frames = 50) {
    if (labels.empty())
      for (int p = 0; p < 5; ++p) labels.push_back("P" + std::to_string(p));
    const int markers = static_cast<int>(labels.size());
    TDataFile trial(markers, frames, 100, channels, 1, 3);
    for (int p = 0; p < markers; ++p) {
      trial.SetPointInfo(labels[p].c_str(), p, "mm", nullptr);
      for (int f = 0; f < frames; ++f)
        for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, TrialPoint(p, f, d));
    }
    for (int c = 0; c < channels; ++c) {
      const std::string label = "C" + std::to_string(c + 1);
      trial.SetChannelInfo(label.c_str(), c, "V", nullptr);
      for (int i = 0; i < trial.analog->cols; ++i) trial.analog->Set(c, i, 0.5 * (c + 1) * i);
    }
    const std::string path = scratch + "/" + name;
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    return path;
  }

  // A view of the file as a new selected page, bound to the frame.
  myGLCanvas* AddCanvas(const std::string& path) { return AddBoundCanvas(path); }
  static shapeC3D* Trial(myGLCanvas* canvas) {
    return dynamic_cast<shapeC3D*>(canvas->GetMainShape());
  }

  // A plot page the test builds itself, selected.
  MyPlotC3D* AddMarkerPlot(myGLCanvas* canvas, int marker, const std::string& path,
                           bool xy = false) {
    // An XY page takes the x and the z of the marker as point x 3 + component.
    wxArrayInt items;
    items.Add(xy ? marker * 3 : marker);
    if (xy) items.Add(marker * 3 + 2);
    wxArrayString files;
    files.Add(wxString::FromUTF8(path));
    auto* plot = new MyPlotC3D(book, canvas, false, items, files, 0, xy, false);
    book->AddPage(plot, "plot", true);
    return plot;
  }

  // ---- The data tree ----
  wxDataViewTreeCtrl* Tree() { return frame->m_dataTree; }
  wxDataViewItem AddItem(int type, int index, const std::string& file,
                         const wxDataViewItem& parent = wxDataViewItem()) {
    const wxString name = wxString::Format("item %d.%d", type, index);
    return Tree()->AppendItem(
        parent, name, -1,
        new My3DItemData(type, index, name, wxString(), wxString::FromUTF8(file)));
  }
  void Select(const std::vector<wxDataViewItem>& items) {
    wxDataViewItemArray selection;
    for (const wxDataViewItem& item : items) selection.Add(item);
    Tree()->SetSelections(selection);
  }

  // ---- Commands and what they leave ----
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  MyPlotC3D* PlotPage(int page) { return dynamic_cast<MyPlotC3D*>(book->GetPage(page)); }
  MyPlotC3D* LastPage() { return PlotPage(static_cast<int>(book->GetPageCount()) - 1); }
  std::string Title(int page) { return book->GetPageText(page).utf8_string(); }
  static std::vector<std::string> Labels(wxPlotWindow* plot) {
    std::vector<std::string> labels;
    for (int i = 0; i < plot->GetCurveCount(); ++i)
      labels.push_back(plot->GetCurve(i)->GetLabel().utf8_string());
    return labels;
  }
  std::string ValuesText() { return frame->m_plotValuesText->GetValue().utf8_string(); }

  int savedNumber = 1;
};

}  // namespace apptest
