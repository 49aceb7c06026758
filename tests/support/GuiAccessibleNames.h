#pragma once
// What a screen reader tells of each control of a shown window, read from the
// toolkit's accessibility objects (what AT-SPI hands a screen reader), set
// against the label the window shows for it. GUI tests only.
//
// A control is told by the labels that name it (the "labelled by" relation,
// which this toolkit gives a control from the label made just before it),
// then by its own name where that says more. The label it shows is, for a
// button or a box, its own caption; for a field, the short text on its left,
// or else the title of the frame it alone stands in, or else the short text
// just above it (in its frame, and not another control's label on the
// left); for a picture button, the caption under it. A field without such a
// text must still be told by a name, and not by a text that stands elsewhere
// in the window (a note, a label of another control); so must a button whose
// caption is signs alone (">>").
#include <wx/anybutton.h>
#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/datectrl.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <gtk/gtk.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <typeinfo>
#include <vector>

namespace told_detail
{
inline wxString Tidy(wxString text)
{
    text.Replace("\n", " ");
    text.Replace("\t", " ");
    while (text.Replace("  ", " "))
        ;
    return text.Trim().Trim(false);
}

inline wxString Utf8(const char* text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

/// The names of the labels that name `widget`'s accessible, in order.
inline std::vector<wxString> LabelsOf(GtkWidget* widget)
{
    std::vector<wxString> labels;
    if (!widget)
        return labels;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
    if (AtkRelation* by = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY))
    {
        GPtrArray* targets = atk_relation_get_target(by);
        for (guint i = 0; i < targets->len; ++i)
            labels.push_back(Tidy(Utf8(atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, i))))));
    }
    g_object_unref(relations);
    return labels;
}

/// The name given to `widget`'s accessible itself; for a button or a box,
/// also the one it takes from its caption. (A drop-down list's accessible
/// reckons its name from the entry chosen, which is its value, not a name.)
inline wxString OwnName(GtkWidget* widget, bool fromCaption)
{
    if (!widget)
        return wxString();
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    return Tidy(Utf8(fromCaption ? atk_object_get_name(accessible) : accessible->name));
}

/// A control the user can reach with the keyboard and that a screen reader
/// names; the texts, frames and pictures are what names them.
inline bool IsNamedControl(wxWindow* window)
{
    if (!dynamic_cast<wxControl*>(window) || dynamic_cast<wxStaticText*>(window) ||
        dynamic_cast<wxStaticBox*>(window) || dynamic_cast<wxStaticLine*>(window) ||
        dynamic_cast<wxStaticBitmap*>(window) || dynamic_cast<wxBookCtrlBase*>(window) ||
        dynamic_cast<wxToolBar*>(window))
        return false;
    return window->AcceptsFocusFromKeyboard() || dynamic_cast<wxAnyButton*>(window) ||
           dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
           dynamic_cast<wxGauge*>(window);
}

/// Whether `control` holds a value the user enters or picks (named by a
/// label beside it) rather than showing a caption of its own.
inline bool HoldsValue(wxWindow* control)
{
    return dynamic_cast<wxTextCtrl*>(control) || dynamic_cast<wxChoice*>(control) ||
           dynamic_cast<wxComboBox*>(control) || dynamic_cast<wxListBox*>(control) ||
           dynamic_cast<wxSpinCtrl*>(control) || dynamic_cast<wxDatePickerCtrlBase*>(control) ||
           dynamic_cast<wxSlider*>(control) || dynamic_cast<wxTreeCtrl*>(control) ||
           dynamic_cast<wxListCtrl*>(control) || dynamic_cast<wxComboCtrl*>(control);
}

/// The control's own caption, for the kinds that show one (a button, a box,
/// a drawn heading).
inline wxString CaptionOf(wxWindow* control)
{
    if (HoldsValue(control))
        return wxString();
    return Tidy(wxControl::RemoveMnemonics(control->GetLabel()));
}

inline wxTextCtrl* FirstTextIn(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
        if (wxTextCtrl* text = FirstTextIn(child))
            return text;
    }
    return nullptr;
}

/// The widgets a screen reader meets for `control`: the toolkit's own and
/// the one that takes the focus (a text box's text view); for a date field,
/// its entry, where the focus goes.
inline std::vector<GtkWidget*> WidgetsOf(wxWindow* control)
{
    if (dynamic_cast<wxDatePickerCtrlBase*>(control))
        if (wxTextCtrl* entry = FirstTextIn(control))
            return WidgetsOf(entry);
    std::vector<GtkWidget*> widgets{control->GetHandle()};
    GtkWidget* connect = control->GetConnectWidget();
    if (connect && connect != control->GetHandle())
        widgets.push_back(connect);
    return widgets;
}
}  // namespace told_detail

