#include "Common/DialogCommon/HeldInput.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace
{
struct HeldEvent
{
    GdkEvent* event = nullptr;
    bool named = false;
    wxString target;
};

std::deque<HeldEvent> g_held;
const HeldEvent* g_handing = nullptr;

std::map<wxWindow*, CHeldInput::WhatIsAt>& ClickTargets()
{
    static std::map<wxWindow*, CHeldInput::WhatIsAt> targets;
    return targets;
}

// What the user does, as the toolkit counts it: keys, buttons, wheel, touch.
bool IsUserInput(GdkEventType type)
{
    switch (type)
    {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
        return true;
    default:
        return false;
    }
}

bool IsKey(GdkEventType type)
{
    return type == GDK_KEY_PRESS || type == GDK_KEY_RELEASE;
}

// The wait's own key: Escape, its Cancel. Enter, Space and Tab are not: a
// user typing on (a search's Enter, a space between two words) meant them
// for the field they typed in, and they ended the wait instead.
bool AnsweringKey(const GdkEventKey& key)
{
    return key.keyval == GDK_KEY_Escape &&
           !(key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK));
}

// A key event given to another top-level window (the toolkit hands it to
// that window's focused control).
void Retarget(GdkEvent* event, GdkWindow* window)
{
    g_object_unref(event->key.window);
    event->key.window = GDK_WINDOW(g_object_ref(window));
}

GdkWindow* ToplevelOf(GdkWindow* window)
{
    return window ? gdk_window_get_toplevel(window) : nullptr;
}

GdkWindow* GdkWindowOf(wxWindow* window)
{
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// The registered window under a button's press or release, and what it
// says is there.
void NameClickTarget(HeldEvent& held)
{
    const GdkEventType type = held.event->type;
    if (type != GDK_BUTTON_PRESS && type != GDK_2BUTTON_PRESS && type != GDK_3BUTTON_PRESS &&
        type != GDK_BUTTON_RELEASE)
        return;
    const GdkEventButton& button = held.event->button;
    const wxPoint at(static_cast<int>(button.x_root), static_cast<int>(button.y_root));
    GdkWindow* top = ToplevelOf(button.window);
    for (const auto& [window, what] : ClickTargets())
    {
        if (!window->IsShownOnScreen() || ToplevelOf(GdkWindowOf(window)) != top ||
            !window->GetScreenRect().Contains(at))
            continue;
        held.named = true;
        held.target = what(window->ScreenToClient(at));
        return;
    }
}
}  // namespace

void CHeldInput::Yield(wxWindow* answering, wxWindow* keysFor, wxEventLoopBase& loop)
{
    if (!wxThread::IsMain() || !wxTheApp)
        return;
    // Drawing first, as the toolkit yields for it: it keeps the input it
    // meets back in its queue, where the pass below finds it.
    if (!loop.IsYielding())
        loop.YieldFor(wxEVT_CATEGORY_UI);
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    GdkWindow* own = ToplevelOf(GdkWindowOf(answering));
    GdkWindow* keysWindow = ToplevelOf(GdkWindowOf(keysFor));
    // Bounded: events that keep coming wait for the next pass.
    for (int n = 0; n < 1000; ++n)
    {
        GdkEvent* event = gdk_display_get_event(display);
        if (!event)
            break;
        const bool forOwn = own && ToplevelOf(event->any.window) == own;
        // Escape is the wait's, whichever of the windows the user typed it in.
        if (own && IsKey(event->type) && AnsweringKey(event->key))
        {
            if (!forOwn)
                Retarget(event, own);
            gtk_main_do_event(event);
            gdk_event_free(event);
            continue;
        }
        // Any other key the answering window has the focus for was typed for
        // the window the user worked in: it is held for that, or dropped
        // where there is none.
        if (forOwn && IsKey(event->type))
        {
            if (!keysWindow)
            {
                gdk_event_free(event);
                continue;
            }
            Retarget(event, keysWindow);
        }
        else if (forOwn)
        {
            gtk_main_do_event(event);
            gdk_event_free(event);
            continue;
        }
        if (IsUserInput(event->type))
        {
            HeldEvent held;
            held.event = event;
            NameClickTarget(held);
            g_held.push_back(std::move(held));
            continue;
        }
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}

void CHeldInput::Take(wxWindow* worked)
{
    if (!wxThread::IsMain() || !wxTheApp)
        return;
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* top = ToplevelOf(GdkWindowOf(worked));
    if (!display || !top)
        return;
    // Left for their windows, in their order, behind what comes meanwhile
    // (which is later input).
    std::vector<GdkEvent*> left;
    for (int n = 0; n < 1000; ++n)
    {
        GdkEvent* event = gdk_display_get_event(display);
        if (!event)
            break;
        const bool input = IsUserInput(event->type) || event->type == GDK_DELETE;
        if (!input)
        {
            gtk_main_do_event(event);
            gdk_event_free(event);
        }
        else if (ToplevelOf(event->any.window) == top)
        {
            HeldEvent held;
            held.event = event;
            NameClickTarget(held);
            g_held.push_back(std::move(held));
        }
        else
            left.push_back(event);
    }
    for (GdkEvent* event : left)
    {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
}

void CHeldInput::Release()
{
    // One at a time from the front: a handler it runs that waits holds
    // what comes meanwhile behind the rest, and hands on the rest first.
    while (!g_held.empty())
    {
        const HeldEvent held = std::move(g_held.front());
        g_held.pop_front();
        const HeldEvent* outer = g_handing;
        g_handing = &held;
        gtk_main_do_event(held.event);
        g_handing = outer;
        gdk_event_free(held.event);
    }
}

bool CHeldInput::Holding()
{
    return !g_held.empty();
}

void CHeldInput::Drop()
{
    for (HeldEvent& held : g_held)
        gdk_event_free(held.event);
    g_held.clear();
}

void CHeldInput::SetClickTarget(wxWindow* window, WhatIsAt what)
{
    if (!window)
        return;
    auto& targets = ClickTargets();
    if (!what)
    {
        targets.erase(window);
        return;
    }
    const bool known = targets.count(window) != 0;
    targets[window] = std::move(what);
    if (!known)
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                ClickTargets().erase(window);
            event.Skip();
        });
}

const wxString* CHeldInput::ClickTarget()
{
    return g_handing && g_handing->named ? &g_handing->target : nullptr;
}

void CHeldInput::TellNotTaken(wxWindow* window, const wxString& text)
{
    wxBell();
    auto* frame = window ? wxDynamicCast(wxGetTopLevelParent(window), wxFrame) : nullptr;
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(text);
}
