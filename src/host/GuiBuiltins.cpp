// The user-interface set: the script gauge (a progress dialog the user can cancel), beeps,
// message boxes and the text-entry box, the console ("Log" page) and the main window's state.
// Every dialog is modal and has no parent; arguments marked optional take their default for
// any other type.
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "host/BuiltinCall.h"
#include "host/BuiltinSets.h"
#include "host/HostData.h"
#include "host/ScriptWindow.h"
#include "platform/Text8.h"
#include "host/BuiltinTable.h"
#include "script/tree/FunctionRegistry.h"
#include "script/values/Values.h"

namespace {

wxTopLevelWindow* mainWindow = nullptr;
wxProgressDialog* gauge = nullptr;
bool questionCancelled = false;

// Message texts are shown up to this many bytes.
constexpr size_t kMessageLimit = 1022;

std::string TextOf(const CType* v, size_t limit) {
  if (!v) return "NIL";
  // Room for the limit and a character it may cut, which CutUtf8 then drops whole.
  std::vector<char> buffer(limit + 4, '\0');
  v->printstr(buffer.data(), int(buffer.size()));
  return platform::CutUtf8(buffer.data(), limit);
}

wxString Wx(const CType* s) {
  return platform::ToWx(builtin::Text(s));
}

// The toolkit refuses a Yes without a No (and the reverse), and OK together with Yes and No.
long ShownStyle(long style) {
  if (style & (wxYES | wxNO)) style = (style | wxYES_NO) & ~long(wxOK);
  return style;
}

int CreateGauge(XUserFunction* f) {
  CType* message = builtin::Arg(f, 0, kTypeString);
  if (!message) return 1;
  auto* exists = builtin::Result<CBool>(f, kTypeBool);
  const CType* maximum = f->Args() > 1 ? f->Arg(1) : nullptr;
  const int range = maximum && maximum->type() == kTypeNumber
                        ? std::max(1, int(static_cast<const CLong&>(*maximum)))
                        : 100;
  DestroyScriptGauge();
  gauge = new wxProgressDialog("Varodyn", Wx(message), range, nullptr,
                               wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE |
                                   wxPD_REMAINING_TIME);
  gauge->Raise();
  *exists = gauge ? 1 : 0;
  return 0;
}

int UpdateGauge(XUserFunction* f) {
  CType* value = builtin::Arg(f, 0, kTypeNumber);
  if (!value) return 1;
  auto* stop = builtin::Result<CBool>(f, kTypeBool);
  *stop = 0;
  if (gauge) {
    const CType* message = f->Args() > 1 ? f->Arg(1) : nullptr;
    const wxString text =
        message && message->type() == kTypeString ? Wx(message) : wxString();
    // The dialog refuses values outside its range.
    const int shown = std::clamp(int(static_cast<CLong&>(*value)), 0, gauge->GetRange());
    bool skip = false;
    const bool goOn = gauge->Update(shown, text, &skip);
    *stop = !goOn || skip ? 1 : 0;
  }
  // Draws the dialog and lets its Cancel button work while the script computes: the gauge is
  // the one window left to take input (disabled with the others, a click on Cancel that falls
  // into the yield would be lost).
  if (wxTheApp) wxSafeYield(gauge, false);
  return 0;
}

int DeleteGauge(XUserFunction* f) {
  builtin::ProcedureResult(f);
  DestroyScriptGauge();
  return 0;
}

int Beep(XUserFunction* f) {
  builtin::ProcedureResult(f);
  wxBell();
  return 0;
}

int MessageBeep(XUserFunction* f) {
  builtin::ProcedureResult(f);
  if (!builtin::Arg(f, 0, kTypeNumber)) return 1;
  wxBell();
  return 0;
}

int GetMessage(XUserFunction* f) {
  CType* caption = builtin::Arg(f, 0, kTypeString);
  if (!caption) return 1;
  auto* answer = builtin::Result<CString>(f, kTypeString);
  const CType* proposal = f->Args() > 1 ? f->Arg(1) : nullptr;
  const wxString text = proposal && proposal->type() == kTypeString
                            ? Wx(proposal)
                            : platform::ToWx(TextOf(proposal, kMessageLimit));
  // The toolkit's own text-entry dialog, with its proposal not selected: a script proposes a
  // value with the words that say what it is, and the first key typed must not wipe them out.
  // The caption says what is asked; it is also the line above the field, since a box shown
  // without a window manager has no title bar and would ask only "Input text".
  const wxString title = Wx(caption);
  const wxString question =
      title.Strip(wxString::both).empty() ? wxGetTranslation("Input text") : title;
  wxTextEntryDialog dialog(nullptr, question, title, text);
  for (wxWindow* child : dialog.GetChildren()) {
    auto* entry = dynamic_cast<wxTextCtrl*>(child);
    if (!entry) continue;
    entry->SetInsertionPointEnd();
    // The toolkit selects the whole text each time the field takes the focus, which may come
    // late (a window manager focuses a new window when it maps it) or again (back from the
    // buttons): each time, once it has done so, the selection goes and the caret stands at the
    // end, as the field then behaves.
    entry->Bind(wxEVT_SET_FOCUS, [entry](wxFocusEvent& event) {
      event.Skip();
      entry->CallAfter([entry] { entry->SetInsertionPointEnd(); });
    });
    entry->CallAfter([entry] { entry->SetInsertionPointEnd(); });
  }
  const bool answered = dialog.ShowModal() == wxID_OK;
  questionCancelled = !answered;
  const wxString entered = answered ? dialog.GetValue() : wxString();
  *answer = platform::FromWx(entered).c_str();
  return 0;
}

int Message(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* value = builtin::AnyArg(f, 0);
  if (!value) return 1;
  wxMessageBox(platform::ToWx(TextOf(value, kMessageLimit)), "Zelt", wxOK | wxCENTRE);
  return 0;
}

int MessageYesNo(XUserFunction* f) {
  CType* message = builtin::Arg(f, 0, kTypeString);
  if (!message) return 1;
  CType* caption = builtin::Arg(f, 1, kTypeString);
  if (!caption) return 1;
  auto* answer = builtin::Result<CLong>(f, kTypeNumber);
  *answer = wxMessageBox(Wx(message), Wx(caption), wxYES_NO);
  return 0;
}

int MessageBox(XUserFunction* f) {
  CType* message = builtin::Arg(f, 0, kTypeString);
  if (!message) return 1;
  CType* caption = builtin::Arg(f, 1, kTypeString);
  if (!caption) return 1;
  CType* style = builtin::Arg(f, 2, kTypeNumber);
  if (!style) return 1;
  auto* answer = builtin::Result<CLong>(f, kTypeNumber);
  *answer = wxMessageBox(Wx(message), Wx(caption), ShownStyle(static_cast<CLong&>(*style)));
  // A box with Cancel is a question the user may give up.
  questionCancelled = *answer == wxCANCEL;
  return 0;
}

int ClearOutput(XUserFunction* f) {
  builtin::ProcedureResult(f);
  HostClearOutput();
  return 0;
}

int CopyOutput(XUserFunction* f) {
  builtin::ProcedureResult(f);
  HostCopyOutput();
  return 0;
}

int SaveOutput(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* path = builtin::Arg(f, 0, kTypeString);
  if (!path) return 1;
  HostSaveOutput(Wx(path));
  return 0;
}

int OutputExists(XUserFunction* f) {
  *builtin::Result<CBool>(f, kTypeBool) = 0;
  return 0;
}

// The window procedures: act on the main window when there is one.
template <void (*Act)(wxTopLevelWindow&)>
int OnWindow(XUserFunction* f) {
  builtin::ProcedureResult(f);
  if (mainWindow) Act(*mainWindow);
  return 0;
}

void Hide(wxTopLevelWindow& w) {
  w.Hide();
}
void Show(wxTopLevelWindow& w) {
  w.Show();
}
void Maximize(wxTopLevelWindow& w) {
  w.Maximize();
}
void Minimize(wxTopLevelWindow& w) {
  w.Iconize();
}
void Restore(wxTopLevelWindow& w) {
  if (w.IsIconized())
    w.Iconize(false);
  else if (w.IsMaximized())
    w.Maximize(false);
}

using namespace builtin_kind;

const BuiltinRow kGuiBuiltins[] = {
    {"CreateGauge", CreateGauge, 2, F},
    {"UpdateGauge", UpdateGauge, 2, F},
    {"DeleteGauge", DeleteGauge, 0, P},
    {"Beep", Beep, 2, P},
    {"MessageBeep", MessageBeep, 1, P},
    {"GetMessage", GetMessage, 2, F},
    {"Message", Message, 1, P},
    {"MessageYesNo", MessageYesNo, 2, F},
    {"MessageBox", MessageBox, 3, F},
    {"ClearOutput", ClearOutput, 0, P},
    {"CloseOutput", ClearOutput, 0, P},
    {"NewOutput", ClearOutput, 1, P},
    {"CreateOutput", ClearOutput, 1, P},
    {"CopyOutput", CopyOutput, 0, P},
    {"SaveOutput", SaveOutput, 1, P},
    {"OutputExists", OutputExists, 0, F},
    {"HideWindow", OnWindow<Hide>, 0, P},
    {"ShowWindow", OnWindow<Show>, 0, P},
    {"MaximizeWindow", OnWindow<Maximize>, 0, P},
    {"RestoreWindow", OnWindow<Restore>, 0, P},
    {"MinimizeWindow", OnWindow<Minimize>, 0, P},
};

static_assert(std::size(kGuiBuiltins) == 21, "the user-interface set has 21 names");

}  // namespace

void RegisterGuiFunctions() {
  RegisterBuiltinRows(kGuiBuiltins);
}

void SetScriptMainWindow(wxTopLevelWindow* window) {
  mainWindow = window;
}

wxTopLevelWindow* GetScriptMainWindow() {
  return mainWindow;
}

void DestroyScriptGauge() {
  delete gauge;
  gauge = nullptr;
}

bool ScriptQuestionCancelled() {
  return questionCancelled;
}

void ClearScriptQuestionCancelled() {
  questionCancelled = false;
}
