#include "Common/DialogCommon/HeldInput.h"

#include "Common/DialogCommon/FocusKeeper.h"
#include "Common/DialogCommon/HeldRows.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/modalhook.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// A control that shows a value the user's keys and clicks act on (a field's
// text, a spin control's value, a box ticked or not, the page a notebook
// shows) as the user saw it when the first input held for it was given:
// that input is taken only where it shows that still, and a text's keys go
// in at the cursor the user had there.
struct FieldSeen
{
    wxWeakRef<wxWindow> control;
    // A field typed in (a text, a spin control).
    bool typed = false;
    wxString value;
    long from = 0;
    long to = 0;
    long at = 0;
    // Its input is not taken (the work changed what it shows), or is taken:
    // what the input handed on does to it is what the user sees from then.
    bool refused = false;
    bool taken = false;
    // Noted as a Tab was given, before it reached the control: its cursor is
    // where reaching it puts it (a field of one line selects its text), not
    // where it was before.
    bool reached = false;
};

struct HeldEvent
{
    GdkEvent* event = nullptr;
    // The list or tree whose rows name it; null: none.
    wxWeakRef<wxWindow> rows;
    bool click = false;
    // A click: the row it was given to (empty: none) and the point of the
    // rows' window it was given at. A key: the row it was given on.
    wxString row;
    int rowIndex = -1;
    wxString name;
    wxPoint at;
    // The column it was given in, as drawn, and how far into it; -1: none.
    int column = -1;
    int intoColumn = 0;
    // A key that moves the selection: the row it moved to, as the user saw
    // the rows.
    int moveKey = 0;
    int modifiers = 0;
    wxString movedTo;
    wxString movedToName;
    // A key that moved no selection as the user saw the rows.
    bool movesNone = false;
    // A letter that picks the next row beginning with it: the rows, all of
    // them, as the user saw them.
    bool typedAhead = false;
    std::vector<wxString> rowsSeen;
    // A turn of the wheel that picks a row as a move key does.
    bool wheel = false;

    // The rows it passed on the way (a Shift click, a Shift key, a move the
    // rows only come near), as the user saw them, with `margin` rows more
    // on either side.
    std::vector<wxString> passed;
    int margin = 0;

    // The control a key was typed for (the one with the focus), or the one
    // a click was given to; `forControl` where there was one.
    wxWeakRef<wxWindow> control;
    bool forControl = false;
    // A key typed after a Tab: for the control the Tab reaches, known once
    // the Tab is handed on.
    bool afterTab = false;
    // A key that is a command's (a menu's shortcut, with Alt, a function
    // key), not the control's: it is the window's, whatever became of the
    // control.
    bool command = false;
    wxString controlName;
    // Its window, which tells the user when it is not taken.
    wxWeakRef<wxWindow> controlTop;
    // A key typed in a field: the field as the user saw it.
    std::shared_ptr<FieldSeen> field;

    // Part of a drag: the button was pressed, the pointer moved past the
    // drag threshold and the button released, all while held.
    int gesture = 0;
    bool dragged = false;
    // The drag's press came before the hold: the window saw it, and no
    // press held tells the user the drag was not taken.
    bool pressBefore = false;
};

std::deque<HeldEvent> g_held;
const HeldEvent* g_handing = nullptr;

std::map<wxWindow*, IHeldRows*>& RegisteredRows()
{
    static std::map<wxWindow*, IHeldRows*> rows;
    return rows;
}

// The row each list or tree has the focus on as the user sees it while
// input is held: where the input held so far leaves it.
struct SeenRow
{
    wxString key;
    int index = -1;
    wxString name;
};
std::map<const wxWindow*, SeenRow> g_seen;

// The held press whose release is not held yet: its motion is part of it,
// and tells whether it was a click or a drag. Or a press given before the
// hold began and still down (`before`), from where the pointer was then:
// what it does from then on is as much the user's input as a held press.
struct PressHeld
{
    int gesture = 0;
    guint button = 0;
    double x = 0;
    double y = 0;
    bool dragged = false;
    bool before = false;
    wxWeakRef<wxWindow> top;
};
PressHeld g_press;
int g_gestures = 0;

// The rest of a drag not taken, given after the work that held its press:
// a window that never saw the press would take its release for a click.
class DragLeft : public wxEventFilter
{
public:
    void Begin(guint button)
    {
        static const bool added = (wxEvtHandler::AddFilter(this), true);
        (void)added;
        m_button = static_cast<int>(button);
    }
    int FilterEvent(wxEvent& event) override
    {
        if (!m_button || !wxThread::IsMain())
            return Event_Skip;
        auto* mouse = dynamic_cast<wxMouseEvent*>(&event);
        if (!mouse)
            return Event_Skip;
        if (mouse->ButtonUp(ButtonOf(m_button)))
        {
            m_button = 0;
            return Event_Ignore;
        }
        // Another press: the drag ended unseen.
        if (mouse->ButtonDown())
        {
            m_button = 0;
            return Event_Skip;
        }
        return mouse->GetEventType() == wxEVT_MOTION ? Event_Ignore : Event_Skip;
    }

private:
    static wxMouseButton ButtonOf(int button)
    {
        return button == 1   ? wxMOUSE_BTN_LEFT
               : button == 2 ? wxMOUSE_BTN_MIDDLE
               : button == 3 ? wxMOUSE_BTN_RIGHT
                             : wxMOUSE_BTN_ANY;
    }
    int m_button = 0;
};
// Never destroyed: the toolkit keeps its filters to the end.
DragLeft& g_dragLeft = *new DragLeft;

