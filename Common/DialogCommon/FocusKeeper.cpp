#include "Common/DialogCommon/FocusKeeper.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/textentry.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// Each top-level window's control that had the focus last.
struct LastFocus
{
    wxWeakRef<wxWindow> top;
    wxWeakRef<wxWindow> control;
};

std::vector<LastFocus>& Kept()
{
    static std::vector<LastFocus> kept;
    return kept;
}

void Note(wxWindow* control)
{
    wxWindow* top = control && !control->IsTopLevel() ? wxGetTopLevelParent(control) : nullptr;
    if (!top)
        return;
    auto& kept = Kept();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [top](const LastFocus& last) { return !last.top || !last.control || last.top == top; }),
               kept.end());
    kept.push_back({top, control});
}

wxWindow* LastIn(wxWindow* top)
{
    for (const LastFocus& last : Kept())
        if (last.top == top)
            return last.control;
    return nullptr;
}

// Whether anything in the window has the focus, as the toolkit keeps it for
// the window whether or not it is the active one.
bool HasFocus(wxWindow* top)
{
    auto* widget = static_cast<GtkWidget*>(top->GetHandle());
    return !widget || !GTK_IS_WINDOW(widget) || gtk_window_get_focus(GTK_WINDOW(widget)) != nullptr;
}

// Whether the keyboard can give `control` the focus now.
bool TakesFocus(const wxWindow* control)
{
    return !control->IsTopLevel() && control->IsShownOnScreen() && control->IsEnabled() &&
           control->CanAcceptFocusFromKeyboard();
}

// The controls of `window` in the order Tab goes through them, each with
// whether it takes the focus now: a panel that holds one that does is passed
// over for it. Whether any of them takes it.
struct InOrder
{
    wxWindow* window;
    bool takes;
};
bool InTabOrder(wxWindow* window, std::vector<InOrder>& order)
{
    bool any = false;
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        const size_t at = order.size();
        order.push_back({child, false});
        const bool inside = InTabOrder(child, order);
        order[at].takes = !inside && TakesFocus(child);
        any = any || inside || order[at].takes;
    }
    return any;
}

// The control that takes the focus for `lost` (gone: null) in `top`: the
// next one after it, as Tab would go, else the window's first one.
wxWindow* NearestTo(wxWindow* top, wxWindow* lost)
{
    std::vector<InOrder> order;
    InTabOrder(top, order);
    size_t from = order.size() - 1;
    for (size_t at = 0; lost && at < order.size(); ++at)
        if (order[at].window == lost)
            from = at;
    for (size_t step = 1; step <= order.size(); ++step)
        if (const InOrder& next = order[(from + step) % order.size()]; next.takes && next.window != lost)
            return next.window;
    return nullptr;
}

wxWindow* ActiveWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* top = wxDynamicCast(window, wxTopLevelWindow); top && top->IsActive())
            return top;
    return nullptr;
}

// The window the user is in now gets its focus back.
void GiveBackInActive()
{
    if (wxWindow* top = ActiveWindow())
        FocusKeeper::GiveBack(top);
}
}  // namespace

void FocusKeeper::Watch(const wxEvent& event)
{
    if (!wxThread::IsMain())
        return;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SET_FOCUS)
        Note(wxDynamicCast(event.GetEventObject(), wxWindow));
    // Once each time the program has done what came: the window the user is
    // in now has its focus back.
    else if (type == wxEVT_IDLE && wxTheApp && event.GetEventObject() == wxTheApp)
        GiveBackInActive();
}

wxWindow* FocusKeeper::HandlerBegins(const wxEvent& event)
{
    auto* control = wxThread::IsMain() ? wxDynamicCast(event.GetEventObject(), wxWindow) : nullptr;
    wxWindow* top = control ? wxGetTopLevelParent(control) : nullptr;
    if (!top || top != ActiveWindow() || !HasFocus(top))
        return nullptr;
    // The control the handler may take it from, though the toolkit did not
    // tell the focus came to it (the window was not the keyboard's then).
    if (wxWindow* focus = wxWindow::FindFocus(); focus && wxGetTopLevelParent(focus) == top)
        Note(focus);
    return top;
}

void FocusKeeper::HandlerReturned(wxWindow* top)
{
    if (wxThread::IsMain() && top == ActiveWindow())
        GiveBack(top);
}

bool FocusKeeper::GiveBack(wxWindow* top)
{
    if (!wxThread::IsMain() || !top || !top->IsShown() || !top->IsEnabled() || HasFocus(top))
        return false;
    wxWindow* control = LastIn(top);
    // A refresh or the work behind a modal window took it away, hid it or
    // disabled it: the nearest control takes the focus, so a key works.
    if (!control || !control->IsShownOnScreen() || !control->IsEnabled())
        control = NearestTo(top, control);
    if (!control)
        return false;
    // Taking the focus selects a text field's whole text: the next key typed
    // would replace it.
    auto* text = dynamic_cast<wxTextEntry*>(control);
    long from = 0;
    long to = 0;
    long at = 0;
    if (text)
    {
        text->GetSelection(&from, &to);
        at = text->GetInsertionPoint();
    }
    control->SetFocus();
    if (text && from != to)
        text->SetSelection(from, to);
    else if (text)
        text->SetInsertionPoint(at);
    return true;
}

bool FocusKeeper::MoveOn(wxWindow* from)
{
    wxWindow* top = from ? wxGetTopLevelParent(from) : nullptr;
    wxWindow* next = top ? NearestTo(top, from) : nullptr;
    if (!next)
        return false;
    next->SetFocus();
    return true;
}
