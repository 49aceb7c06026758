/*
 * Lets the user search for ads by one chosen field and pick rows from the result. Search is the
 * entry: it may run a first lookup for a given ad number, then shows the dialog modally and
 * returns what OnOK or OnItemActivated left in m_results. Both lookups go through RunSearch, which
 * gets rows from m_runner, sorts them and refills the list. Line numbers of the list index the
 * rows held by CAdLookupListData directly, so FillList follows each sort. The sort direction lives
 * in LookupSortAscending, outside the dialog, and carries over from header clicks to later
 * searches.
 */
#include "src/Dialogs/CAdNumLookupDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/CommandIds.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/dialogmodels/DialogsState.h"
#include "src/lists/ui/CKvListCtrl.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
// The ids tie the controls made in CreateControls to the handlers in the event table.
enum
{
    ID_SEARCH = 1001,
    ID_OK = 1002,
    ID_CANCEL = 1003,
    ID_LIST = 1004,
    ID_CLEAR = 1005,
    ID_TEXT = 1006
};

/// The untranslated header of a shown (translated) one; empty when unknown.
wxString HeaderKey(const wxString& shown)
{
    // Sort knows columns by their untranslated header, while the list holds only the translated
    // one. Were two headers translated alike, the first in the table would win.
    for (const CAdLookupColumn& column : kAdLookupColumns)
        if (shown == wxGetTranslation(column.header))
            return column.header;
    return wxString();
}
}  // namespace

// Enter in the search box runs the same handler as the button; that event comes only because the
// box is made with wxTE_PROCESS_ENTER. The list's grid events are bound in CreateControls instead.
wxBEGIN_EVENT_TABLE(CAdNumLookupDlg, wxDialog)
    EVT_BUTTON(ID_SEARCH, CAdNumLookupDlg::OnSearch)
    EVT_TEXT_ENTER(ID_TEXT, CAdNumLookupDlg::OnSearch)
    EVT_BUTTON(ID_OK, CAdNumLookupDlg::OnOK)
    EVT_BUTTON(ID_CANCEL, CAdNumLookupDlg::OnCancel)
    EVT_BUTTON(ID_CLEAR, CAdNumLookupDlg::OnClear)
    EVT_MENU(KV_ID_COLUMN_MOVED, CAdNumLookupDlg::OnColumnMoved)
wxEND_EVENT_TABLE()

CAdNumLookupDlg::CAdNumLookupDlg(wxWindow* parent, bool oracle, bool multiple, long style)
    : wxDialog(parent, wxID_ANY, _("Ad Number Lookup"), wxDefaultPosition, wxDefaultSize, style),
      m_oracle(oracle),
      m_runner(RunLookupStatements)
{
    // Must come first: m_list is null until the controls exist.
    CreateControls();
    if (!multiple)
        m_list->SelectOneRowAtMost();
    CentreOnParent();
}