// Where each button still down was pressed, on the screen, as the window
// that took the press saw it: a press given before a hold is a drag from
// there, not from where the pointer was as the hold began (the pointer may
// have moved a little before it, and a little more in it).
class PressSeen : public wxEventFilter
{
public:
    PressSeen() { wxEvtHandler::AddFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        const bool down = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_MIDDLE_DOWN ||
                          type == wxEVT_MIDDLE_DCLICK || type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK;
        const bool up = type == wxEVT_LEFT_UP || type == wxEVT_MIDDLE_UP || type == wxEVT_RIGHT_UP;
        if ((!down && !up) || !wxThread::IsMain())
            return Event_Skip;
        const auto& mouse = static_cast<wxMouseEvent&>(event);
        const int button = mouse.GetButton();
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (button < wxMOUSE_BTN_LEFT || button > wxMOUSE_BTN_RIGHT || !window)
            return Event_Skip;
        m_at[button - wxMOUSE_BTN_LEFT] = down ? window->ClientToScreen(mouse.GetPosition()) : wxDefaultPosition;
        return Event_Skip;
    }
    // The toolkit's button (1 left, 2 middle, 3 right); wxDefaultPosition:
    // its press was not seen.
    wxPoint At(guint button) const { return button >= 1 && button <= 3 ? m_at[button - 1] : wxDefaultPosition; }

private:
    wxPoint m_at[3] = {wxDefaultPosition, wxDefaultPosition, wxDefaultPosition};
};
// Watching from the start: the press it notes comes before any hold.
PressSeen& g_pressSeen = *new PressSeen;
// The fields keys were typed in while input was held, as the user saw each.
std::vector<std::shared_ptr<FieldSeen>> g_fields;
// The window the keys held go to: the one with the focus when the hold
// began, or the one clicked since.
wxWeakRef<wxWindow> g_keysTo;
bool g_keysToTaken = false;
// A Tab was given since: the keys go wherever it leads.
bool g_afterTab = false;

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

bool IsTab(guint keyval)
{
    return keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab || keyval == GDK_KEY_KP_Tab;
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

// The rows a window shows, its own or those of the list or tree it is a
// part of.
struct FoundRows
{
    wxWindow* owner = nullptr;
    IHeldRows* rows = nullptr;
    std::unique_ptr<IHeldRows> made;
};
FoundRows RowsOf(wxWindow* window)
{
    FoundRows found;
    for (wxWindow* at = window; at; at = at->GetParent())
    {
        if (const auto known = RegisteredRows().find(at); known != RegisteredRows().end())
        {
            found.owner = at;
            found.rows = known->second;
            return found;
        }
        // A notebook's rows are its tabs: a control on one of its pages is
        // none of them.
        if ((at == window || !dynamic_cast<wxBookCtrlBase*>(at)) && (found.made = ToolkitRows(at)))
        {
            found.owner = at;
            found.rows = found.made.get();
            return found;
        }
        if (at->IsTopLevel())
            break;
    }
    return found;
}

wxWindow* TopLevelOf(GdkWindow* top)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (ToplevelOf(GdkWindowOf(window)) == top)
            return window;
    return nullptr;
}

wxWindow* DeepestAt(wxWindow* window, const wxPoint& at)
{
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShownOnScreen() && child->GetScreenRect().Contains(at))
            return DeepestAt(child, at);
    return window;
}

// The row a list or tree has the focus on as the user sees it now.
SeenRow Seen(const wxWindow* owner, const IHeldRows& rows)
{
    if (const auto seen = g_seen.find(owner); seen != g_seen.end())
        return seen->second;
    const int row = rows.FocusedRow();
    if (row < 0)
        return {};
    return {rows.RowKey(row), row, rows.RowName(row)};
}

// The keys of the rows from `from` to `to`, `margin` more on either side.
std::vector<wxString> Passed(const IHeldRows& rows, int from, int to, int margin)
{
    std::vector<wxString> keys;
    if (from < 0 || to < 0)
        return keys;
    const int first = std::max(0, std::min(from, to) - margin);
    const int last = std::min(rows.RowCount() - 1, std::max(from, to) + margin);
    for (int row = first; row <= last; ++row)
        keys.push_back(rows.RowKey(row));
    return keys;
}

wxString Quoted(const wxString& name, const wxString& unnamed)
{
    return name.empty() ? unnamed : "\"" + name + "\"";
}

// A button's press or release, named by the row under it then.
void NameClick(HeldEvent& held)
{
    const GdkEventType type = held.event->type;
    if (type != GDK_BUTTON_PRESS && type != GDK_2BUTTON_PRESS && type != GDK_3BUTTON_PRESS &&
        type != GDK_BUTTON_RELEASE)
        return;
    const GdkEventButton& button = held.event->button;
    const wxPoint root(static_cast<int>(button.x_root), static_cast<int>(button.y_root));
    wxWindow* top = TopLevelOf(ToplevelOf(button.window));
    if (!top)
        return;
    FoundRows found = RowsOf(DeepestAt(top, root));
    if (!found.rows)
        return;
    // In a combo box's text a click is the text's (the middle button pastes
    // there), not a pick of its entries: it is checked as a field's.
    gpointer widget = nullptr;
    gdk_window_get_user_data(button.window, &widget);
    if (widget && GTK_IS_ENTRY(widget) && dynamic_cast<wxComboBox*>(found.owner))
        return;
    const IHeldRows& rows = *found.rows;
    held.rows = found.owner;
    held.click = true;
    held.at = rows.PointsWindow()->ScreenToClient(root);
    const IHeldRows::Seen clicked = rows.SeenAt(held.at);
    if (clicked.row < 0)
        return;
    const int row = clicked.row;
    held.row = clicked.key;
    held.rowIndex = row;
    held.name = clicked.name;
    held.column = clicked.column;
    held.intoColumn = clicked.intoColumn;
    if (type != GDK_BUTTON_PRESS || button.button != 1)
        return;
    // With Shift it takes the rows from the one with the focus to it.
    if (button.state & GDK_SHIFT_MASK)
    {
        const SeenRow focused = Seen(found.owner, rows);
        held.passed = Passed(rows, focused.key.empty() ? -1 : rows.FindRow(focused.key, focused.index), row, 0);
    }
    g_seen[found.owner] = {held.row, row, held.name};
    g_keysTo = rows.PointsWindow();
}

