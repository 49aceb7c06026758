#include "Common/DialogCommon/ToolkitSizes.h"

#include <wx/bookctrl.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <dlfcn.h>

wxSize ToolkitMinimumSize(wxWindow* window)
{
    // wx asks GTK only for natural sizes; the program runs on GTK alone, whose
    // functions are already loaded with the toolkit.
    using Preferred = void (*)(void* widget, int* minimum, int* natural);
    static const auto width = reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    static const auto height = reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
    if (!widget || !width || !height)
        return wxSize();
    int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0;
    width(widget, &minimumWidth, &naturalWidth);
    height(widget, &minimumHeight, &naturalHeight);
    return wxSize(minimumWidth, minimumHeight);
}

int CheckBoxWidth(wxWindow* check)
{
    return std::max(check->GetTextExtent(check->GetLabel()).x + 32, ToolkitMinimumSize(check).x);
}

void ShowScrollbarsWhenNeeded(wxWindow* window)
{
    using GetType = unsigned long (*)();
    using IsA = int (*)(void* instance, unsigned long type);
    using SetOverlay = void (*)(void* scrolledWindow, int overlay);
    static const auto scrolledType = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto setOverlay =
        reinterpret_cast<SetOverlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    // A window with scrollbars is a GtkScrolledWindow around its drawing area.
    void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
    if (widget && scrolledType && isA && setOverlay && isA(widget, scrolledType()))
        setOverlay(widget, 0);
}

void FitChoiceToEntries(wxControlWithItems* choice, int statedWidth)
{
    choice->InvalidateBestSize();
    const int width = std::max(statedWidth, choice->GetBestSize().x);
    if (choice->GetMinSize().x != width)
        choice->SetMinSize(wxSize(width, choice->GetMinSize().y));
}

void KeepPagesAtBookSize(wxBookCtrlBase* book)
{
    book->Bind(wxEVT_SIZE, [book](wxSizeEvent& event) {
        event.Skip();
        if (book->IsShownOnScreen())
            return;
        // The tabs' room, as the book itself reckons it.
        const wxSize area = book->GetClientSize() - book->CalcSizeFromPage(wxSize(0, 0));
        if (area.x <= 0 || area.y <= 0)
            return;
        // The pages' controls are laid out for that area, and never below
        // what they need (nor below a scrolled page's whole extent); the pages
        // themselves keep the size the toolkit gives them: a size set on a
        // page would become the book's minimum.
        for (size_t i = 0; i < book->GetPageCount(); ++i)
        {
            wxWindow* page = book->GetPage(i);
            if (!page || !page->GetSizer() || page->GetSize() == area)
                continue;
            wxSize size = area;
            size.IncTo(page->GetSizer()->GetMinSize());
            size.IncTo(page->GetVirtualSize());
            page->GetSizer()->SetDimension(wxPoint(0, 0), size);
        }
    });
}

void FitListBoxesToToolkit(wxDialog& dialog)
{
    bool grown = false;
    for (wxWindow* child : dialog.GetChildren())
    {
        auto* list = dynamic_cast<wxListBox*>(child);
        if (!list)
            continue;
        wxSize least = list->GetBestSize();
        least.IncTo(list->GetMinSize());
        const wxSize toolkit = ToolkitMinimumSize(list);
        if (least.x >= toolkit.x && least.y >= toolkit.y)
            continue;
        least.IncTo(toolkit);
        list->SetMinSize(least);
        grown = true;
    }
    if (grown)
    {
        FitToSizer(&dialog);
        dialog.Centre();
    }
}

namespace
{
wxSize OwnFrame(wxWindow* window)
{
    wxSize frame = window->GetSize() - window->GetClientSize();
    // A main window's menu, tool and status bars stand outside its inside too.
    if (auto* main = dynamic_cast<wxFrame*>(window))
        for (wxWindow* bar : {static_cast<wxWindow*>(main->GetMenuBar()), static_cast<wxWindow*>(main->GetToolBar()),
                              static_cast<wxWindow*>(main->GetStatusBar())})
            if (bar && bar->IsShown())
                frame.y -= bar->GetSize().y;
    return frame;
}
}  // namespace