/// What a screen reader tells as the name of `control`: the labels that
/// name it, then its own name where that differs from them.
inline wxString ToldName(wxWindow* control)
{
    using namespace told_detail;
    const bool fromCaption = !CaptionOf(control).empty();
    std::vector<wxString> labels;
    wxString own;
    for (GtkWidget* widget : WidgetsOf(control))
    {
        for (const wxString& label : LabelsOf(widget))
            if (std::find(labels.begin(), labels.end(), label) == labels.end())
                labels.push_back(label);
        if (own.empty())
            own = OwnName(widget, fromCaption);
    }
    wxString told;
    for (const wxString& label : labels)
        told << (told.empty() ? "" : " ") << label;
    if (!own.empty() && own != told)
        told << (told.empty() ? "" : " ") << own;
    return Tidy(told);
}

namespace told_detail
{
struct Seen
{
    std::vector<wxWindow*> controls;
    std::vector<wxWindow*> blockers;   ///< shown controls and dividing lines
    std::vector<wxStaticText*> texts;  ///< shown
    std::vector<wxStaticBox*> frames;     ///< shown, titled
    std::vector<wxStaticBox*> allFrames;  ///< shown
    std::set<wxString> allTexts;       ///< every text, hidden ones too
    std::set<wxStaticText*> captions;  ///< the captions under picture buttons
};

inline void Collect(wxWindow* window, Seen& seen)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        if (auto* text = dynamic_cast<wxStaticText*>(child))
        {
            const wxString label = Tidy(text->GetLabelText());
            if (!label.empty())
            {
                seen.allTexts.insert(label);
                if (text->IsShownOnScreen())
                    seen.texts.push_back(text);
            }
            continue;
        }
        if (!child->IsShownOnScreen())
            continue;
        if (auto* frame = dynamic_cast<wxStaticBox*>(child))
        {
            seen.allFrames.push_back(frame);
            if (!Tidy(frame->GetLabelText()).empty())
                seen.frames.push_back(frame);
        }
        if (dynamic_cast<wxStaticLine*>(child))
            seen.blockers.push_back(child);
        if (IsNamedControl(child))
        {
            seen.controls.push_back(child);
            seen.blockers.push_back(child);
            // A control made of others is told as one.
            if (dynamic_cast<wxDatePickerCtrlBase*>(child) || dynamic_cast<wxComboCtrl*>(child))
                continue;
        }
        Collect(child, seen);
    }
}

/// Whether `a` and `b` share a row: the middle of each within the other.
inline bool SameRow(const wxRect& a, const wxRect& b)
{
    const int am = a.y + a.height / 2;
    const int bm = b.y + b.height / 2;
    return (am >= b.y - 2 && am <= b.GetBottom() + 2) || (bm >= a.y - 2 && bm <= a.GetBottom() + 2);
}

/// Whether another control or a dividing line stands in `room`.
inline bool SomethingBetween(const wxRect& room, const Seen& seen, wxWindow* self)
{
    if (room.width <= 0 || room.height <= 0)
        return false;
    for (wxWindow* other : seen.blockers)
        if (other != self && other->GetScreenRect().Intersects(room))
            return true;
    return false;
}

/// A text that can be a field's label: one short line (a longer text is a
/// note, whatever stands beside it).
inline bool IsLabelText(wxStaticText* text)
{
    const wxString label = Tidy(text->GetLabelText());
    return !label.empty() && label.length() <= 40 && !text->GetLabelText().Contains("\n");
}

/// The innermost frame around `rect`, or null.
inline wxStaticBox* FrameAround(const wxRect& rect, const Seen& seen)
{
    wxStaticBox* inner = nullptr;
    for (wxStaticBox* frame : seen.allFrames)
    {
        const wxRect f = frame->GetScreenRect();
        if (f.Contains(rect) && (!inner || f.width * f.height < inner->GetSize().x * inner->GetSize().y))
            inner = frame;
    }
    return inner;
}

/// Whether `text` can label `control`: a short line, not a picture button's
/// caption, in the same frame.
inline bool CanLabel(wxStaticText* text, wxWindow* control, const Seen& seen)
{
    return IsLabelText(text) && !seen.captions.count(text) &&
           FrameAround(text->GetScreenRect(), seen) == FrameAround(control->GetScreenRect(), seen);
}