// The key that moves a selection, as the toolkit's key events give it; 0:
// another key.
int MoveKeyCode(guint keyval)
{
    switch (keyval)
    {
    case GDK_KEY_Up: return WXK_UP;
    case GDK_KEY_Down: return WXK_DOWN;
    case GDK_KEY_Page_Up: return WXK_PAGEUP;
    case GDK_KEY_Page_Down: return WXK_PAGEDOWN;
    case GDK_KEY_Home: return WXK_HOME;
    case GDK_KEY_End: return WXK_END;
    case GDK_KEY_KP_Up: return WXK_NUMPAD_UP;
    case GDK_KEY_KP_Down: return WXK_NUMPAD_DOWN;
    case GDK_KEY_KP_Page_Up: return WXK_NUMPAD_PAGEUP;
    case GDK_KEY_KP_Page_Down: return WXK_NUMPAD_PAGEDOWN;
    case GDK_KEY_KP_Home: return WXK_NUMPAD_HOME;
    case GDK_KEY_KP_End: return WXK_NUMPAD_END;
    case GDK_KEY_Left: return WXK_LEFT;
    case GDK_KEY_Right: return WXK_RIGHT;
    case GDK_KEY_KP_Left: return WXK_NUMPAD_LEFT;
    case GDK_KEY_KP_Right: return WXK_NUMPAD_RIGHT;
    default: return 0;
    }
}

int ModifiersOf(guint state)
{
    return ((state & GDK_SHIFT_MASK) ? wxMOD_SHIFT : 0) | ((state & GDK_CONTROL_MASK) ? wxMOD_CONTROL : 0) |
           ((state & GDK_MOD1_MASK) ? wxMOD_ALT : 0);
}

// A key given to a list or tree, named by the row it was given on and,
// when it moves the selection, by the row it moved to.
void NameKey(HeldEvent& held)
{
    const GdkEventKey& key = held.event->key;
    // Tab moves on from the list, whatever its rows.
    if (held.event->type != GDK_KEY_PRESS || key.is_modifier || IsTab(key.keyval))
        return;
    wxWindow* focus = g_keysTo.get();
    if (!focus || ToplevelOf(GdkWindowOf(focus)) != ToplevelOf(key.window))
        return;
    FoundRows found = RowsOf(focus);
    // A notebook's keys act on the page it shows (see NameField).
    if (!found.rows || dynamic_cast<wxBookCtrlBase*>(found.owner))
        return;
    const IHeldRows& rows = *found.rows;
    int code = MoveKeyCode(key.keyval);
    // Left and Right move along a drop-down's text, not its entries.
    if (!rows.KeysActOnRow() && (code == WXK_LEFT || code == WXK_RIGHT || code == WXK_NUMPAD_LEFT ||
                                 code == WXK_NUMPAD_RIGHT))
        code = 0;
    if (!code && !rows.KeysActOnRow())
        return;
    const SeenRow seen = Seen(found.owner, rows);
    const int from = seen.key.empty() ? -1 : rows.FindRow(seen.key, seen.index);
    held.rows = found.owner;
    held.row = seen.key;
    held.rowIndex = seen.index;
    held.name = seen.name;
    if (!code)
    {
        const gunichar typed = gdk_keyval_to_unicode(key.keyval);
        if (rows.TypesAhead() && g_unichar_isalnum(typed) &&
            !(key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK)))
        {
            held.typedAhead = true;
            held.rowsSeen = Passed(rows, 0, rows.RowCount() - 1, 0);
        }
        return;
    }
    held.modifiers = ModifiersOf(key.state);
    held.moveKey = code;
    const int to = rows.RowKeyMovesTo(code, held.modifiers, from);
    // Where the user saw it move no selection (it scrolls, opens or closes
    // a folder), it is taken only where it still moves none.
    held.movesNone = to < 0;
    if (to < 0)
        return;
    held.movedTo = rows.RowKey(to);
    held.movedToName = rows.RowName(to);
    if (rows.MovesRoughly(code) || (held.modifiers & wxMOD_SHIFT))
    {
        held.margin = rows.MovesRoughly(code) ? 1 : 0;
        held.passed = Passed(rows, from, to, held.margin);
    }
    g_seen[found.owner] = {held.movedTo, to, held.movedToName};
}

// A turn of the wheel on a drop-down picks the entry above it (turned up)
// or below it (any other way), as the toolkit's drop-down takes it: named as
// its Up and Down keys are, by the entry it was turned on and the one it
// moved to.
void NameWheel(HeldEvent& held)
{
    const GdkEventScroll& scroll = held.event->scroll;
    wxWindow* top = TopLevelOf(ToplevelOf(scroll.window));
    if (!top)
        return;
    // Over a combo box's text the wheel is the text's: it picks nothing.
    gpointer widget = nullptr;
    gdk_window_get_user_data(scroll.window, &widget);
    if (widget && GTK_IS_ENTRY(widget))
        return;
    FoundRows found =
        RowsOf(DeepestAt(top, wxPoint(static_cast<int>(scroll.x_root), static_cast<int>(scroll.y_root))));
    if (!found.rows || !found.rows->WheelPicks())
        return;
    const IHeldRows& rows = *found.rows;
    const SeenRow seen = Seen(found.owner, rows);
    held.rows = found.owner;
    held.wheel = true;
    held.row = seen.key;
    held.rowIndex = seen.index;
    held.name = seen.name;
    // Turned on no entry it picks none.
    const int from = seen.key.empty() ? -1 : rows.FindRow(seen.key, seen.index);
    const int code = scroll.direction == GDK_SCROLL_UP ? WXK_UP : WXK_DOWN;
    const int to = from < 0 ? -1 : rows.RowKeyMovesTo(code, 0, from);
    if (to < 0)
        return;
    held.moveKey = code;
    held.movedTo = rows.RowKey(to);
    held.movedToName = rows.RowName(to);
    g_seen[found.owner] = {held.movedTo, to, held.movedToName};
}

