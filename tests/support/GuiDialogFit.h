#pragma once
// Whether a shown window gives every control room: each control at least its
// best size, inside its parent, and not over a sibling; a dialog not smaller
// than what its sizer needs. GUI tests only.
#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

/// The hidden children of the window that `window` scrolls, if it scrolls:
/// at every scroll step the toolkit moves each child of that window itself,
/// a hidden one too, and GTK prints a critical warning for each hidden one.
inline std::vector<wxWindow*> HiddenChildrenOfScrolledWindow(wxWindow* window)
{
    std::vector<wxWindow*> hidden;
    auto* scroller = dynamic_cast<wxScrollHelperBase*>(window);
    wxWindow* target = scroller ? scroller->GetTargetWindow() : nullptr;
    if (target)
        for (wxWindow* child : target->GetChildren())
            if (!child->IsShown() && !child->IsTopLevel())
                hidden.push_back(child);
    return hidden;
}

/// The columns of a shown list whose header or a cell is wider than the
/// column while the list leaves room free at its right (or at all, unless
/// `whileRoomIsFree`), one line each. `margins`: what a cell and a header
/// take beside their text.
inline std::vector<wxString> CutListTexts(wxGrid& list, const wxString& name, int cellMargins = 5,
                                          int headerMargins = 12, bool whileRoomIsFree = true)
{
    std::vector<wxString> problems;
    int used = 0;
    for (int col = 0; col < list.GetNumberCols(); ++col)
        used += list.GetColSize(col);
    const int free = list.GetGridWindow()->GetClientSize().x - used;
    if (whileRoomIsFree && free <= 2)
        return problems;
    wxClientDC dc(list.GetGridWindow());
    for (int col = 0; col < list.GetNumberCols(); ++col)
    {
        dc.SetFont(list.GetLabelFont());
        wxString widest = list.GetColLabelValue(col);
        int need = dc.GetTextExtent(widest).x + headerMargins;
        dc.SetFont(list.GetDefaultCellFont());
        for (int row = 0; row < list.GetNumberRows(); ++row)
        {
            const wxString text = list.GetCellValue(row, col);
            if (dc.GetTextExtent(text).x + cellMargins > need)
            {
                need = dc.GetTextExtent(text).x + cellMargins;
                widest = text;
            }
        }
        if (list.GetColSize(col) < need)
            problems.push_back(wxString::Format("%s: column %d (\"%s\") is %d wide, \"%s\" needs %d, %d left free",
                                                name, col, list.GetColLabelValue(col), list.GetColSize(col), widest,
                                                need, free));
    }
    return problems;
}

namespace dialog_fit_detail
{
// What a control needs to show itself whole, or an empty size when any size
// will do. Buttons need their label (GTK's best size adds a standard minimum
// width), text entries their height (their best width is only a default).
inline wxSize Needed(wxWindow* window)
{
    if (auto* bitmap = dynamic_cast<wxBitmapButton*>(window))
        return bitmap->GetBitmap().IsOk() ? bitmap->GetBitmap().GetSize() + wxSize(4, 4) : wxSize();
    // A text button needs its text and a margin on each side, also one made
    // to fit exactly (whose best width leaves its text touching the frame).
    if (auto* button = dynamic_cast<wxButton*>(window))
        return wxSize(button->GetTextExtent(wxStripMenuCodes(button->GetLabel())).x + 12, button->GetBestSize().y);
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        return text->IsMultiLine() ? wxSize(24, 24) : wxSize(24, text->GetBestSize().y);
    // GTK's best width of a drop-down list keeps a few pixels to spare
    // beyond its longest entry and its arrow.
    if (dynamic_cast<wxChoice*>(window) || dynamic_cast<wxComboBox*>(window))
        return window->GetBestSize() - wxSize(10, 0);
    if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxCheckBox*>(window) ||
        dynamic_cast<wxRadioButton*>(window) || dynamic_cast<wxSpinCtrl*>(window))
        return window->GetBestSize();
    return wxSize();
}

// Frames drawn around or between others.
inline bool IsDecoration(wxWindow* window)
{
    return dynamic_cast<wxStaticBox*>(window) || dynamic_cast<wxStaticLine*>(window);
}

inline wxString Name(wxWindow* window)
{
    wxString name = window->GetClassInfo()->GetClassName();
    const wxString label = window->GetLabel();
    if (!label.empty())
        name << " \"" << label.Left(30) << "\"";
    return name;
}

