// The spin editor of the property pages' integer rows. The theme's spin buttons are wide (a
// minus and a plus side by side): in the narrow value column of a side pane on a small screen
// the toolkit's own spin editor leaves its text field no width at all, and a typed value is
// never seen. This one keeps the buttons where the field still shows a value beside them, and
// otherwise gives the field the whole cell; Up and Down (Page Up and Page Down for bigger
// steps) still step the value there.
#pragma once

class wxPGEditor;

// Registered with the property grid on first use; the same editor every call.
wxPGEditor* FittedSpinEditor();
