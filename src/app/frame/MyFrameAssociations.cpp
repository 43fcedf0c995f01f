/*
 * Persists the association-check setting as 1 or 0.
 */
#include <wx/config.h>

#include "app/frame/MyFrame.h"

void MyFrame::SetCheckAssociations(bool on) {
  // With no config object, nothing is stored.
  if (wxConfigBase* config = wxConfigBase::Get())
    config->Write("/environment/check_associations", on ? 1L : 0L);
}