/// The nearest short text on the left of `control` in its row, with nothing
/// between; null when there is none.
inline wxStaticText* TextOnLeft(wxWindow* control, const Seen& seen)
{
    const wxRect c = control->GetScreenRect();
    const int line = control->GetCharHeight();
    wxStaticText* best = nullptr;
    for (wxStaticText* text : seen.texts)
    {
        const wxRect t = text->GetScreenRect();
        if (!SameRow(t, c) || t.GetRight() > c.x + 2 || c.x - t.GetRight() > 12 * line || !CanLabel(text, control, seen))
            continue;
        const wxRect room(wxPoint(t.GetRight() + 1, std::max(t.y, c.y)),
                          wxPoint(c.x - 1, std::min(t.GetBottom(), c.GetBottom())));
        if (!SomethingBetween(room, seen, control) && (!best || t.GetRight() > best->GetScreenRect().GetRight()))
            best = text;
    }
    return best;
}

/// The nearest short text just above `control`, with nothing between, that
/// is not the label on the left of another control; null when there is none.
inline wxStaticText* TextAbove(wxWindow* control, const Seen& seen)
{
    const wxRect c = control->GetScreenRect();
    const int line = control->GetCharHeight();
    wxStaticText* best = nullptr;
    for (wxStaticText* text : seen.texts)
    {
        const wxRect t = text->GetScreenRect();
        if (t.x < c.x - 8 || t.x >= c.GetRight() || t.GetBottom() > c.y + 2 || c.y - t.GetBottom() > 2 * line ||
            !CanLabel(text, control, seen))
            continue;
        const wxRect room(wxPoint(t.x, t.GetBottom() + 1), wxPoint(std::min(t.GetRight(), c.GetRight()), c.y - 1));
        if (SomethingBetween(room, seen, control) || (best && t.GetBottom() < best->GetScreenRect().GetBottom()))
            continue;
        bool labelsAnother = false;
        for (wxWindow* other : seen.controls)
            if (other != control && TextOnLeft(other, seen) == text)
                labelsAnother = true;
        if (!labelsAnother)
            best = text;
    }
    return best;
}

/// Whether a short text reading `label` stands beside `control`: in its row
/// on either side, or just above or under it, with nothing between.
inline bool LabelBeside(const wxString& label, wxWindow* control, const Seen& seen)
{
    const wxRect c = control->GetScreenRect();
    const int line = control->GetCharHeight();
    for (wxStaticText* text : seen.texts)
    {
        if (!IsLabelText(text) || Tidy(text->GetLabelText()) != label)
            continue;
        const wxRect t = text->GetScreenRect();
        wxRect room;
        if (SameRow(t, c) && t.GetRight() <= c.x + 2 && c.x - t.GetRight() <= 12 * line)
            room = wxRect(wxPoint(t.GetRight() + 1, c.y), wxPoint(c.x - 1, c.GetBottom()));
        else if (SameRow(t, c) && t.x >= c.GetRight() - 2 && t.x - c.GetRight() <= 12 * line)
            room = wxRect(wxPoint(c.GetRight() + 1, c.y), wxPoint(t.x - 1, c.GetBottom()));
        else if (t.GetBottom() <= c.y + 2 && c.y - t.GetBottom() <= 2 * line && t.x < c.GetRight() && t.GetRight() > c.x)
            room = wxRect(wxPoint(c.x, t.GetBottom() + 1), wxPoint(c.GetRight(), c.y - 1));
        else if (t.y >= c.GetBottom() - 2 && t.y - c.GetBottom() <= 2 * line && t.x < c.GetRight() && t.GetRight() > c.x)
            room = wxRect(wxPoint(c.x, c.GetBottom() + 1), wxPoint(c.GetRight(), t.y - 1));
        else
            continue;
        if (!SomethingBetween(room, seen, control))
            return true;
    }
    return false;
}

/// The title of the frame around `control`, when the control is the only
/// field in it.
inline wxString FrameTitle(wxWindow* control, const Seen& seen)
{
    const wxRect c = control->GetScreenRect();
    for (wxStaticBox* frame : seen.frames)
    {
        const wxRect f = frame->GetScreenRect();
        if (!f.Contains(c))
            continue;
        for (wxWindow* other : seen.controls)
            if (other != control && HoldsValue(other) && f.Contains(other->GetScreenRect()))
                return wxString();
        return Tidy(frame->GetLabelText());
    }
    return wxString();
}

/// The caption under the picture button `control`.
inline wxStaticText* CaptionUnder(wxWindow* control, const Seen& seen)
{
    const wxRect c = control->GetScreenRect();
    for (wxStaticText* text : seen.texts)
    {
        const wxRect t = text->GetScreenRect();
        const int middle = t.x + t.width / 2;
        if (middle >= c.x && middle <= c.GetRight() && t.y >= c.GetBottom() - 2 &&
            t.y - c.GetBottom() <= control->GetCharHeight())
            return text;
    }
    return nullptr;
}

inline wxString KindOf(wxWindow* window)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
    const wxString kind = status == 0 && name ? wxString(name) : wxString(window->GetClassInfo()->GetClassName());
    std::free(name);
    return kind;
}

