// What the plot-command tests share: a stand-in of the main frame over the plot-page fixture's
// hidden view (its main trial is the current trial), with a notebook as views book and a list
// box as pipeline list; the other frame calls are recorded, and reloading reloads the pages the
// test registered.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

#include "PlotPageSupport.h"
#include "plot/commands/PlotFrameCalls.h"
#include "plot/commands/ProcessingSettings.h"

namespace plotcommands_test {

class StandInFrame : public PlotFrameCalls {
 public:
  StandInFrame(wxWindow* parent, myGLCanvas* view)
      : canvas(view), book(new wxAuiNotebook(parent)), list(new wxListBox(parent, 1214)) {}

  myGLCanvas* GetCurrentCanvas() override { return canvas; }
  shapeC3D* GetCurrentMotion() override {
    return canvas ? dynamic_cast<shapeC3D*>(canvas->GetMainShape()) : nullptr;
  }
  MyPlotC3D* GetSelectedPlot() override { return selectedPlot; }
  void ReloadPlotsOf(myGLCanvas* view) override {
    calls.push_back("ReloadPlotsOf");
    for (MyPlotC3D* plot : reloaded)
      if (view && plot->GetCanvas() == view) plot->ReloadCurves();
  }
  wxAuiNotebook* GetViewsBook() override { return book; }
  void UpdateMenuState() override { calls.push_back("UpdateMenuState"); }
  void ShowGraphProperties(MyPlotC3D* plot) override {
    calls.push_back("ShowGraphProperties");
    shownPlot = plot;
  }
  void SetPlotValuesText(const wxString& text) override {
    calls.push_back("SetPlotValuesText");
    valuesText = text;
  }
  wxString GetPipelineDir() override { return pipelineDir; }
  wxListBox* GetPipelineList() override { return list; }

  void SetEntries(std::initializer_list<const char*> entries) {
    list->Clear();
    for (const char* e : entries) list->Append(wxString::FromUTF8(e));
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
    return out;
  }

  myGLCanvas* canvas;
  wxAuiNotebook* book;
  wxListBox* list;
  MyPlotC3D* selectedPlot = nullptr;
  std::vector<MyPlotC3D*> reloaded;  // the pages ReloadPlotsOf reloads
  std::vector<std::string> calls;
  MyPlotC3D* shownPlot = nullptr;
  wxString valuesText;
  wxString pipelineDir;
};

// The plot-page fixture with the stand-in frame and the processing settings at their start.
class CommandFixture : public plotpage_test::PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    CurrentProcessingSettings() = ProcessingSettings();
    main = std::make_unique<StandInFrame>(frame, view);
  }
  void TearDown() override {
    // Pages of the views book go before the view they are bound to.
    main->book->DeleteAllPages();
    CurrentProcessingSettings() = ProcessingSettings();
    PageFixture::TearDown();
  }

  std::unique_ptr<StandInFrame> main;
};

}  // namespace plotcommands_test
