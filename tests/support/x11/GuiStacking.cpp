// Kept out of the unity batches: the X headers define None, Status, Bool and more.
#include "tests/support/GuiStacking.h"

#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

namespace
{
using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

DisplayPtr Open()
{
    return DisplayPtr(XOpenDisplay(nullptr), XCloseDisplay);
}

std::string NameOf(Display* display, Window window)
{
    char* name = nullptr;
    std::string text;
    if (XFetchName(display, window, &name) && name)
        text = name;
    if (name)
        XFree(name);
    return text;
}

Window Find(Display* display, Window under, const std::string& title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (NameOf(display, children[i]) == title)
            found = children[i];
        else
            found = Find(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}
}  // namespace

namespace GuiStacking
{
unsigned long FindWindow(const wxString& title)
{
    DisplayPtr display = Open();
    if (!display)
        return 0;
    return Find(display.get(), DefaultRootWindow(display.get()), title.utf8_string());
}

unsigned long TransientFor(unsigned long window)
{
    DisplayPtr display = Open();
    Window owner = 0;
    if (!display || !window || !XGetTransientForHint(display.get(), window, &owner))
        return 0;
    return owner;
}

int StackingIndex(unsigned long window)
{
    DisplayPtr display = Open();
    if (!display || !window)
        return -1;
    const Window screenRoot = DefaultRootWindow(display.get());
    // The root's child that holds the window: the window itself, or the frame
    // a reparenting window manager put it in.
    Window top = window;
    for (;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display.get(), top, &root, &parent, &children, &count))
            return -1;
        if (children)
            XFree(children);
        if (parent == screenRoot || parent == 0)
            break;
        top = parent;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display.get(), screenRoot, &root, &parent, &children, &count))
        return -1;
    int index = -1;
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] == top)
            index = static_cast<int>(i);
    if (children)
        XFree(children);
    return index;
}

wxRect ScreenRect(unsigned long window)
{
    DisplayPtr display = Open();
    XWindowAttributes attributes;
    if (!display || !window || !XGetWindowAttributes(display.get(), window, &attributes))
        return wxRect();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0, 0, &x, &y, &child);
    return wxRect(x, y, attributes.width, attributes.height);
}

bool WindowManagerRuns()
{
    DisplayPtr display = Open();
    if (!display)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display.get(), "_NET_SUPPORTING_WM_CHECK", False);
    const bool runs = XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), check, 0, 1, False,
                                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                      count == 1;
    if (data)
        XFree(data);
    return runs;
}

bool PoseAsWindowManagerThatNeverStatesFrames()
{
    // The connection stays open: its window is the window manager's mark.
    static Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    Window mark = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&mark), 1);
    XChangeProperty(display, mark, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&mark), 1);
    Atom offered = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&offered), 1);
    XSync(display, False);
    return gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                               gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"));
}

void AskToClose(unsigned long window)
{
    DisplayPtr display = Open();
    if (!display || !window)
        return;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    XFlush(display.get());
}
}  // namespace GuiStacking
