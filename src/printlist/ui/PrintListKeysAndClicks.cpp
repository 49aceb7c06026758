// The print list's keys, clicks and double clicks, and its joint ads
// opened and closed from the rows.
#include "src/printlist/ui/CPrintAdView.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/StatusTextGuard.h"
#include "Common/Db/CHistoryRow.h"
#include "src/Dialogs/CCommentDetailDlg.h"
#include "src/dblayer/NamedSelects.h"
#include "src/dialogmodels/CommentMarks.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/CommentDoubleClick.h"
#include "src/printlist/PrintListData.h"
#include "src/printlist/PrintListRules.h"
#include "src/lists/ui/CKvListCellRenderer.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace
{
// The status bar field of the list's progress texts.
constexpr int kProgressField = 3;
}  // namespace

// ---- Joint ads ------------------------------------------------------------------

void CPrintAdView::ExpandJointAds(int row)
{
    if (!m_controller.IsInside(row))
        return;
    CStatusTextGuard status(_("Expanding Joint Ads "), kProgressField);
    wxBusyCursor busy;
    m_data->ClearOverrides();
    const wxString parentKey = m_controller.AdKeyOf(row);
    const CPrintAdController::JointToggle change = m_controller.ToggleJointRows(row);
    if (change.removed > 0)
    {
        for (int k = 0; k < change.removed; ++k)
            Data().DeleteItem(row + 1);
        FillRow(row, false);
        if (parentKey == m_currentAdKey)
            SelectOnly(row);
        return;
    }
    if (change.inserted == 0)
        return;
    Data().InsertItems(row + 1, change.inserted);
    FillRow(row, false);
    FitFittedColumnsTo(row + 1, change.inserted);
    for (int k = 1; k <= change.inserted; ++k)
        if (!m_currentAdKey.empty() && m_controller.AdKeyOf(row + k) == m_currentAdKey)
            SelectOnly(row + k);
}

void CPrintAdView::OnListLeftDown(wxGridEvent& event)
{
    if (IsSearchRunning())
        return;
    const int row = event.GetRow();
    const int adCol = FindColumnByHeader(_("Ad Number"));
    if (row < 0 || !m_controller.IsInside(row) || adCol < 0)
    {
        event.Skip();
        return;
    }
    const int x = CalcUnscrolledPosition(event.GetPosition()).x;
    const wxString cell = AdNumberCellText(m_controller.GetRow(row));
    // The marker sits behind the blanks the cell starts with: where it is
    // drawn depends on the font.
    wxClientDC dc(GetGridWindow());
    dc.SetFont(GetDefaultCellFont());
    const ExpanderSpan span =
        ExpanderSpanOf(CKvListCellRenderer::TextInset(), GetColSize(adCol),
                       [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
    if (!IsOnExpander(x, GetColLeft(adCol), cell, span))
    {
        event.Skip();
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    const int first = selected.empty() ? -1 : selected.front();
    bool childSelected = false;
    if (first >= 0 && m_controller.GetRow(row).m_nJointRowsShown > 0 && m_controller.IsInside(first))
        childSelected = IsJointChildOf(m_controller.GetRow(first).m_strJointAdNumber, m_controller.GetRow(row).m_strAdNumber);
    ExpandJointAds(row);
    if (childSelected || first == row)
        SelectOnly(row);
}

// ---- Keys ------------------------------------------------------------------------

wxString CPrintAdView::SelectedAdNumbersText() const
{
    wxString text;
    for (const wxString& number : CollectSelectedAdNumbers())
    {
        if (!text.empty())
            text += "\n";
        text += number;
    }
    return text;
}

void CPrintAdView::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    std::vector<int> selected = GetSelectedItems();
    if (event.AltDown() && (key == 'C' || key == 'c') && selected.size() > 1 && !HaveSameProdGroup(Selection()))
        return;
    m_ctrlDown = event.ControlDown();
    if (event.ControlDown() && (key == 'C' || key == 'c'))
    {
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(SelectedAdNumbersText()));
            wxTheClipboard->Close();
        }
        return;
    }
    const bool jointKey = key == '+' || key == '-' || key == '=' || key == WXK_LEFT || key == WXK_RIGHT ||
                          key == WXK_NUMPAD_ADD || key == WXK_NUMPAD_SUBTRACT;
    if (jointKey && selected.size() == 1 && m_controller.IsInside(selected.front()))
    {
        const int row = selected.front();
        const CPrintAdSearch& r = m_controller.GetRow(row);
        if (HasExpander(AdNumberCellText(r)))
        {
            int scrollX = 0, scrollY = 0;
            GetViewStart(&scrollX, &scrollY);
            const JointKey action = DecideJointKey(key, event.ShiftDown(), r.m_nJointRowsShown > 0, scrollX);
            if (action != JointKey::None)
            {
                ExpandJointAds(row);
                SelectOnly(row);
                return;
            }
        }
    }
    if (key == WXK_LEFT || key == WXK_RIGHT)
    {
        int x = 0, y = 0;
        GetViewStart(&x, &y);
        int unitX = 1, unitY = 1;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        Scroll(std::max(0, x + (key == WXK_RIGHT ? 1 : -1) * std::max(1, 5 / std::max(1, unitX))), -1);
        return;
    }
    if (const int row = RowKeyMovesTo(key, event.GetModifiers(), RowKeysActOn()); row >= 0)
    {
        SelectOnly(row);
        return;
    }
    if (key == WXK_UP || key == WXK_DOWN)
    {
        // Several rows selected: the list scrolls.
        int x = 0, y = 0;
        GetViewStart(&x, &y);
        int unitX = 1, unitY = 1;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        Scroll(-1, std::max(0, y + (key == WXK_UP ? -1 : 1) * std::max(1, 50 / std::max(1, unitY))));
        return;
    }
    // The grid underneath would act on these; the list ignores them. (Tab
    // never comes here: it leaves the list for the next control.)
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE || key == WXK_SPACE)
        return;
    // The grid would take Ctrl-A as its own select-all; it is the main
    // window's "Select All Ads".
    if (event.ControlDown() && !event.AltDown() && (key == 'A' || key == 'a'))
    {
        ForwardToMainWindow(KV_ID_SELECT_ALL_ADS);
        return;
    }
    // Every other key goes on: the main window's accelerators (F5, Alt-X,
    // ...) see only what the list passes on.
    event.Skip();
}

