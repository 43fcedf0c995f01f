// The program: the application object of the app library, started by wx.
#include "app/MyApp.h"

wxIMPLEMENT_APP(MyApp);
