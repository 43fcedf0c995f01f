// The Model menu's file and run commands on the body model of the current trial: new, load,
// save, save as, run, delete the model or its joints; the model-file choice and the model tree's
// selection. Each keeps the Model page (tree, grid, choice) in step with the model. None of them
// pushes an undo entry.
#include <wx/aui/auibook.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/propgrid/propgrid.h>
#include <wx/utils.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "C3DFile/DataFile.h"
#include "app/dialogs/SingleChoice.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/BookPages.h"
#include "app/frame/MyFrame.h"
#include "app/model/ModelScriptRun.h"
#include "app/frame/CommandIds.h"
#include "canvas/MotionView.h"
#include "host/ScriptWindow.h"
#include "model/SegmentParameters.h"
#include "model/gl/C3DModel.h"
#include "platform/Text8.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The process's working folder, as the command found it, whatever way it leaves.
struct KeepModelFolder {
  wxString folder = wxGetCwd();
  ~KeepModelFolder() { wxSetWorkingDirectory(folder); }
};

// The folder of the trial's file, with its volume.
wxString TrialFolder(shapeC3D* motion) {
  return wxFileName(motion->GetFileName()).GetPath(wxPATH_GET_VOLUME);
}

// The three model strings of the trial; null clears them.
void SetModelStrings(TDataFile* trial, const char* text) {
  if (!trial) return;
  trial->SetDfnModel(text);
  trial->SetDfnJoint(text);
  trial->SetDfnIn3(text);
}

// The model types offered by the new-model command, in their order; the type code is the
// position + 1 for every position above 0.
int ModelTypeCode(int position) {
  return position > 0 ? position + 1 : kFreeModel;
}

}  // namespace

ModelScriptRunner& ModelScriptRun() {
  static ModelScriptRunner runner = [](MyFrame& frame, const wxString& script, myGLCanvas* canvas) {
    return frame.RunScriptOn(script, canvas, false, MyFrame::ScriptTrialUse::kLeavesAlone);
  };
  return runner;
}

void MyFrame::UpdateModelTree(shapeC3D* shape) {
  if (shape && m_modelTree && shape->GetModel()) shape->FillTree(m_modelTree);
}

bool MyFrame::HanavanMeasurements(myGLCanvas* canvas, int& typeCode, wxString& path) {
  path.clear();
  const wxString script = m_installDir + wxFILE_SEP_PATH + "Hanavan.zlt";
  if (!wxFileName::FileExists(script)) {
    wxLogError(_("Unable to load hanavan database !"));
    typeCode = kFreeModel;
    return true;
  }
  ClearScriptQuestionCancelled();
  const bool ran = ModelScriptRun()(*this, script, canvas);
  const wxString result = m_userDir + wxFILE_SEP_PATH + "currentModel.hb";
  const bool measured = wxFileName::FileExists(result);
  // A question the user cancelled leaves no measurements: the command is given up as a whole.
  if (ScriptQuestionCancelled() && !measured) return false;
  // A failed run says why itself; the empty path then leaves the model free.
  if (!ran) return true;
  if (!measured) {
    // A run that ended without them is a line in the Log, not a box to click away.
    std::cout << _("Unable to find hanavan database !").utf8_string() << std::endl;
    typeCode = kFreeModel;
    return true;
  }
  path = result;
  return true;
}