int CPrintAdView::RowKeyMovesTo(int keyCode, int, int from) const
{
    const int last = Data().GetItemCount() - 1;
    if (last < 0)
        return -1;
    switch (keyCode)
    {
    case WXK_UP:
    case WXK_DOWN:
        return GetSelectedItems().size() == 1 && from >= 0 ? std::clamp(from + (keyCode == WXK_UP ? -1 : 1), 0, last)
                                                          : -1;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    {
        // The top or the bottom row on screen.
        const wxSize window = GetGridWindow()->GetClientSize();
        const int top = YToRow(CalcUnscrolledPosition(wxPoint(0, 0)).y);
        const int bottom = YToRow(CalcUnscrolledPosition(wxPoint(0, window.y - 1)).y);
        return keyCode == WXK_PAGEUP ? std::max(0, top) : (bottom < 0 ? last : bottom);
    }
    case WXK_HOME:
        return 0;
    case WXK_END:
        return last;
    default:
        // The keypad's keys move as the list control's own.
        return CKvListCtrl::RowKeyMovesTo(keyCode, 0, from);
    }
}

// ---- Comments and assignment -----------------------------------------------------

void CPrintAdView::RerunKeepingPositions(const std::vector<int>& selectedRows)
{
    RefetchKeepingExpansion(ExpandedParentKeys());
    SelectRowsLoadingOnce(selectedRows);
}

void CPrintAdView::OnMouseDoubleClick(wxGridEvent& event)
{
    const int x = event.GetPosition().x;
    const int scrollX = CalcUnscrolledPosition(event.GetPosition()).x - x;
    std::vector<int> widths;
    std::vector<wxString> headers;
    for (int col = 0; col < Data().GetColumnCount(); ++col)
    {
        widths.push_back(GetColumnWidth(col));
        headers.push_back(Data().GetColumn(col).header);
    }
    const int row = m_controller.IsInside(event.GetRow()) ? event.GetRow() : -1;
    const CommentClick click = DecideCommentClick(IsSearchRunning(), row, x, scrollX, widths, headers, _("Comments"),
                                                  [&](int col) { return Data().GetCell(row, col).image; });
    if (click == CommentClick::Ignore)
        return;
    if (click == CommentClick::ShowComment)
    {
        std::vector<CHistoryRow> entries;
        const wxString commentsSql = CommentHistorySql(
            m_controller.IsPreprint(row), m_controller.GetColumnText(row, PrintAdField::AdId), IsOracleDialect);
        FetchHistoryPane(commentsSql, entries);
        if (entries.empty())
            return;
        CCommentDetailDlg dialog(this);
        dialog.ShowComments(entries.front(), m_controller.AdReferenceOf(row),
                            NewestCommentCopy(commentsSql, entries.front()));
        if (dialog.MarkedAsRead() && m_controller.IsInside(row))
        {
            m_controller.GetRow(row).m_nHistoryId = 0;
            FillRow(row, false);
        }
    }
    event.Skip();
}
