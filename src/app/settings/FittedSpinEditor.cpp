#include "app/settings/FittedSpinEditor.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

class FittedSpinCtrlEditor : public wxPGSpinCtrlEditor {
 public:
  wxString GetName() const override { return "FittedSpinCtrl"; }

  wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                const wxSize& size) const override {
    // The toolkit's editor takes its buttons' width off the cell and sizes the field with what is
    // left, a negative width in a narrow column, which the window system refuses with a warning:
    // it is given room enough, and the field and buttons are placed in the cell after.
    constexpr int kLeastAsked = 100;
    const int extra = std::max(0, kLeastAsked - size.x);
    wxPGWindowList controls =
        wxPGSpinCtrlEditor::CreateControls(grid, property, pos, wxSize(size.x + extra, size.y));
    auto* field = wxDynamicCast(controls.m_primary, wxTextCtrl);
    wxWindow* buttons = controls.m_secondary;
    if (!field || !buttons) return controls;
    const int fieldWidth = field->GetSize().x - extra;
    // The grid steps the value on the key going down; the character that follows goes nowhere,
    // else the window takes it on as a move of the focus to the control above or below, and the
    // next keys never reach the field.
    field->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
      const int key = event.GetKeyCode();
      if (key != WXK_UP && key != WXK_DOWN && key != WXK_PAGEUP && key != WXK_PAGEDOWN)
        event.Skip();
    });
    // Room for the value shown, and for four digits at least (a frame number of a long trial),
    // inside the field's own frame.
    const wxString shown = field->GetValue();
    const int text = std::max(field->GetTextExtent(shown).x, field->GetTextExtent("0000").x);
    const int needed = field->GetSizeFromTextSize(text).x;
    if (fieldWidth >= needed) {
      if (extra > 0) {
        field->SetSize(fieldWidth, field->GetSize().y);
        buttons->Move(buttons->GetPosition().x - extra, buttons->GetPosition().y);
      }
      return controls;
    }
    buttons->Destroy();
    // The field reaches to the end of the cell, where the buttons were.
    field->SetSize(pos.x + size.x - field->GetPosition().x, field->GetSize().y);
    return wxPGWindowList(field);
  }
};

}  // namespace

wxPGEditor* FittedSpinEditor() {
  static wxPGEditor* const editor = wxPropertyGrid::RegisterEditorClass(new FittedSpinCtrlEditor);
  return editor;
}
