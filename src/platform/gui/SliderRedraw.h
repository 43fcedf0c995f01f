// GTK draws a slider whose value or range was changed inside another control's event (a frame
// edited on the drawing page, a page closed) with its thumb where it was, whatever value it is
// then given, until something else draws it.
#pragma once

class wxSlider;

// Draws the slider again once the event being handled is done.
void RedrawSliderAfterEvent(wxSlider* slider);