// Whether the pointer at (x, y) went far enough from the press to be a
// drag, as the toolkit tells one from a click.
bool PastDragThreshold(double x, double y)
{
    gint threshold = 8;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-dnd-drag-threshold", &threshold, nullptr);
    return std::abs(x - g_press.x) > threshold || std::abs(y - g_press.y) > threshold;
}

// Where the pointer is now, while a held press is down: the toolkit hands
// on a motion only now and then (it waits to be asked for the next), so a
// drag is also told by where the pointer went between the passes.
void SamplePointer(GdkDisplay* display)
{
    if (!g_press.gesture)
        return;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return;
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    g_press.dragged = g_press.dragged || PastDragThreshold(x, y);
}

wxString DragNotTaken()
{
    return _("The window was busy: the drag given meanwhile was not taken.");
}

// A press, a release and what came between them are one gesture: a drag
// is not handed on at all. Its press and release alone, with nothing in
// between, were a click where it was dropped (a list's header sorted).
void NameGesture(HeldEvent& held)
{
    const GdkEventType type = held.event->type;
    if (type != GDK_BUTTON_PRESS && type != GDK_2BUTTON_PRESS && type != GDK_3BUTTON_PRESS &&
        type != GDK_BUTTON_RELEASE)
        return;
    const GdkEventButton& button = held.event->button;
    if (type == GDK_BUTTON_PRESS && (!g_press.gesture || g_press.before))
        g_press = {++g_gestures, button.button, button.x_root, button.y_root, false};
    if (!g_press.gesture || button.button != g_press.button)
        return;
    held.gesture = g_press.gesture;
    if (type != GDK_BUTTON_RELEASE)
        return;
    held.dragged = g_press.dragged || PastDragThreshold(button.x_root, button.y_root);
    held.pressBefore = g_press.before;
    if (held.dragged)
        for (HeldEvent& before : g_held)
            before.dragged = before.dragged || before.gesture == g_press.gesture;
    g_press = {};
}

// Ctrl+PgUp and Ctrl+PgDn typed in a control on a notebook's page that
// does not take them itself (a field of one line, a box, a button) turn the
// notebook's page: they are the notebook's, named by the page it showed,
// not by what the work set in the field. A list's are its own (see NameKey).
wxWindow* PageKeyFor(const GdkEventKey& key, wxWindow* control)
{
    const bool pageKey = key.keyval == GDK_KEY_Page_Up || key.keyval == GDK_KEY_Page_Down ||
                         key.keyval == GDK_KEY_KP_Page_Up || key.keyval == GDK_KEY_KP_Page_Down;
    if (!pageKey || (key.state & (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK)) ||
        !(key.state & GDK_CONTROL_MASK) || !control || dynamic_cast<wxBookCtrlBase*>(control) ||
        dynamic_cast<wxSpinCtrlBase*>(control) || RowsOf(control).rows)
        return control;
    if (auto* text = dynamic_cast<wxTextCtrl*>(control); text && text->IsMultiLine())
        return control;
    for (wxWindow* at = control->GetParent(); at && !at->IsTopLevel(); at = at->GetParent())
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(at))
            return book;
    return control;
}

void NoteFieldsIn(wxWindow* window);

// The control a key was typed for: the one with the focus, or the one the
// user clicked since; a click's, the one under it. Keys typed after a Tab
// are for wherever the Tab goes.
void NameControl(HeldEvent& held)
{
    wxWindow* control = nullptr;
    if (IsKey(held.event->type))
    {
        control = g_keysTo.get();
        held.afterTab = !control && g_afterTab && !IsTab(held.event->key.keyval);
    }
    else if (held.event->type != GDK_SCROLL)
    {
        const GdkEventButton& button = held.event->button;
        if (wxWindow* top = TopLevelOf(ToplevelOf(button.window)))
            control = DeepestAt(top, wxPoint(static_cast<int>(button.x_root), static_cast<int>(button.y_root)));
        if (control && held.event->type == GDK_BUTTON_PRESS && control->CanAcceptFocus())
        {
            g_keysTo = control;
            g_afterTab = false;
        }
    }
    if (IsKey(held.event->type) && held.event->type == GDK_KEY_PRESS && IsTab(held.event->key.keyval))
    {
        g_keysTo = nullptr;
        // Where it leads is known only once it is handed on: what every
        // control it may reach shows now is what the user saw there.
        if (!g_afterTab)
            if (wxWindow* top = TopLevelOf(ToplevelOf(held.event->key.window)))
                NoteFieldsIn(top);
        g_afterTab = true;
    }
    if (IsKey(held.event->type))
        control = PageKeyFor(held.event->key, control);
    if (!control || control->IsTopLevel())
        return;
    held.control = control;
    held.forControl = true;
    held.controlTop = wxGetTopLevelParent(control);
    // A button's or a check box's caption names it; a field's text does not.
    if (auto* named = dynamic_cast<wxControl*>(control); named && !dynamic_cast<wxTextEntry*>(control))
        held.controlName = wxControl::RemoveMnemonics(named->GetLabel());
}

// Whether `control` takes input now: not closed, hidden or turned off. A
// window disabled behind a modal window the input opened still takes it.
bool TakesInput(wxWindow* control)
{
    if (!control || !control->IsShownOnScreen())
        return false;
    for (wxWindow* at = control; at && !at->IsTopLevel(); at = at->GetParent())
        if (!at->IsThisEnabled())
            return false;
    return true;
}

