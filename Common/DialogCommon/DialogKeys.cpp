#include "Common/DialogCommon/DialogKeys.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace
{
/// The enabled, shown button of `dialog` with this id, or null.
wxButton* Usable(wxDialog* dialog, int id)
{
    if (id == wxID_ANY || id == wxID_NONE)
        return nullptr;
    auto* button = wxDynamicCast(dialog->FindWindow(id), wxButton);
    return button && button->IsShown() && button->IsEnabled() ? button : nullptr;
}

/// Whether the focused control does something with Enter of its own.
bool TakesEnter(wxWindow* focus)
{
    if (!focus)
        return false;
    if (wxDynamicCast(focus, wxButton))
        return true;
    if (auto* text = wxDynamicCast(focus, wxTextCtrl))
        return text->IsMultiLine() || text->HasFlag(wxTE_PROCESS_ENTER);
    // A list box's double click and Enter are its own command.
    return wxDynamicCast(focus, wxListBox) != nullptr;
}

/// The row of a list that Enter activates: the focused one (on a grid, the
/// cursor's when it is selected), else the first selected one; -1 for none.
long RowOf(const wxListCtrl& list)
{
    const long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    return row >= 0 ? row : list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

long RowOf(const wxGrid& grid)
{
    const int cursor = grid.GetGridCursorRow();
    const int col = std::max(0, grid.GetGridCursorCol());
    if (cursor >= 0 && cursor < grid.GetNumberRows() && grid.IsInSelection(cursor, col))
        return cursor;
    const wxArrayInt rows = grid.GetSelectedRows();
    return rows.empty() ? -1 : *std::min_element(rows.begin(), rows.end());
}

/// Enter on a list control's row is that row's activation, as a double
/// click is: answers whether the dialog took it (a picker's choice, a
/// contact shown). A list whose rows nothing activates leaves Enter to the
/// default button. The program's lists on a grid are activated with the
/// list control's event too: Enter closed their dialogs through the default
/// button.
bool ActivateRow(wxWindow* focus)
{
    // The rows are a window inside the list.
    wxWindow* control = nullptr;
    long row = -1;
    for (wxWindow* window : {focus, focus ? focus->GetParent() : nullptr})
    {
        if (auto* list = wxDynamicCast(window, wxListCtrl))
            row = RowOf(*list);
        else if (auto* grid = wxDynamicCast(window, wxGrid))
            row = RowOf(*grid);
        else
            continue;
        control = window;
        break;
    }
    if (!control || row < 0)
        return false;
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, control->GetId());
    activated.SetEventObject(control);
    activated.SetIndex(row);
    activated.m_item.SetId(row);
    return control->GetEventHandler()->ProcessEvent(activated);
}

/// The button Escape and the close box stand for in `dialog` (its escape
/// id's, else Cancel, else, with no escape id set, the affirmative one), or
/// null where it has none.
wxButton* CancelButton(wxDialog* dialog)
{
    const int escape = dialog->GetEscapeId();
    if (escape == wxID_NONE)
        return nullptr;
    std::vector<int> ids;
    if (escape == wxID_ANY)
        ids = {wxID_CANCEL, dialog->GetAffirmativeId()};
    else
        ids = {escape};
    for (const int id : ids)
        if (id != wxID_ANY && id != wxID_NONE)
            if (auto* button = wxDynamicCast(dialog->FindWindow(id), wxButton))
                return button;
    return nullptr;
}

/// Whether `dialog`'s Cancel is there but cannot be pressed now (disabled
/// or hidden): Escape and the close box then do nothing, as it would.
bool CancelIsOff(wxDialog* dialog)
{
    wxButton* cancel = CancelButton(dialog);
    return cancel && !(cancel->IsShown() && cancel->IsEnabled());
}

void Click(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
}  // namespace

bool HandleDialogKey(wxKeyEvent& event)
{
    if (event.HasAnyModifiers())
        return false;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    auto* dialog = window ? wxDynamicCast(wxGetTopLevelParent(window), wxDialog) : nullptr;
    if (!dialog || !dialog->IsShown() || !dialog->IsEnabled())
        return false;
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE)
    {
        const int escape = dialog->GetEscapeId();
        if (escape == wxID_NONE)
            return false;
        // A Cancel that cannot be pressed now is not pressed by Escape, nor
        // stood in for by closing the dialog.
        if (CancelIsOff(dialog))
            return true;
        // The toolkit presses it.
        if (CancelButton(dialog))
            return false;
        dialog->Close();
        return true;
    }
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
        return false;
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && wxGetTopLevelParent(focus) != dialog)
        focus = nullptr;
    if (TakesEnter(focus))
        return false;
    if (ActivateRow(focus))
        return true;
    wxButton* button = wxDynamicCast(dialog->GetDefaultItem(), wxButton);
    if (!button || !button->IsShown() || !button->IsEnabled())
        button = Usable(dialog, dialog->GetAffirmativeId());
    if (!button)
        return false;
    Click(button);
    return true;
}

bool HoldDialogClose(wxCloseEvent& event)
{
    auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog);
    if (!dialog || !event.CanVeto() || !CancelIsOff(dialog))
        return false;
    event.Veto();
    return true;
}