inline void Check(wxWindow* parent, std::vector<wxString>& problems)
{
    const wxSize room = parent->GetClientSize();
    // A scrolled window shows part of its children by design; a notebook
    // places its pages itself, below its tabs.
    const bool scrolled = dynamic_cast<wxScrolledWindow*>(parent) != nullptr ||
                          dynamic_cast<wxBookCtrlBase*>(parent) != nullptr;
    for (wxWindow* child : HiddenChildrenOfScrolledWindow(parent))
        problems.push_back(Name(child) + " is hidden in " + Name(parent) +
                           ", which scrolls: GTK complains of it at every scroll step");
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            shown.push_back(child);
    // What a scrolled window holds can all be scrolled into view.
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent))
        for (wxWindow* child : shown)
        {
            const wxRect rect(scrolled->CalcUnscrolledPosition(child->GetPosition()), child->GetSize());
            if (!wxRect(scrolled->GetVirtualSize()).Contains(rect))
                problems.push_back(wxString::Format("%s at %d,%d %dx%d lies outside what %s scrolls to (%dx%d)",
                                                    Name(child), rect.x, rect.y, rect.width, rect.height,
                                                    Name(parent), scrolled->GetVirtualSize().x,
                                                    scrolled->GetVirtualSize().y));
        }
    // A frame's status bar and tool bar lie beside its client area, not in it.
    auto* frame = dynamic_cast<wxFrame*>(parent);
    for (wxWindow* child : shown)
    {
        if (frame && (child == frame->GetStatusBar() || child == frame->GetToolBar()))
            continue;
        const wxRect rect = child->GetRect();
        const wxSize needed = Needed(child);
        // A label may be given less width on purpose when it ellipsizes.
        const bool ellipsized = dynamic_cast<wxStaticText*>(child) && child->HasFlag(wxST_ELLIPSIZE_END);
        if ((!ellipsized && rect.width + 2 < needed.x) || rect.height + 2 < needed.y)
            problems.push_back(wxString::Format("%s is %dx%d, needs %dx%d", Name(child), rect.width, rect.height,
                                                needed.x, needed.y));
        if (!scrolled && (rect.x < -1 || rect.y < -1 || rect.GetRight() > room.x || rect.GetBottom() > room.y))
            problems.push_back(wxString::Format("%s at %d,%d %dx%d lies outside %s (%dx%d)", Name(child), rect.x,
                                                rect.y, rect.width, rect.height, Name(parent), room.x, room.y));
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
        {
            if (IsDecoration(shown[i]) || IsDecoration(shown[j]))
                continue;
            wxRect overlap = shown[i]->GetRect().Intersect(shown[j]->GetRect());
            if (overlap.width > 2 && overlap.height > 2)
                problems.push_back(Name(shown[i]) + " overlaps " + Name(shown[j]));
        }
    for (wxWindow* child : shown)
    {
        // A list as the dialog opens it shows its headers and rows whole, at
        // its built-in widths or wider.
        if (auto* list = dynamic_cast<wxGrid*>(child))
            for (const wxString& cut : CutListTexts(*list, Name(list), 5, 12, false))
                problems.push_back(cut);
        Check(child, problems);
    }
}
}  // namespace dialog_fit_detail

/// What does not fit in `window` and its children, one line each; empty when all fits.
inline std::vector<wxString> DialogFitProblems(wxWindow* window)
{
    std::vector<wxString> problems;
    if (window->GetSizer())
    {
        // A frame's scrolled window (a print preview's page, made at the
        // page's size) shows part of what it holds by design: it needs no room.
        std::vector<std::pair<wxWindow*, wxSize>> relaxed;
        if (dynamic_cast<wxFrame*>(window))
            for (wxWindow* child : window->GetChildren())
                if (dynamic_cast<wxScrollHelperBase*>(child))
                {
                    relaxed.emplace_back(child, child->GetMinSize());
                    child->SetMinSize(wxSize(1, 1));
                }
        const wxSize needed = window->GetSizer()->GetMinSize();
        for (const auto& [child, least] : relaxed)
            child->SetMinSize(least);
        const wxSize client = window->GetClientSize();
        if (client.x + 2 < needed.x || client.y + 2 < needed.y)
            problems.push_back(wxString::Format("%s is %dx%d inside, its sizer needs %dx%d",
                                                dialog_fit_detail::Name(window), client.x, client.y, needed.x,
                                                needed.y));
    }
    // The window manager's title bar shows the title beside its buttons.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
    {
        const int title = top->GetTextExtent(top->GetTitle()).x + 100;
        if (top->GetSize().x < title)
            problems.push_back(wxString::Format("%s is %d wide, its title needs %d", dialog_fit_detail::Name(window),
                                                top->GetSize().x, title));
    }
    dialog_fit_detail::Check(window, problems);
    return problems;
}

