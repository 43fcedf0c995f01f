// A frame with one canvas showing a small trial (two markers, one analog channel) and a plot page
// of marker 1 and channel 1 bound to it, for the Graph and Calc property pages.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/propgrid/propgrid.h>

#include "AppTestSupport.h"
#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/wxPlotCurve.h"

namespace apptest {

class PlotSidePages : public FrameWithBookTest {
 protected:
  myGLCanvas* AddCanvas() {
    const std::string path = scratch + "/walk.c3d";
    TDataFile trial(2, 10, 100, 1, 1, 3);
    for (int f = 0; f < 10; ++f) {
      for (int d = 0; d < 6; ++d) trial.points->Set(d, f, 10.0 * d + f + 1);
      trial.analog->Set(0, f, f + 1);
    }
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
    canvas->ShowButtons(false);
    EXPECT_TRUE(canvas->LoadShapeAndMotion(path, 0));
    book->AddPage(canvas, "walk.c3d");
    file = path;
    return canvas;
  }

  // The plot page, selected, with its first curve of the type current.
  MyPlotC3D* AddPlot(const wxString& currentType) {
    myGLCanvas* canvas = AddCanvas();
    wxArrayInt points, channels;
    points.Add(0);
    channels.Add(1);
    wxArrayString files;
    files.Add(file);
    auto* plot = new MyPlotC3D(book, canvas, points, channels, files, files, 0);
    book->AddPage(plot, "Plot 1", true);
    for (int i = 0; i < plot->GetCurveCount(); ++i)
      if (plot->GetCurve(i)->GetTypeName() == currentType) {
        plot->SetCurrentCurve(plot->GetCurve(i));
        break;
      }
    return plot;
  }

  wxPropertyGrid* Graph() { return frame->GetGraphGrid(); }
  wxPropertyGrid* Calc() { return frame->GetCalcGrid(); }

  // The names of the properties of the grid in page order, categories included.
  static std::vector<std::string> Names(wxPropertyGrid* grid) {
    std::vector<std::string> names;
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
      names.push_back((*it)->GetName().utf8_string());
    return names;
  }

  wxString file;
};

}  // namespace apptest
