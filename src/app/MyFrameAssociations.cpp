/*
 * Stores the association check choice as 1 or 0, and skips it when there is no configuration
 * object.
 */
#include <wx/config.h>

#include "app/MyFrame.h"

void MyFrame::SetCheckAssociations(bool on) {
  if (wxConfigBase* config = wxConfigBase::Get())
    config->Write("/environment/check_associations", on ? 1L : 0L);
}