// What a control shows the user that its input acts on: a field's text with
// the cursor and selection, a spin control's value, whether a box is ticked,
// the page a notebook shows; false for a control that shows none of these.
bool ReadField(wxWindow* control, FieldSeen& field)
{
    if (auto* text = dynamic_cast<wxTextEntry*>(control))
    {
        field.typed = true;
        field.value = text->GetValue();
        text->GetSelection(&field.from, &field.to);
        field.at = text->GetInsertionPoint();
        return true;
    }
    if (auto* spin = dynamic_cast<wxSpinCtrlBase*>(control))
    {
        field.typed = true;
        field.value = spin->GetTextValue();
        return true;
    }
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        field.value = wxString::Format("%d", static_cast<int>(box->Get3StateValue()));
    else if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        field.value = radio->GetValue() ? "1" : "0";
    else if (auto* book = dynamic_cast<wxBookCtrlBase*>(control))
        field.value = wxString::Format("%d", book->GetSelection());
    else
        return false;
    return true;
}

// Whether a key acts on the value `control` shows: typed into a field (with
// Ctrl, only the keys a field edits and moves by), a box's Space, a
// notebook's keys (with Ctrl, those that turn its pages). Not one that moves
// on from it (Tab), nor a command's (a menu's shortcut, with Alt, a
// function key): a field the work set does not take a command from it.
bool ActsOnValue(const GdkEventKey& key, wxWindow* control)
{
    if (key.is_modifier || (key.state & (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK)) ||
        (key.keyval >= GDK_KEY_F1 && key.keyval <= GDK_KEY_F35))
        return false;
    if (!(key.state & GDK_CONTROL_MASK))
        return !IsTab(key.keyval);
    if (dynamic_cast<wxBookCtrlBase*>(control))
        return IsTab(key.keyval) || key.keyval == GDK_KEY_Page_Up || key.keyval == GDK_KEY_Page_Down ||
               key.keyval == GDK_KEY_KP_Page_Up || key.keyval == GDK_KEY_KP_Page_Down;
    if (!dynamic_cast<wxTextEntry*>(control))
        return false;
    switch (gdk_keyval_to_lower(key.keyval))
    {
    case GDK_KEY_a: case GDK_KEY_c: case GDK_KEY_v: case GDK_KEY_x: case GDK_KEY_y: case GDK_KEY_z:
    case GDK_KEY_BackSpace: case GDK_KEY_Delete: case GDK_KEY_KP_Delete:
        return true;
    default:
        return MoveKeyCode(key.keyval) != 0;
    }
}

// What each control in `window` that shows a value shows now, where none
// was noted for it yet.
void NoteFieldsIn(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        const bool noted = std::any_of(g_fields.begin(), g_fields.end(),
                                       [child](const auto& field) { return field->control == child; });
        auto field = std::make_shared<FieldSeen>();
        if (!noted && child->CanAcceptFocus() && ReadField(child, *field))
        {
            field->control = child;
            field->reached = true;
            g_fields.push_back(field);
        }
        NoteFieldsIn(child);
    }
}

// A key typed after a Tab, handed on once the Tab was: it is for the
// control the Tab reached, named as a key typed there would have been.
void NameReached(HeldEvent& held)
{
    if (!held.afterTab)
        return;
    held.afterTab = false;
    wxWindow* control = wxWindow::FindFocus();
    if (!control || ToplevelOf(GdkWindowOf(control)) != ToplevelOf(held.event->key.window))
        return;
    held.control = control;
    if (auto* named = dynamic_cast<wxControl*>(control); named && !dynamic_cast<wxTextEntry*>(control))
        held.controlName = wxControl::RemoveMnemonics(named->GetLabel());
    const GdkEventKey& key = held.event->key;
    if (key.is_modifier)
        return;
    held.command = !ActsOnValue(key, control);
    if (held.event->type != GDK_KEY_PRESS || held.command || held.rows)
        return;
    for (const auto& field : g_fields)
        if (field->control == control)
            held.field = field;
}

// A key (a click on a box, a paste in a field) held for a control is named
// by the value the control showed: the first input held for it notes that, the rest goes
// with it.
void NameField(HeldEvent& held)
{
    wxWindow* control = held.control.get();
    if (held.rows || !control)
        return;
    const GdkEventType type = held.event->type;
    const bool key = type == GDK_KEY_PRESS && ActsOnValue(held.event->key, control);
    const bool click = type == GDK_BUTTON_PRESS && held.event->button.button == 1 &&
                       (dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control));
    // The middle button pastes into a field at the point clicked.
    const bool paste = type == GDK_BUTTON_PRESS && held.event->button.button == 2 &&
                       (dynamic_cast<wxTextEntry*>(control) || dynamic_cast<wxSpinCtrlBase*>(control));
    if (!key && !click && !paste)
        return;
    for (const auto& field : g_fields)
        if (field->control == control)
        {
            held.field = field;
            return;
        }
    auto field = std::make_shared<FieldSeen>();
    if (!ReadField(control, *field))
        return;
    field->control = control;
    g_fields.push_back(field);
    held.field = field;
}

// What input handed on to a field did there is what the user sees in it
// from now on, once its first key was taken; before that (a Shift pressed
// before the letter, a click that put the cursor) only where a click put
// the cursor: what the work set is still not what the user saw.
void NoteFieldAgain(const HeldEvent& handed)
{
    wxWindow* control = handed.control.get();
    for (const auto& field : g_fields)
    {
        FieldSeen now;
        if (!control || field->control != control || field->refused || !ReadField(control, now))
            continue;
        if (field->taken)
            field->value = now.value;
        if (field->taken || !IsKey(handed.event->type))
        {
            field->reached = false;
            field->from = now.from;
            field->to = now.to;
            field->at = now.at;
        }
    }
}

void Hold(GdkEvent* event)
{
    HeldEvent held;
    held.event = event;
    NameControl(held);
    NameGesture(held);
    if (IsKey(event->type))
        NameKey(held);
    else if (event->type == GDK_SCROLL)
        NameWheel(held);
    else
        NameClick(held);
    NameField(held);
    if (IsKey(event->type) && !event->key.is_modifier && !IsTab(event->key.keyval))
        held.command = !ActsOnValue(event->key, held.control.get());
    g_held.push_back(std::move(held));
}

