// The Kestrovan program: the toolkit creates the application object and runs it.
#include "src/shell/ui/CApp.h"

wxIMPLEMENT_APP(CApp);
