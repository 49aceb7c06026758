#include "src/lists/ui/DetailListColumns.h"
#include "Common/DialogCommon/ControlNames.h"

#include "src/lists/ui/CKvListCtrl.h"

#include <wx/event.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <memory>

void OnMoveColumnCommand(wxCommandEvent& event, IDetailColumnMover& pane)
{
    pane.MoveColumn(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}

void BindHeaderClicks(CKvListCtrl& list, std::function<void(int col)> onClick, std::function<void()> onPress)
{
    auto pressedAt = std::make_shared<wxPoint>(-100, -100);
    wxWindow* header = list.GetGridColLabelWindow();
    header->Bind(wxEVT_LEFT_DOWN, [pressedAt, onPress](wxMouseEvent& event) {
        *pressedAt = event.GetPosition();
        if (onPress)
            onPress();
        event.Skip();
    });
    header->Bind(wxEVT_LEFT_UP, [&list, pressedAt, onClick](wxMouseEvent& event) {
        event.Skip();
        const wxPoint moved = event.GetPosition() - *pressedAt;
        if (std::abs(moved.x) > 3 || std::abs(moved.y) > 3)
            return;
        const int x = list.CalcUnscrolledPosition(event.GetPosition()).x;
        const int col = list.XToCol(x);
        // Near a column's edge the press was a width drag, not a click.
        if (col < 0 || x - list.ColumnLeft(col) < 4 || list.ColumnRight(col) - x < 4)
            return;
        // After the grid has finished with the release.
        list.CallAfter([onClick, col] { onClick(col); });
    });
}

wxStaticText* MakeNotReadNote(wxWindow* parent)
{
    auto* note = new CPlainText(parent, wxID_ANY, wxString());
    note->SetFont(note->GetFont().Bold());
    note->Hide();
    return note;
}

void ShowNotReadNote(wxStaticText* note, const wxString& text)
{
    if (!note || (note->GetLabel() == text && note->IsShown() == !text.empty()))
        return;
    note->SetLabel(text);
    note->Show(!text.empty());
    if (wxWindow* page = note->GetParent())
        page->Layout();
}
