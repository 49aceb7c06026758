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

// One key pressed and released, with `held` (a modifier's key; 0: none)
// down around it.
void Tap(Display* display, KeyCode code, KeyCode held)
{
    if (held)
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (held)
        XTestFakeKeyEvent(display, held, False, CurrentTime);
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
    Tap(display, code, alt ? altCode : 0);
    XSync(display, False);
    return true;
}

bool SendRawKeys(const std::vector<std::string>& names)
{
    Display* display = Server();
    if (!display)
        return false;
    for (const std::string& name : names)
    {
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0)
            return false;
        Tap(display, code, 0);
    }
    XSync(display, False);
    return true;
}
