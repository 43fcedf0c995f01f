#include "platform/gui/SliderRedraw.h"

#include <wx/slider.h>

void RedrawSliderAfterEvent(wxSlider* slider) {
  // Queued on the slider itself: a slider deleted before then takes the call with it.
  slider->CallAfter([slider] { slider->Refresh(); });
}