// Whether input given to top-level `top` is held from a wait's first moment:
// a window of the program's the user may work in, wherever the work began.
// A progress box is the work's own: the work takes its Cancel as it goes.
bool HeldFromTheStart(GdkWindow* top)
{
    wxWindow* window = top ? TopLevelOf(top) : nullptr;
    return window && !dynamic_cast<wxGenericProgressDialog*>(window);
}

// A button pressed before the hold and still down as it begins: the
// window took the press, and would take the motion after it for a drag
// begun inside the wait (a drag and drop runs a loop of its own).
void NotePressBefore(GdkDisplay* display)
{
    if (g_press.gesture)
        return;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    GdkWindow* root = gdk_get_default_root_window();
    if (!pointer || !root)
        return;
    gint x = 0;
    gint y = 0;
    GdkModifierType mask = GdkModifierType(0);
    gdk_window_get_device_position(root, pointer, &x, &y, &mask);
    const guint button = (mask & GDK_BUTTON1_MASK)   ? 1
                         : (mask & GDK_BUTTON2_MASK) ? 2
                         : (mask & GDK_BUTTON3_MASK) ? 3
                                                     : 0;
    if (!button)
        return;
    g_press = {++g_gestures, button, double(x), double(y), false, true};
    g_press.top = TopLevelOf(ToplevelOf(gdk_device_get_window_at_position(pointer, nullptr, nullptr)));
    // A drag from the press, as the window measures it. One the window took
    // for a drag before the hold is its own: only a move past the threshold
    // in the hold is not taken.
    if (const wxPoint at = g_pressSeen.At(button); at != wxDefaultPosition)
    {
        g_press.x = at.x;
        g_press.y = at.y;
        if (PastDragThreshold(x, y))
        {
            g_press.x = x;
            g_press.y = y;
        }
    }
}

// The hold begins: the keys go where the focus is.
void TakeKeysFocus(GdkDisplay* display)
{
    if (g_keysToTaken)
        return;
    g_keysToTaken = true;
    g_keysTo = wxWindow::FindFocus();
    NotePressBefore(display);
}

// The pointer moved with a button down, in a window whose input is held:
// a drag, which the window would begin inside the wait. Where it went
// tells a drag (as SamplePointer does); the motion itself is not handed on.
bool HoldsDragMotion(const GdkEvent& event)
{
    if (event.type != GDK_MOTION_NOTIFY ||
        !(event.motion.state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK)))
        return false;
    if (g_press.gesture)
        g_press.dragged = g_press.dragged || PastDragThreshold(event.motion.x_root, event.motion.y_root);
    return true;
}

// A held click goes to its row where the rows are now: its point moves with
// the row. False: not taken, and the user told so.
bool SettleClick(HeldEvent& held, IHeldRows& rows)
{
    if (held.row.empty())
        return true;
    const bool press = held.event->type == GDK_BUTTON_PRESS;
    const int row = rows.FindRow(held.row, held.rowIndex);
    if (row < 0)
    {
        // Only the press tells it: the rest of the click goes with it.
        if (press)
            CHeldInput::TellNotTaken(rows.PointsWindow(),
                                     wxString::Format(_("%s was taken away meanwhile: the click was not taken."),
                                                      Quoted(held.name, _("The row you clicked"))));
        return false;
    }
    if (!held.passed.empty() && Passed(rows, rows.FocusedRow(), row, 0) != held.passed)
    {
        if (press)
            CHeldInput::TellNotTaken(rows.PointsWindow(),
                                     wxString::Format(_("The rows up to %s changed meanwhile: the click was not "
                                                        "taken."),
                                                      Quoted(held.name, _("the row you clicked"))));
        return false;
    }
    // Where a column was named the point is found again: the work may have
    // scrolled the list sideways under it.
    if (held.column < 0 && rows.RowAt(held.at) == row)
        return true;
    IHeldRows::Seen seen;
    seen.row = held.rowIndex;
    seen.key = held.row;
    seen.name = held.name;
    seen.column = held.column;
    seen.intoColumn = held.intoColumn;
    const wxPoint now = rows.ShowRow(row, held.at, seen);
    if (now == wxDefaultPosition)
    {
        // The work put it out of sight (a notebook's tab past its edge).
        if (press)
            CHeldInput::TellNotTaken(rows.PointsWindow(),
                                     wxString::Format(_("%s is no longer where it can be clicked: the click was not "
                                                        "taken."),
                                                      Quoted(held.name, _("The row you clicked"))));
        return false;
    }
    GdkEventButton& button = held.event->button;
    const wxPoint by = now - held.at;
    button.x += by.x;
    button.y += by.y;
    button.x_root += by.x;
    button.y_root += by.y;
    return true;
}

wxString RowsChanged()
{
    return _("The rows changed meanwhile: the key was not taken.");
}

