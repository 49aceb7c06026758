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

// Sends what `act` sends with `modifier` (a key symbol; NoSymbol: none)
// held around it; false when the server has no such key.
template <typename Act>
bool Holding(Display* display, KeySym modifier, Act act)
{
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
    if (modifier != NoSymbol && held == 0)
        return false;
    if (held)
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    const bool sent = act();
    if (held)
        XTestFakeKeyEvent(display, held, False, CurrentTime);
    XSync(display, False);
    return sent;
}

bool Clicks(int x, int y, int clicks, KeySym modifier, unsigned button = 1)
{
    Display* display = Server();
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    return Holding(display, modifier, [&] {
        for (int click = 0; click < clicks; ++click)
        {
            XTestFakeButtonEvent(display, button, True, CurrentTime);
            XTestFakeButtonEvent(display, button, False, CurrentTime);
        }
        return true;
    });
}

// The key that gives `key`; one the keyboard has not (a dead key, Compose)
// is given a spare key, as a layout that has it would.
KeyCode CodeOf(Display* display, KeySym key)
{
    if (!display || key == NoSymbol)
        return 0;
    if (const KeyCode code = XKeysymToKeycode(display, key))
        return code;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (!map)
        return 0;
    KeyCode spare = 0;
    for (int code = last; code >= first && !spare; --code)
    {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - first) * perCode + i] == NoSymbol;
        if (empty)
            spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (!spare)
        return 0;
    XChangeKeyboardMapping(display, spare, 1, &key, 1);
    XSync(display, False);
    // The program reads the new map before the key.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return spare;
}

bool PressKey(KeySym key, KeySym modifier)
{
    Display* display = Server();
    const KeyCode code = CodeOf(display, key);
    return code != 0 && Holding(display, modifier, [&] {
               XTestFakeKeyEvent(display, code, True, CurrentTime);
               XTestFakeKeyEvent(display, code, False, CurrentTime);
               return true;
           });
}
}  // namespace

bool SendRawClick(int x, int y, bool shift)
{
    return Clicks(x, y, 1, shift ? XK_Shift_L : NoSymbol);
}

bool SendRawRightClick(int x, int y)
{
    return Clicks(x, y, 1, NoSymbol, 3);
}

bool SendRawMiddleClick(int x, int y)
{
    return Clicks(x, y, 1, NoSymbol, 2);
}

bool SendRawDoubleClick(int x, int y)
{
    return Clicks(x, y, 2, NoSymbol);
}

bool SendRawWheel(int x, int y, bool down)
{
    Display* display = Server();
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    const unsigned button = down ? 5 : 4;
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    return true;
}

bool SendRawPress(int x, int y)
{
    Display* display = Server();
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    return true;
}

bool SendRawDragOn(const std::vector<wxPoint>& path, bool release)
{
    Display* display = Server();
    if (!display || path.empty())
        return false;
    constexpr int kSteps = 6;
    for (size_t leg = 1; leg < path.size(); ++leg)
    {
        const wxPoint from = path[leg - 1];
        const wxPoint to = path[leg];
        for (int step = 1; step <= kSteps; ++step)
        {
            // A hand takes a moment for each step: the toolkit asks for the
            // next motion only once it has the last.
            XTestFakeMotionEvent(display, -1, from.x + (to.x - from.x) * step / kSteps,
                                 from.y + (to.y - from.y) * step / kSteps, CurrentTime);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    if (release)
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return true;
}

bool SendRawDrag(const std::vector<wxPoint>& path)
{
    return !path.empty() && SendRawPress(path.front().x, path.front().y) && SendRawDragOn(path);
}

bool SendRawKey(char key, bool alt)
{
    return PressKey(static_cast<KeySym>(key), alt ? XK_Alt_L : NoSymbol);
}

bool SendRawControlKey(char key)
{
    return PressKey(static_cast<KeySym>(key), XK_Control_L);
}

bool SendRawNamedKey(const char* name, bool shift)
{
    return PressKey(XStringToKeysym(name), shift ? XK_Shift_L : NoSymbol);
}

bool SendRawKeys(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (!PressKey(XStringToKeysym(name.c_str()), NoSymbol))
            return false;
    return true;
}

bool SendRawChord(const std::vector<std::string>& names)
{
    Display* display = Server();
    if (!display)
        return false;
    std::vector<KeyCode> codes;
    for (const std::string& name : names)
    {
        const KeySym key = XStringToKeysym(name.c_str());
        const KeyCode code = key == NoSymbol ? 0 : XKeysymToKeycode(display, key);
        if (code == 0)
            return false;
        codes.push_back(code);
    }
    for (KeyCode code : codes)
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    XSync(display, False);
    return true;
}