void MyFrame::OnMenuNewModel(wxCommandEvent&) {
  KeepModelFolder keep;
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetMotion(canvas);
  if (!motion) return;
  if (motion->GetModel()) {
    wxSetWorkingDirectory(TrialFolder(motion));
    if (ShellQuestionPrompt()(_("A model already exists\nDelete current model?"),
                              _("Create a new model"), wxYES_NO | wxICON_QUESTION,
                              this) != wxYES)
      return;
  }
  // What the user builds the model on is shown, whatever type is chosen then.
  motion->showStructureMarkers = true;
  motion->showOtherMarkers = true;
  const int plates = motion->data ? motion->data->GetPlateCount() : 0;
  for (int p = 0; p < plates && p < TC3DData::kMaxPlates; ++p) {
    motion->plates[p].showPlate = true;
    motion->plates[p].showNumber = true;
  }

  wxArrayString types;
  for (const char* type : {"Free model", "Winter model", "Chandler model", "Hanavan model"})
    types.Add(_(type));
  const int chosen = AskSingleChoice(_("Select model type"), _("Model type"), types, 0);
  if (chosen < 0) return;

  int typeCode = ModelTypeCode(chosen);
  wxString measurements;
  // The measurements are asked before the model is touched, so that a cancelled question
  // leaves the model the trial had. The script may close pages: the trial is looked up again.
  if (typeCode == kHanavanModel) {
    TDataFile* trial = motion->data;
    if (!HanavanMeasurements(canvas, typeCode, measurements)) return;
    canvas = FindCanvasShowing(canvas, trial);
    motion = GetMotion(canvas);
    if (!motion) return;
  }
  if (!motion->CreateModel(wxString())) return;
  C3DModel* model = motion->GetModel();
  // A trial whose rate is not known gets no filter (0) rather than a cut-off of no number.
  const double rate = motion->data ? motion->data->GetPointRate() : 0;
  model->Coupure = std::isfinite(rate) && rate > 0 ? rate * 0.25 : 0;
  ShowBookPage(m_settingsBook, "Model");
  model->SetModelType(typeCode, platform::FromWx(measurements).c_str());

  motion->FillTree(m_modelTree);
  FillModelPage();
  canvas->Refresh(false);
}

void MyFrame::OnMenuLoadModel(wxCommandEvent&) {
  KeepModelFolder keep;
  shapeC3D* motion = GetCurrentMotion();
  if (!motion) return;
  // The wildcard is a file pattern, never translated.
  const wxString path =
      ShellFilePrompt()(_("Load 3D Model"), TrialFolder(motion), wxString(), wxString(),
                        "model file (*.kv3;*.kv4)|*.kv4;*.kv3", wxFD_OPEN, this);
  LoadModelFile(path);
}

void MyFrame::LoadModelFile(const wxString& path) {
  shapeC3D* motion = GetCurrentMotion();
  if (path.empty() || !motion) return;
  wxBusyCursor busy;
  // The new model is built beside the trial's: a file that builds nothing leaves the model the
  // trial has, with whatever edits it holds.
  const bool replaced = motion->ReplaceModel(path);
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->Refresh();
  // Emptied for a trial still without a model.
  motion->FillTree(m_modelTree);
  if (!replaced) return;
  SetModelStrings(motion->data, platform::FromWx(wxFileName(path).GetFullName()).c_str());
  ShowBookPage(m_settingsBook, "Model");
  FillModelPage();
}

void MyFrame::OnModelChoice(wxCommandEvent& event) {
  if (event.GetId() != kIdModelChoice || !GetCurrentCanvas() || !m_modelChoice) return;
  const wxString chosen = m_modelChoice->GetStringSelection();
  shapeC3D* motion = GetMotion(GetCurrentCanvas());
  if (chosen.empty() || !motion || !motion->data) return;
  LoadModelFile(TrialFolder(motion) + wxFILE_SEP_PATH + chosen);
}

void MyFrame::OnMenuSaveModel(wxCommandEvent&) {
  shapeC3D* motion = GetCurrentMotion();
  if (!motion || !motion->GetModel()) return;
  const wxString path = motion->GetModel()->GetFileName();
  if (path.empty())
    SaveModelAs();
  else
    SaveModelTo(path);
}

void MyFrame::OnMenuSaveModelAs(wxCommandEvent&) {
  SaveModelAs();
}