// A held key (or a wheel turn that picks) is taken from the row it was given
// on, and one that moves the selection only onto the row it moved to as the
// user saw the rows.
bool SettleKey(const HeldEvent& held, IHeldRows& rows)
{
    wxWindow* window = rows.PointsWindow();
    const int focused = rows.FocusedRow();
    if ((focused >= 0 ? rows.RowKey(focused) : wxString()) != held.row)
    {
        if (held.row.empty())
        {
            CHeldInput::TellNotTaken(window, held.wheel
                                                 ? _("The entries changed meanwhile: the wheel turn was not taken.")
                                                 : RowsChanged());
            return false;
        }
        const bool gone = rows.FindRow(held.row, held.rowIndex) < 0;
        const wxString format =
            gone ? (held.wheel ? _("%s was taken away meanwhile: the wheel turned on it was not taken.")
                               : _("%s was taken away meanwhile: the key given on it was not taken."))
                 : (held.wheel ? _("%s is no longer the entry shown: the wheel turned on it was not taken.")
                               : _("%s is no longer the row you were on: the key given on it was not taken."));
        CHeldInput::TellNotTaken(window, wxString::Format(format, Quoted(held.name, _("The row"))));
        return false;
    }
    // Where the work put a row beginning with the letter before the one the
    // user saw it pick, or took that one away, the letter would pick another.
    if (held.typedAhead && Passed(rows, 0, rows.RowCount() - 1, 0) != held.rowsSeen)
    {
        CHeldInput::TellNotTaken(window, RowsChanged());
        return false;
    }
    if (!held.moveKey)
        return true;
    const int to = rows.RowKeyMovesTo(held.moveKey, held.modifiers, focused);
    if (held.movesNone && to < 0)
        return true;
    if (held.movesNone)
    {
        CHeldInput::TellNotTaken(window, RowsChanged());
        return false;
    }
    if (to >= 0 && rows.RowKey(to) == held.movedTo &&
        (held.passed.empty() || Passed(rows, focused, to, held.margin) == held.passed))
        return true;
    CHeldInput::TellNotTaken(
        window, wxString::Format(held.wheel ? _("The entries moved meanwhile: the wheel would not have picked %s, "
                                                "and was not taken.")
                                            : _("The rows moved meanwhile: the key would not have gone to %s, and "
                                                "was not taken."),
                                 Quoted(held.movedToName, _("the row below"))));
    return false;
}

// A key typed in a field goes in only where the field still shows what the
// user saw (the work may have set its text or value: the key would be
// spliced into that at its new cursor), at the cursor the user had there.
// False: not taken, and the user told so once.
bool SettleField(const HeldEvent& held)
{
    FieldSeen& seen = *held.field;
    if (seen.refused)
        return false;
    wxWindow* control = seen.control.get();
    FieldSeen now;
    if (!control || !ReadField(control, now))
        return true;
    if (now.value != seen.value)
    {
        seen.refused = true;
        const bool click = held.event->type == GDK_BUTTON_PRESS;
        wxString told;
        if (seen.typed && click)
            told = _("The field you pasted in was changed meanwhile: the paste was not taken.");
        else if (seen.typed)
            told = _("The field you typed in was changed meanwhile: the keys typed in it were not taken.");
        else if (dynamic_cast<wxBookCtrlBase*>(control))
            told = _("The page shown was changed meanwhile: the key was not taken.");
        else
            told = wxString::Format(click ? _("%s was changed meanwhile: the click was not taken.")
                                          : _("%s was changed meanwhile: the key was not taken."),
                                    Quoted(held.controlName, _("What you gave it to")));
        CHeldInput::TellNotTaken(control, told);
        return false;
    }
    seen.taken = true;
    auto* text = seen.reached ? nullptr : dynamic_cast<wxTextEntry*>(control);
    if (text && seen.from != seen.to && (now.from != seen.from || now.to != seen.to))
        text->SetSelection(seen.from, seen.to);
    else if (text && seen.from == seen.to && (now.from != now.to || now.at != seen.at))
        text->SetInsertionPoint(seen.at);
    return true;
}

// Whether a menu is up (one the input handed on opened: F10, a mnemonic, a
// right click): it has the keys, whatever the control they were typed in.
bool MenuIsUp()
{
    GtkWidget* grab = gtk_grab_get_current();
    return grab && GTK_IS_MENU_SHELL(grab);
}

// Whether a key goes to another window than the one it was typed in: a menu
// or a modal dialog the input handed on opened has the keys. A drop-down's
// list of entries its click opened is its own: a key there picks from its
// rows, as the user saw them.
bool KeysGoElsewhere(const HeldEvent& held)
{
    GtkWidget* grab = gtk_grab_get_current();
    if (!grab)
        return false;
    if (GTK_IS_MENU_SHELL(grab))
    {
        GtkWidget* attached = GTK_IS_MENU(grab) ? gtk_menu_get_attach_widget(GTK_MENU(grab)) : nullptr;
        auto* rows = held.rows ? static_cast<GtkWidget*>(held.rows->GetHandle()) : nullptr;
        return !attached || !rows || (attached != rows && !gtk_widget_is_ancestor(attached, rows));
    }
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(grab));
    return window && ToplevelOf(window) != ToplevelOf(held.event->key.window);
}

// Whether held input goes on as given, or moved to its row.
bool Settle(HeldEvent& held)
{
    // Keys typed after one that opened a menu or a dialog were for that: the
    // field or the list they were typed in did not take them.
    if (IsKey(held.event->type) && KeysGoElsewhere(held))
        return true;
    if (held.field && !SettleField(held))
        return false;
    if (!held.rows)
        return true;
    FoundRows found = RowsOf(held.rows.get());
    if (!found.rows)
        return true;
    found.rows->LayOut();
    return held.click ? SettleClick(held, *found.rows) : SettleKey(held, *found.rows);
}

// A modal window opened by input handed on takes the input held behind it
// while it shows: without the wait that input would have come while it
// showed (a second Alt+X reaches the question the first one asked, which
// does nothing with it), not after it was answered.
class CHandOnToModal : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (g_handing && !g_held.empty() && wxTheApp)
        {
            const wxWeakRef<wxDialog> shown(dialog);
            wxTheApp->CallAfter([shown] {
                if (shown && shown->IsModal())
                    CHeldInput::Release();
            });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// A menu opened by input handed on (a list's right click) runs a loop of its
// own until it closes: it takes the input held behind it while it shows, as
// a modal window does.
class CHandOnToMenu : public wxEventFilter
{
public:
    CHandOnToMenu() { wxEvtHandler::AddFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU_OPEN && g_handing && !g_held.empty() && wxTheApp &&
            wxThread::IsMain())
            wxTheApp->CallAfter([] {
                if (g_handing && MenuIsUp())
                    CHeldInput::Release();
            });
        return Event_Skip;
    }
};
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
    TakeKeysFocus(display);
    SamplePointer(display);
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
            Hold(event);
            continue;
        }
        if (HoldsDragMotion(*event))
        {
            gdk_event_free(event);
            continue;
        }
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    SamplePointer(display);
}