void CAdNumLookupDlg::CreateControls()
{
    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString fields;
    for (const char* field : kLookupSearchFields)
        fields.Add(wxGetTranslation(field));
    // The choices stand in the order of kLookupSearchFields, because OnSearch uses the selected
    // position as an index into that table.
    m_field = new wxComboBox(this, wxID_ANY, fields[0], wxDefaultPosition, wxDefaultSize, fields, wxCB_READONLY);
    m_field->SetSelection(0);
    searchRow->Add(LabelFor(m_field, _("Search")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    searchRow->Add(m_field, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_text = new wxTextCtrl(this, ID_TEXT, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_PROCESS_ENTER);
    NameControl(m_text, _("Search For"));
    searchRow->Add(m_text, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_searchButton = new wxBitmapButton(this, ID_SEARCH, LoadProgramBitmap("go.gif", 16));
    NameControl(m_searchButton, _("Find"));
    searchRow->Add(m_searchButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_clear = new wxButton(this, ID_CLEAR, _("Clear"));
    searchRow->Add(m_clear, 0, wxALIGN_CENTER_VERTICAL);
    // Wider than the columns' stated widths: this toolkit's headers and ad
    // numbers need more than those, and take it from the room left free.
    m_list = new CKvListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(800, 350), std::make_unique<CAdLookupListData>());
    m_list->EnableGridLines(true);
    m_list->UseFreeRoomForCutTexts();
    m_ok = new wxButton(this, ID_OK, _("&OK"));
    m_cancel = new wxButton(this, ID_CANCEL, _("&Cancel"));
    // Escape and the close box are this Cancel, as in any dialog.
    SetEscapeId(ID_CANCEL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_ok, 0, wxRIGHT, 8);
    buttons->Add(m_cancel);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(searchRow, 0, wxEXPAND | wxALL, 10);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(top);
    FitToSizer(this, wxSize(640, 480));
    // The columns go into the list's data, so the list must have been made by now.
    SetupColumns();

    // A double-click and Enter are bound apart because OnItemActivated treats several selected
    // rows differently for each.
    m_list->Bind(wxEVT_GRID_COL_SORT, &CAdNumLookupDlg::OnHeaderClick, this);
    m_list->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CAdNumLookupDlg::OnCellDoubleClick, this);
    // Enter on a row (a dialog's Enter goes to its focused list's rows).
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnItemActivated(true); });
}

void CAdNumLookupDlg::SetupColumns()
{
    CKvListData& data = m_list->Data();
    // Inserting at the current count appends, so the columns keep the table's order.
    for (const CAdLookupColumn& column : kAdLookupColumns)
        data.InsertColumn(data.GetColumnCount(), wxGetTranslation(column.header), KvAlign::Left, column.width);
}

CAdLookupListData& CAdNumLookupDlg::Data()
{
    // The cast holds because CreateControls gives the list a CAdLookupListData; a list made with
    // another data class would break it.
    return static_cast<CAdLookupListData&>(m_list->Data());
}

void CAdNumLookupDlg::RunSearch(const CAdLookupStatements& statements)
{
    Data().SetRows(m_runner(statements));
    // A new result starts in ad number order, in the direction last chosen by a header click. The
    // arrows are cleared, so the next click on any header sorts ascending.
    Data().Sort("Ad Number", LookupSortAscending);
    m_list->Data().ClearSortImages();
    FillList();
    // With rows found, the keyboard moves to the list so one can be picked at once; with none, the
    // focus stays where it was.
    if (Data().RowCount() > 0)
        m_list->SetFocus();
}

void CAdNumLookupDlg::OnSearch(wxCommandEvent&)
{
    wxBusyCursor busy;
    const int field = m_field->GetSelection();
    const wxString text = m_text->GetValue();
    // An empty search text runs nothing and leaves the rows of the last search in the list.
    if (text.empty())
        return;
    // GetSelection gives -1 when nothing is selected; the first field is used then.
    RunSearch(BuildLookupSearch(kLookupSearchFields[field < 0 ? 0 : field], text,
                                CAdLookupSettings::Current(m_oracle)));
}

int CAdNumLookupDlg::Search(std::vector<CAdNumLookupItem>& items)
{
    if (items.empty() || items.front().adNumber.empty())
        m_text->SetFocus();
    else
    {
        // The block ends before ShowModal, so the busy cursor covers the lookup only and not the
        // user's time in the dialog.
        wxBusyCursor busy;
        RunSearch(BuildLookupEntry(items.front().adNumber, CAdLookupSettings::Current(m_oracle)));
        // Kept as the result for now, so that a cancelled dialog hands these items back unchanged.
        m_results = items;
    }
    const int result = ShowModal();
    items = m_results;
    return result;
}

void CAdNumLookupDlg::FillList()
{
    Data().Fill();
}

void CAdNumLookupDlg::OnOK(wxCommandEvent&)
{
    // OK without a selected row ends like Cancel, with -1 and m_results untouched. Otherwise the
    // chosen rows replace the items Search put there.
    const std::vector<int> selected = m_list->GetSelectedItems();
    if (selected.empty())
    {
        EndModal(-1);
        return;
    }
    m_results.clear();
    for (int row : selected)
        m_results.push_back(CAdNumLookupItem::FromRow(Data().RowAt(row)));
    EndModal(wxID_OK);
}

void CAdNumLookupDlg::OnCancel(wxCommandEvent&)
{
    // Callers get -1 here, not wxID_CANCEL; only wxID_OK means that rows were chosen.
    EndModal(-1);
}

void CAdNumLookupDlg::OnClear(wxCommandEvent&)
{
    m_text->Clear();
    m_list->Data().DeleteAllItems();
}

void CAdNumLookupDlg::OnItemActivated(bool enterKey)
{
    const std::vector<int> selected = m_list->GetSelectedItems();
    // Enter on several selected rows takes them all, as OK does, whereas a double-click takes one.
    // With three rows selected, Enter returns three items and a double-click returns the first of
    // the selection.
    if (selected.size() > 1 && enterKey)
    {
        // OnOK does not read its event, so an empty one will do.
        wxCommandEvent ok;
        OnOK(ok);
        return;
    }
    if (selected.empty())
    {
        EndModal(-1);
        return;
    }
    m_results = {CAdNumLookupItem::FromRow(Data().RowAt(selected.front()))};
    EndModal(wxID_OK);
}

void CAdNumLookupDlg::OnColumnClick(int col)
{
    CKvListData& data = m_list->Data();
    if (data.GetItemCount() == 0 || col < 0 || col >= data.GetColumnCount())
        return;
    // A copy, taken before the arrows are cleared: the old arrow decides the new direction below.
    const CKvListColumnInfo column = data.GetColumn(col);
    data.ClearSortImages();
    // The ascending arrow on the clicked column turns the order round.
    const bool ascending = column.arrow != KvSortArrow::Up;
    // The first click on a column sorts ascending, the second descending, the third ascending
    // again. Clicking another column starts with ascending, since that one has no arrow.
    data.SetColumnArrow(col, ascending ? KvSortArrow::Up : KvSortArrow::Down);
    LookupSortAscending = ascending;
    // The column is found by its header and not by `col`, which changes when the user moves
    // columns.
    Data().Sort(HeaderKey(column.header), ascending);
    FillList();
}

void CAdNumLookupDlg::MoveColumn(int from, int to)
{
    // -1 stands for no column; a column dropped on its own place needs no work either.
    if (from == -1 || to == -1 || from == to)
        return;
    wxBusyCursor busy;
    MoveListColumn(*m_list, from, to);
    FillList();
}

void CAdNumLookupDlg::OnHeaderClick(wxGridEvent& event)
{
    OnColumnClick(event.GetCol());
}

void CAdNumLookupDlg::OnCellDoubleClick(wxGridEvent&)
{
    OnItemActivated(false);
}

void CAdNumLookupDlg::OnColumnMoved(wxCommandEvent& event)
{
    // The event carries the old position in its int and the new one in its extra long.
    MoveColumn(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}
