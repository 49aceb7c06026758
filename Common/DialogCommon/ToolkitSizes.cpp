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
#include <chrono>
#include <dlfcn.h>
#include <map>
#include <set>
#include <thread>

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

/// The X functions the frame's statement is read and asked with, loaded with
/// the toolkit (its headers would bring the X macros into every file built
/// with this one).
struct XFrameCalls
{
    using Pointer = void* (*)(void*);
    using Type = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Id = unsigned long (*)(void*);
    using AtomOf = unsigned long (*)(void*, const char*);
    using Intern = void* (*)(const char*, int);
    using Supports = int (*)(void*, void*);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*,
                                int*, unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using Send = int (*)(void*, unsigned long, int, long, void*);
    using Root = unsigned long (*)(void*);
    using Flush = int (*)(void*);

    template <typename Call>
    static Call Load(const char* name)
    {
        return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
    }
    const Pointer widgetWindow = Load<Pointer>("gtk_widget_get_window");
    const Pointer windowDisplay = Load<Pointer>("gdk_window_get_display");
    const Pointer windowScreen = Load<Pointer>("gdk_window_get_screen");
    const Type x11DisplayType = Load<Type>("gdk_x11_display_get_type");
    const IsA isA = Load<IsA>("g_type_check_instance_is_a");
    const Pointer xDisplay = Load<Pointer>("gdk_x11_display_get_xdisplay");
    const Id xid = Load<Id>("gdk_x11_window_get_xid");
    const AtomOf atom = Load<AtomOf>("gdk_x11_get_xatom_by_name_for_display");
    const Intern intern = Load<Intern>("gdk_atom_intern");
    const Supports supports = Load<Supports>("gdk_x11_screen_supports_net_wm_hint");
    const GetProperty getProperty = Load<GetProperty>("XGetWindowProperty");
    const Free free = Load<Free>("XFree");
    const Send send = Load<Send>("XSendEvent");
    const Root root = Load<Root>("XDefaultRootWindow");
    const Flush flush = Load<Flush>("XFlush");

    bool Loaded() const
    {
        return widgetWindow && windowDisplay && windowScreen && x11DisplayType && isA && xDisplay && xid && atom &&
               intern && supports && getProperty && free && send && root && flush;
    }
};

/// The frame the window manager states for the X window `xid`
/// (_NET_FRAME_EXTENTS), wxDefaultSize while it states none.
wxSize ReadStatedFrame(const XFrameCalls& x, void* display, void* xDisplay, unsigned long xid)
{
    constexpr unsigned long kCardinal = 6;
    unsigned long type = 0, count = 0, left = 0;
    int format = 0;
    unsigned char* data = nullptr;
    const int status = x.getProperty(xDisplay, xid, x.atom(display, "_NET_FRAME_EXTENTS"), 0, 4, 0, kCardinal, &type,
                                     &format, &count, &left, &data);
    wxSize frame = wxDefaultSize;
    if (status == 0 && data && format == 32 && count == 4)
    {
        // Left, right, top and bottom, each in a long.
        const long* sides = reinterpret_cast<const long*>(data);
        frame = wxSize(static_cast<int>(sides[0] + sides[1]), static_cast<int>(sides[2] + sides[3]));
    }
    if (data)
        x.free(data);
    return frame;
}