void MyFrame::SaveModelAs() {
  shapeC3D* motion = GetCurrentMotion();
  if (!motion || !motion->GetModel()) return;
  KeepModelFolder keep;
  const wxString path =
      ShellFilePrompt()(_("Save model file"), TrialFolder(motion), wxString(), ".kv4",
                        _("3D Model (*.kv4)|*.kv4"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
  if (!path.empty()) SaveModelTo(path);
}

bool MyFrame::SaveModelTo(const wxString& path) {
  KeepModelFolder keep;
  shapeC3D* motion = GetCurrentMotion();
  C3DModel* model = motion ? motion->GetModel() : nullptr;
  if (!model) return false;
  wxFileName full(path);
  full.MakeAbsolute();
  const wxString previous = model->GetFileName();
  const bool saved = model->SaveModel(full.GetFullPath());
  // A file that was not written is named nowhere: not by the model, not by the trial.
  if (!saved) model->FileName = previous;
  motion->FillTree(m_modelTree);
  if (!saved) return false;
  SetModelStrings(motion->data, platform::FromWx(model->GetFileName()).c_str());
  motion->SetModified(true);
  return true;
}

void MyFrame::OnMenuRunModel(wxCommandEvent&) {
  DoRunModel();
}

bool MyFrame::DoRunModel() {
  shapeC3D* motion = GetCurrentMotion();
  C3DModel* model = motion ? motion->GetModel() : nullptr;
  if (!model) return false;
  const bool ran = model->UpdateModel(motion->data, m_auto_link_model, true);
  if (ran)
    motion->FillTree(m_modelTree);
  else
    wxLogError(_("Error running current model"));
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->Refresh(false);
  return ran;
}

void MyFrame::OnMenuDeleteModel(wxCommandEvent&) {
  shapeC3D* motion = GetCurrentMotion();
  if (!motion || !motion->GetModel()) return;
  if (ShellQuestionPrompt()(_("Delete current model?"), _("Model"), wxYES_NO | wxICON_QUESTION,
                            this) != wxYES)
    return;
  motion->DeleteModel();
  SetModelStrings(motion->data, nullptr);
  if (m_modelTree) {
    m_modelTree->Freeze();
    m_modelTree->DeleteAllItems();
    m_modelTree->Thaw();
  }
  if (m_modelGrid) {
    m_modelGrid->Freeze();
    m_modelGrid->Clear();
    m_modelGrid->Thaw();
  }
  CurrentSegmentIndex = CurrentJointIndex = -1;
  FillModelPage();
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->Refresh(false);
}

void MyFrame::OnMenuDeleteJointModel(wxCommandEvent&) {
  shapeC3D* motion = GetCurrentMotion();
  C3DModel* model = motion ? motion->GetModel() : nullptr;
  if (!model) return;
  if (ShellQuestionPrompt()(_("Delete Joint model?"), _("Model"), wxYES_NO | wxICON_QUESTION,
                            this) != wxYES)
    return;
  model->ClearJoints();
  if (motion->data) motion->data->SetDfnJoint(nullptr);
  CurrentJointIndex = -1;
  motion->FillTree(m_modelTree);
  FillModelPage();
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->Refresh(false);
}

void MyFrame::OnModelTreeSelect(wxDataViewEvent&) {
  CurrentSegmentIndex = CurrentJointIndex = -1;
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!m_modelTree || !canvas || !m_modelGrid) return;
  wxDataViewItemArray items;
  m_modelTree->GetSelections(items);
  shapeC3D* motion = GetMotion(canvas);
  C3DModel* model = motion ? motion->GetModel() : nullptr;
  if (!model) return;
  model->ClearSelection();
  bool pageShown = false;
  for (const wxDataViewItem& item : items) {
    if (!item.IsOk() || m_modelTree->IsContainer(item)) continue;
    const auto* data = dynamic_cast<My3DItemData*>(m_modelTree->GetItemData(item));
    if (!data) continue;
    if (data->type == My3DItemData::kModelSegment) {
      if (!model->IsSegmentSelected(data->index))
        model->SelectObject(data->index, model->CountSelectedSegments() + 1, false);
      if (!pageShown) FillSegmentPage(data->index);
    } else if (data->type == My3DItemData::kModelJoint) {
      if (!model->IsJointSelected(data->index))
        model->SetJointSelection(data->index, model->CountSelectedJoints() + 1);
      if (!pageShown) FillJointPage(data->index);
    } else {
      continue;
    }
    pageShown = true;
  }
  canvas->Refresh(false);
}