bool CHeldInput::Take()
{
    if (!wxThread::IsMain() || !wxTheApp)
        return false;
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return false;
    TakeKeysFocus(display);
    SamplePointer(display);
    bool escape = false;
    // Left for their windows, in their order, behind what comes meanwhile
    // (which is later input).
    std::vector<GdkEvent*> left;
    for (int n = 0; n < 1000; ++n)
    {
        GdkEvent* event = gdk_display_get_event(display);
        if (!event)
            break;
        const bool input = IsUserInput(event->type) || event->type == GDK_DELETE || HoldsDragMotion(*event);
        if (!input)
        {
            gtk_main_do_event(event);
            gdk_event_free(event);
        }
        else if (!HeldFromTheStart(ToplevelOf(event->any.window)))
            left.push_back(event);
        else if (IsKey(event->type) && AnsweringKey(event->key))
        {
            escape = escape || event->type == GDK_KEY_PRESS;
            gdk_event_free(event);
        }
        else if (HoldsDragMotion(*event))
            gdk_event_free(event);
        else
            Hold(event);
    }
    for (GdkEvent* event : left)
    {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
    SamplePointer(display);
    return escape;
}

void CHeldInput::Release()
{
    static CHandOnToModal handOn;
    static const bool registered = (handOn.Register(), true);
    (void)registered;
    // Never destroyed: the toolkit keeps its filters to the end.
    static CHandOnToMenu& handOnToMenu = *new CHandOnToMenu;
    (void)handOnToMenu;
    // A press still down as the work ends is the user's from now on: what
    // the pointer does next goes to the window it was pressed on. Where it
    // was dragged meanwhile it is not taken, nor the rest of its drag.
    if (!g_handing && g_press.gesture)
    {
        if (g_press.dragged)
        {
            for (HeldEvent& held : g_held)
                held.dragged = held.dragged || held.gesture == g_press.gesture;
            g_dragLeft.Begin(g_press.button);
            if (g_press.before)
                CHeldInput::TellNotTaken(g_press.top.get(), DragNotTaken());
        }
        g_press = {};
    }
    // The input handed on whose handler hands on the rest now has done what
    // it does in its field.
    if (g_handing)
        NoteFieldAgain(*g_handing);
    // Keys typed for a control the work closed or turned off: told once.
    bool toldKeys = false;
    // One at a time from the front: a handler it runs that waits holds
    // what comes meanwhile behind the rest, and hands on the rest first.
    while (!g_held.empty())
    {
        HeldEvent held = std::move(g_held.front());
        g_held.pop_front();
        if (held.dragged)
        {
            if (held.event->type == GDK_BUTTON_PRESS || (held.pressBefore && held.event->type == GDK_BUTTON_RELEASE))
                CHeldInput::TellNotTaken(TopLevelOf(ToplevelOf(held.event->button.window)), DragNotTaken());
            gdk_event_free(held.event);
            continue;
        }
        // The control it was given to was closed or turned off meanwhile:
        // a key would land in the control after it, a click nowhere. A
        // command's key is the window's, and a key given to a menu or a
        // dialog opened by the input handed on before it is theirs.
        if (held.forControl && !TakesInput(held.control.get()) &&
            !(IsKey(held.event->type) && (held.command || KeysGoElsewhere(held))))
        {
            const GdkEventType type = held.event->type;
            wxWindow* top = held.controlTop.get();
            if (type == GDK_KEY_PRESS && !held.event->key.is_modifier && !toldKeys)
            {
                toldKeys = true;
                CHeldInput::TellNotTaken(top, _("The field you typed in was closed or turned off meanwhile: the "
                                                "keys typed in it were not taken."));
            }
            else if (type == GDK_BUTTON_PRESS)
                CHeldInput::TellNotTaken(top, wxString::Format(_("%s was closed or turned off meanwhile: the click "
                                                                 "was not taken."),
                                                               Quoted(held.controlName, _("What you clicked"))));
            gdk_event_free(held.event);
            continue;
        }
        const HeldEvent* outer = g_handing;
        g_handing = &held;
        // The work may have taken the focus from the control the key was
        // typed in (a drop-down it refilled is left without it while it was
        // empty): the key would go nowhere.
        if (IsKey(held.event->type))
        {
            FocusKeeper::GiveBack(TopLevelOf(ToplevelOf(held.event->key.window)));
            NameReached(held);
        }
        if (Settle(held))
        {
            gtk_main_do_event(held.event);
            NoteFieldAgain(held);
        }
        g_handing = outer;
        gdk_event_free(held.event);
    }
    // The hold is over: the rows are seen as they are from now on.
    if (!g_handing)
    {
        g_seen.clear();
        g_fields.clear();
        g_keysTo = nullptr;
        g_keysToTaken = false;
        g_afterTab = false;
    }
}

void CHeldInput::PointerMoved(const wxPoint& screen)
{
    if (g_press.gesture)
        g_press.dragged = g_press.dragged || PastDragThreshold(screen.x, screen.y);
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
    g_press = {};
    g_seen.clear();
    g_fields.clear();
    g_keysTo = nullptr;
    g_keysToTaken = false;
    g_afterTab = false;
}

void CHeldInput::SetRows(wxWindow* window, IHeldRows* rows)
{
    if (!window)
        return;
    auto& registered = RegisteredRows();
    if (!rows)
    {
        registered.erase(window);
        return;
    }
    const bool known = registered.count(window) != 0;
    registered[window] = rows;
    if (!known)
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                RegisteredRows().erase(window);
            event.Skip();
        });
}

bool CHeldInput::NamesRows(wxWindow* window)
{
    return RowsOf(window).rows != nullptr;
}

void CHeldInput::TellNotTaken(wxWindow* window, const wxString& text)
{
    wxBell();
    auto* frame = window ? wxDynamicCast(wxGetTopLevelParent(window), wxFrame) : nullptr;
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(text);
}