/// The frame the window manager gives `window` (its outer size less its
/// inside), as the window manager states it; where it has stated none yet
/// (a window being shown for the first time), it is asked and its answer
/// awaited a moment. wxDefaultSize where it cannot tell: no window manager
/// that states frames, or the window not made on the screen yet.
wxSize StatedFrame(wxTopLevelWindow* window)
{
    static const XFrameCalls x;
    void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
    if (!widget || !x.Loaded())
        return wxDefaultSize;
    void* gdkWindow = x.widgetWindow(widget);
    void* display = gdkWindow ? x.windowDisplay(gdkWindow) : nullptr;
    if (!display || !x.isA(display, x.x11DisplayType()))
        return wxDefaultSize;
    void* xDisplay = x.xDisplay(display);
    const unsigned long xid = x.xid(gdkWindow);
    wxSize frame = ReadStatedFrame(x, display, xDisplay, xid);
    // Asked once per window: a window manager that offers to answer and
    // never does would hold the program at every measure.
    static std::set<unsigned long> asked;
    if (frame != wxDefaultSize || !x.supports(x.windowScreen(gdkWindow), x.intern("_NET_REQUEST_FRAME_EXTENTS", 0)) ||
        !asked.insert(xid).second)
        return frame;
    // A client message to the root window, as an X event (its layout).
    struct ClientMessage
    {
        int type;
        unsigned long serial;
        int sendEvent;
        void* display;
        unsigned long window;
        unsigned long messageType;
        int format;
        long data[5];
    };
    union
    {
        ClientMessage message;
        long pad[24];
    } event{};
    constexpr int kClientMessage = 33;
    constexpr long kSubstructureNotify = 1L << 19, kSubstructureRedirect = 1L << 20;
    event.message.type = kClientMessage;
    event.message.window = xid;
    event.message.messageType = x.atom(display, "_NET_REQUEST_FRAME_EXTENTS");
    event.message.format = 32;
    x.send(xDisplay, x.root(xDisplay), 0, kSubstructureNotify | kSubstructureRedirect, &event);
    x.flush(xDisplay);
    // Each read is a round trip to the server, where the window manager's
    // answer lands.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (frame == wxDefaultSize && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frame = ReadStatedFrame(x, display, xDisplay, xid);
    }
    return frame;
}

/// The decorations a window manager frames `window` by: windows alike get
/// frames alike.
long FrameKind(wxWindow* window)
{
    return window->GetWindowStyleFlag() & (wxCAPTION | wxRESIZE_BORDER | wxBORDER_MASK | wxFRAME_TOOL_WINDOW);
}
}  // namespace

wxSize FrameOf(wxTopLevelWindow* window)
{
    // As the window manager states it for this window, or for the last window
    // of its kind it framed. The toolkit's own figure before the window's
    // first show is a guess, kept from whichever window it framed last (a
    // dialog over a maximised main window was given that window's frame,
    // without its borders, or none at all) and was made too tall.
    // (A maximised window's frame, without borders, is no measure of
    // another's.)
    static std::map<long, wxSize> statedForKind;
    if (const wxSize stated = StatedFrame(window); stated != wxDefaultSize)
    {
        if (!window->IsMaximized() && !window->IsFullScreen())
            statedForKind[FrameKind(window)] = stated;
        return stated;
    }
    if (const auto known = statedForKind.find(FrameKind(window)); known != statedForKind.end())
        return known->second;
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

void SetInsideSize(wxTopLevelWindow* window, const wxSize& inside)
{
    window->SetClientSize(inside);
    using Resizable = int (*)(void* window);
    using SizeRequest = void (*)(void* widget, int width, int height);
    static const auto resizable = reinterpret_cast<Resizable>(dlsym(RTLD_DEFAULT, "gtk_window_get_resizable"));
    static const auto request = reinterpret_cast<SizeRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    void* outer = window->GetHandle();
    void* client = window->m_wxwindow;
    const wxSize given = window->GetClientSize();
    if (outer && client && resizable && request && !resizable(outer) && given.x > 0 && given.y > 0)
        request(client, given.x, given.y);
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
        SetInsideSize(window, inside);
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
        // A least size beyond the work area (a sizer's, met before the
        // window knew its screen) would hold the window at that size.
        if (const wxSize least = window->GetMinClientSize(); least.x > inside.x || least.y > inside.y)
        {
            wxSize fitted = least;
            fitted.DecTo(inside);
            window->SetMinClientSize(fitted);
        }
        SetInsideSize(window, inside);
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
