/*
 * Turns the calculator's error codes and progress positions into text for the user, looked up in
 * the current translation at each call.
 */
#include <wx/translation.h>

#include "app/userfunc/UserFunctionErrors.h"
#include "app/userfunc/UserFunctionSink.h"

wxString UserFunctionErrorText(int code) {
  switch (code) {
    case kUfNoError:
      // These literals are the lookup keys of the translation catalogs, so a reworded one shows
      // untranslated until the catalogs follow.
      return _("No Error");
    case kUfBadDestination:
      return _("Bad destination");
    case kUfStackOverflow:
      return _("Stack overflow");
    case kUfUnknownOperator:
      return _("Unknow operator");
    case kUfInvalidItem:
      return _("Invalid item");
    case kUfSyntaxError:
      return _("Synthaxe Error");
    case kUfExpectedOpen:
      return _("Expected (");
    case kUfExpectedOperator:
      return _("Expected + or -");
    case kUfExpectedFunctionOperator:
      return _("Expected +/-");
    case kUfMixedData:
      return _("Marker and Analog Data in the same function");
    case kUfLineTooLong:
      return _("Line too long");
    default:
      return _("Unkown error");
  }
}

wxString UserFunctionProgressText(int position) {
  // A translation must keep exactly one %d, which takes the int.
  return wxString::Format(_("Frame %d"), position);
}