inline wxString Describe(wxWindow* control)
{
    wxString name;
    // The nearest window of the program's own that holds it.
    for (wxWindow* owner = control->GetParent(); owner && !owner->IsTopLevel(); owner = owner->GetParent())
        if (const wxString kind = KindOf(owner); kind.StartsWith("C"))
        {
            name << kind << ": ";
            break;
        }
    name << KindOf(control) << wxString::Format(" (id %d)", control->GetId());
    return name;
}
}  // namespace told_detail

/// The controls of the shown `window` that a screen reader tells by another
/// name than the label the window shows for them, one line each; empty when
/// each is told by its own.
inline std::vector<wxString> MisnamedControls(wxWindow* window)
{
    using namespace told_detail;
    std::vector<wxString> problems;
    Seen seen;
    Collect(window, seen);
    for (wxWindow* control : seen.controls)
        if (dynamic_cast<wxBitmapButton*>(control) && CaptionOf(control).empty())
            if (wxStaticText* caption = CaptionUnder(control, seen))
                seen.captions.insert(caption);
    for (wxWindow* control : seen.controls)
    {
        const wxString told = ToldName(control);
        wxString shown = CaptionOf(control);
        // A picture button: by the caption under it; a caption of signs
        // alone (">>") by a word.
        if (shown.empty() && dynamic_cast<wxBitmapButton*>(control))
        {
            if (wxStaticText* caption = CaptionUnder(control, seen))
                shown = Tidy(caption->GetLabelText());
        }
        else if (!shown.empty() && !std::any_of(shown.begin(), shown.end(), [](wxUniChar c) { return wxIsalnum(c); }))
            shown.clear();
        else if (shown.empty())
        {
            if (wxStaticText* label = TextOnLeft(control, seen))
                shown = Tidy(label->GetLabelText());
            else if (shown = FrameTitle(control, seen); shown.empty())
                if (wxStaticText* above = TextAbove(control, seen))
                    shown = Tidy(above->GetLabelText());
        }
        if (!shown.empty())
        {
            // A field may be told by more than its label (a box in a table by
            // its row's label and its column's).
            const bool holds = HoldsValue(control) ? told.Contains(shown) : told == shown;
            if (!holds)
                problems.push_back(wxString::Format("%s shows \"%s\" but is told \"%s\"", Describe(control), shown,
                                                    told));
        }
        else if (told.empty())
            problems.push_back(Describe(control) + " shows no label and is told by no name");
        else if (seen.allTexts.count(told) && !LabelBeside(told, control, seen))
            problems.push_back(wxString::Format("%s shows no label but is told \"%s\", a text elsewhere in the window",
                                                Describe(control), told));
    }
    // The tools of a tool bar: each by its caption without its key, or by its
    // tip where it has no caption.
    std::vector<wxToolBar*> bars;
    std::function<void(wxWindow*)> findBars = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren())
        {
            if (child->IsTopLevel() || !child->IsShownOnScreen())
                continue;
            if (auto* bar = dynamic_cast<wxToolBar*>(child))
                bars.push_back(bar);
            findBars(child);
        }
    };
    findBars(window);
    for (wxToolBar* bar : bars)
    {
        GtkToolbar* toolbar = nullptr;
        std::function<void(GtkWidget*)> find = [&](GtkWidget* widget) {
            if (toolbar)
                return;
            if (GTK_IS_TOOLBAR(widget))
                toolbar = GTK_TOOLBAR(widget);
            else if (GTK_IS_CONTAINER(widget))
            {
                GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
                for (GList* i = children; i; i = i->next)
                    find(GTK_WIDGET(i->data));
                g_list_free(children);
            }
        };
        find(bar->GetHandle());
        if (!toolbar)
        {
            problems.push_back(wxString::Format("tool bar %d: no GTK tool bar found", bar->GetId()));
            continue;
        }
        const int items = gtk_toolbar_get_n_items(toolbar);
        for (int i = 0; i < items && i < int(bar->GetToolsCount()); ++i)
        {
            const wxToolBarToolBase* tool = bar->GetToolByPos(i);
            if (!tool || !tool->IsButton())
                continue;
            GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
            GtkWidget* button = gtk_bin_get_child(GTK_BIN(item));
            wxString told = OwnName(button ? button : GTK_WIDGET(item), true);
            if (told.empty())
                told = OwnName(GTK_WIDGET(item), true);
            wxString shown = Tidy(wxControl::RemoveMnemonics(tool->GetLabel().BeforeFirst('\t')));
            if (shown.empty())
                shown = Tidy(tool->GetShortHelp().BeforeFirst('\t'));
            if (told != shown)
                problems.push_back(wxString::Format("tool %d shows \"%s\" but is told \"%s\"", tool->GetId(), shown,
                                                    told));
        }
    }
    return problems;
}