wxSize FrameOf(wxTopLevelWindow* window)
{
    // Measured only on a window on the screen as itself: an iconified or
    // hidden window's outer size and inside are whatever the toolkit last
    // had (a minimised main window gave a "frame" of most of the screen, and
    // a dialog sized by it opened as a sliver). The last frame measured
    // stands in for one that cannot be.
    static wxSize lastKnown;
    const auto measurable = [](wxTopLevelWindow* w) {
        return w && w->IsShownOnScreen() && !w->IsIconized() && !w->IsFullScreen();
    };
    const auto plausible = [](const wxSize& frame) {
        return frame.x >= 0 && frame.y >= 0 && frame.x < 100 && frame.y < 150 && frame != wxSize(0, 0);
    };
    wxTopLevelWindow* owner = nullptr;
    if (window->GetParent())
        owner = wxDynamicCast(wxGetTopLevelParent(window->GetParent()), wxTopLevelWindow);
    for (wxTopLevelWindow* measured : {window, owner})
        if (measurable(measured))
            if (const wxSize frame = OwnFrame(measured); plausible(frame))
                return lastKnown = frame;
    return lastKnown;
}

void FitToSizer(wxTopLevelWindow* window, const wxSize& leastOuter)
{
    if (wxSizer* sizer = window->GetSizer())
        sizer->SetSizeHints(window);
    if (leastOuter == wxDefaultSize)
        return;
    wxSize inside = window->GetClientSize();
    inside.IncTo(leastOuter - FrameOf(window));
    if (inside != window->GetClientSize())
        window->SetClientSize(inside);
}

int TitleWidth(wxTopLevelWindow* window)
{
    const wxString title = window->GetTitle();
    if (title.empty())
        return 0;
    wxFont font = window->GetFont();
    font.MakeBold();
    int width = 0;
    int height = 0;
    window->GetTextExtent(title, &width, &height, nullptr, nullptr, &font);
    // The close button, the margins and the window manager's spacing.
    return width + 100;
}

void FitTitle(wxTopLevelWindow* window)
{
    if (!window || window->IsMaximized() || window->IsFullScreen() || window->IsIconized())
        return;
    const int index = wxDisplay::GetFromWindow(window);
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    const wxSize size = window->GetSize();
    const int width = std::min(TitleWidth(window), screen.width);
    if (width <= size.x)
        return;
    // Only the width changes, and the window is centred again as it was
    // made: a position set meanwhile would undo the window manager's.
    window->SetSize(wxSize(width, size.y));
    if (window->GetParent() && window->GetParent()->IsShownOnScreen())
        window->CentreOnParent();
    else
        window->Centre();
}

void YieldHeightOnLowScreens(wxTopLevelWindow* window, wxWindow* part, int least)
{
    // After the application's filter has fitted the window to the work area.
    window->Bind(wxEVT_SHOW, [window, part, least](wxShowEvent& event) {
        event.Skip();
        wxSizer* sizer = window->GetSizer();
        if (!event.IsShown() || !sizer)
            return;
        const int lack = sizer->GetMinSize().y - window->GetClientSize().y;
        const wxSize partLeast = part->GetMinSize();
        if (lack <= 0 || partLeast.y <= least)
            return;
        part->SetMinSize(wxSize(partLeast.x, std::max(least, partLeast.y - lack)));
        window->SetMinClientSize(sizer->GetMinSize());
        window->Layout();
    });
}

void FitToWorkArea(wxTopLevelWindow* window)
{
    if (!window || window->IsMaximized() || window->IsFullScreen() || window->IsIconized())
        return;
    const int index = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    // The frame the window manager gives it (its own once measured; its
    // size before that may be its inside alone).
    const wxSize frame = FrameOf(window);
    wxSize inside = window->GetClientSize();
    const wxSize most = area.GetSize() - frame;
    if (inside.x > most.x || inside.y > most.y)
    {
        inside.DecTo(most);
        window->SetClientSize(inside);
    }
    // A window without a place of its own is placed by the window manager,
    // which keeps it on the screen.
    if (window->GetPosition() == wxDefaultPosition)
        return;
    const wxRect outer(window->GetPosition(), inside + frame);
    wxPoint at = outer.GetPosition();
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - outer.width));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - outer.height));
    if (at != outer.GetPosition())
        window->Move(at);
}
