// Kept out of the unity batches: the X headers define None, Status, Bool and more.
#include "tests/support/GuiRawInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
Display* Server()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}
}  // namespace

bool SendRawClick(int x, int y)
{
    Display* display = Server();
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return true;
}

bool SendRawKey(char key, bool alt)
{
    Display* display = Server();
    if (!display)
        return false;
    const KeyCode code = XKeysymToKeycode(display, static_cast<KeySym>(key));
    const KeyCode altCode = XKeysymToKeycode(display, XK_Alt_L);
    if (code == 0 || (alt && altCode == 0))
        return false;
    if (alt)
        XTestFakeKeyEvent(display, altCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (alt)
        XTestFakeKeyEvent(display, altCode, False, CurrentTime);
    XSync(display, False);
    return true;
}
