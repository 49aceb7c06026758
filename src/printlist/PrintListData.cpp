/*
 * Turns the controller's rows into what the print list draws, and holds the decisions about its
 * headers, its keys and the markers that open joint ads. Painting enters through GetCell, which
 * takes a cell set by OverrideCell or else asks PrintCell, and then lays the colours over it.
 * PrintCell works on column ids, while the control asks by position; m_columnIds leads from one to
 * the other. While m_rowsBusy is set, cells, row keys and row names come back empty and the
 * controller's rows are not read.
 */
#include "src/printlist/PrintListData.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/CPrintAdSearch.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "platform/WallTime.h"

#include <wx/intl.h>
#include <algorithm>
#include <set>

namespace
{
const wxString kIndent = "    ";
const wxString kChildIndent = "        ";
// The marker texts serve both to build the Ad Number cell and to find the marker in it again.
// ExpanderSpanOf measures "[+]" for both states, so the two should stay alike in shape.
const wxString kExpand = "[+] ";
const wxString kCollapse = "[-] ";

wxString DateText(const wxDateTime& date, const char* format)
{
    return WallTime::Format(date, format);
}

// The empty answer for a missing table or an unknown id matters to AdDescriptor, which puts "0" in
// place of a colour without a name.
wxString Name(const ACorvexTable* table, int32_t id)
{
    const wxString* name = table ? table->GetName(id) : nullptr;
    return name ? *name : wxString();
}
}

PrintListSettings PrintListSettings::FromPrefs()
{
    PrintListSettings s;
    s.dbVersion = CorvexDbVersion;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    // Without preferences only the database version is filled in, and the other settings keep
    // their defaults.
    if (!prefs)
        return s;
    // Only the exact text "0" hides the value, so an empty preference counts as shown. The next
    // two settings follow the same rule.
    s.showBleed = prefs->Text(CReadPrefs::PrefsAppShowBleed) != "0";
    s.showSalesTeam = prefs->Text(CReadPrefs::PrefsAppShowSalesTeam) != "0";
    s.showOrderTaker = prefs->Text(CReadPrefs::PrefsAppShowOrderTaker) != "0";
    s.colours = CurrentRowColourSettings();
    return s;
}

std::vector<int> ListColumnIds(const std::vector<CListColumn>& set)
{
    // Hidden columns take no position: with ids 4, 5 and 9 where 5 is hidden, the result is {4, 9}
    // and position 1 stands for id 9.
    std::vector<int> ids;
    for (const CListColumn& column : set)
        if (column.m_shown)
            ids.push_back(column.m_columnId);
    return ids;
}

wxString AdNumberCellText(const CPrintAdSearch& row)
{
    wxString text = kIndent;
    // One marker: what a click on it would do next.
    if (row.m_nJointRowsShown > 0)
        text += kCollapse;
    else if (row.m_bHasJointAds)
        text += kExpand;
    // A child without joint ads of its own starts after twelve blanks, four of the common indent
    // and eight more. The marker, if there is one, comes before the child indent, so it sits at
    // the same place in each row.
    if (row.m_bJointChild)
        text += kChildIndent;
    return text + row.m_strAdNumber;
}

bool HasExpander(const wxString& adNumberCell)
{
    return adNumberCell.Contains(kExpand) || adNumberCell.Contains(kCollapse);
}

ExpanderSpan ExpanderSpanOf(int textInset, int columnWidth, const std::function<int(const wxString&)>& textWidth)
{
    // Pixels from the column's left edge. With an inset of 6, an indent 12 wide and 27 for indent
    // and marker, the span is 18 to 33. A column 30 wide clips the right end to 23, and one 20
    // wide to 13, which lies left of the start and means that nothing of the marker shows.
    ExpanderSpan span;
    span.left = textInset + textWidth(kIndent);
    // The text is clipped as far in from the right edge as it starts from the
    // left: in a narrow column only what shows of the marker counts.
    span.right = std::min(textInset + textWidth(kIndent + kExpand.Left(3)), columnWidth - textInset - 1);
    return span;
}

bool IsOnExpander(int x, int columnLeft, const wxString& adNumberCell, const ExpanderSpan& span)
{
    // A span whose ends have crossed cannot be hit. One pixel of tolerance is given on each side:
    // for a column starting at 100 and a span of 18 to 33, x from 117 to 134 counts.
    return HasExpander(adNumberCell) && span.left <= span.right && x >= columnLeft + span.left - 1 &&
           x <= columnLeft + span.right + 1;
}

bool IsJointChildOf(const wxString& jointAdNumber, const wxString& parentAdNumber)
{
    // Some databases keep the parent's whole number as the joint number.
    if (!jointAdNumber.empty() && jointAdNumber == parentAdNumber)
        return true;
    // The parent is taken to be the number ending in "-01", filled with zeros to 13 characters:
    // "1234567" becomes "1234567-01" and then "0001234567-01".
    wxString number = jointAdNumber + "-01";
    // The length is unsigned, so without this test the subtraction would wrap round to a huge
    // count for a number longer than 13.
    if (number.length() < 13)
        number.Prepend(wxString('0', 13 - number.length()));
    return number == parentAdNumber;
}

// The id names what a column shows, wherever the user has moved it. A row out of range gives an
// empty cell, so a late paint after the list has shrunk draws nothing.
CKvListCell PrintCell(int row, int id, const PrintListSettings& settings)
{
    CKvListCell cell;
    CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || row < 0 || row >= controller->GetRowCount())
        return cell;
    const CPrintAdSearch& r = controller->GetRow(row);
    // Fields that need a table lookup or formatting go through GetColumnText, so the list shows
    // the same text as the actions get; plain strings are taken from the row.
    auto field = [&](int f) { return controller->GetColumnText(row, f); };
    switch (id)
    {
    case 0:
        cell.image = r.m_strDocumentType == "XPR3" ? kPrintImgQuark
                     : r.m_strDocumentType == "InDn" ? kPrintImgInDesign
                                                     : kPrintImgBlank;
        break;
    case 1:
        // The search names the ad's latest comment; an ad without one has none.
        cell.image = r.m_nHistoryId > 0 ? kPrintImgComment : kPrintImgBlank;
        break;
    case 2:
        cell.image = GetAdChangesImage(r.m_nAdChanges);
        break;
    case 3:
        cell.image = r.m_strManuscript == "1" ? kPrintImgManuscript : kPrintImgBlank;
        break;
    case 4: cell.text = AdNumberCellText(r); break;
    case 5: cell.text = field(PrintAdField::StartDate); break;
    case 6: cell.text = field(PrintAdField::EndDate); break;
    // An id of 0 stands for nothing set and shows blank without a table lookup. Several columns
    // below follow the same rule.
    case 7: cell.text = r.m_nAdTypeId == 0 ? wxString() : field(PrintAdField::AdType); break;
    case 8: cell.text = AssignedUserText(r.m_nAssignedToId); break;
    case 9: cell.text = r.m_nStatusId == 0 ? wxString() : field(PrintAdField::Status); break;
    case 10: cell.text = r.m_nProductId == 0 ? wxString() : field(PrintAdField::Product); break;
    case 11: cell.text = r.m_strProdComments; break;
    case 12: cell.text = r.m_nColorId == 0 ? wxString() : field(PrintAdField::Colour); break;
    case 13: cell.text = r.m_strCustomerNumber; break;
    case 14: cell.text = r.m_strRevision; break;
    case 15: cell.text = r.m_strCustomerName; break;
    case 16: cell.text = DateText(r.m_dtDeadline, "%c"); break;
    case 17:
        // Without a valid proof deadline the delivery date is shown in its place.
        cell.text = DateText(r.m_dtProofDeadline.IsValid() ? r.m_dtProofDeadline : r.m_dtDelivery, "%c");
        break;
    case 18:
    {
        // A value of 0, or no number at all, shows as it is, without an image.
        const wxString value = GetTimeLeftValue(r);
        long minutes = 0;
        if (!value.ToLong(&minutes) || minutes == 0)
        {
            cell.text = value;
            cell.image = kPrintImgBlank;
        }
        else
        {
            // FormatTimeLeft returns the text and hands back the matching image through its second
            // argument, so the variable starts as blank and is copied to the cell afterwards.
            int image = kPrintImgBlank;
            cell.text = FormatTimeLeft(value, image);
            cell.image = image;
        }
        break;
    }
    case 19: cell.text = field(PrintAdField::Edition); break;
    case 20: cell.text = r.m_nZoneId == 0 ? wxString() : field(PrintAdField::Zone); break;
    case 21: cell.text = r.m_strOrderNumber; break;
    case 22: cell.text = r.m_nLockedById == 0 ? wxString() : field(PrintAdField::LockedBy); break;
    case 23: cell.text = field(PrintAdField::BookingStatus); break;
    case 24: cell.text = field(PrintAdField::ProductionSize); break;
    case 25: cell.text = field(PrintAdField::BookedSize); break;
    case 26: cell.text = r.m_strPickupNumber; break;
    case 27: cell.text = r.m_strJointAdNumber; break;
    case 28: cell.text = r.m_strPosition; break;
    case 29: cell.text = field(PrintAdField::Placement); break;
    case 30: cell.text = r.m_nSalesRepId == 0 ? wxString() : field(PrintAdField::SalesRep); break;
    case 31: cell.text = field(PrintAdField::ProdMethod); break;
    case 32: cell.text = r.m_nProdGroupId == 0 ? wxString() : Name(CProductionGroupTbl::Instance(), r.m_nProdGroupId); break;
    case 33: cell.text = field(PrintAdField::Complexity); break;
    case 34:
        // A preprint shows blank and not "No", because the question does not apply to it.
        cell.text = r.m_bPreprint ? wxString() : r.m_bDoubleTruck ? _("Yes") : _("No");
        break;
    case 35:
        // The setting empties the cells; whether the column is in the list is settled by the
        // column set.
        if (settings.showSalesTeam)
        {
            const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
            cell.text = users ? users->GetSalesTeamName(r.m_nSalesRepId) : wxString();
        }
        break;
    case 36: cell.text = r.m_strCustomerAlias; break;
    case 37:
        if (settings.showOrderTaker && CUsrUsersTbl::Instance())
            cell.text = CUsrUsersTbl::Instance()->GetFullName(r.m_nOrderTakerId);
        break;
    case 38: cell.text = r.m_strSortText; break;
    case 39:
        // Before database version 231 a preprint's bleed stays blank, so that it does not read as
        // a "No"; from 231 on both kinds show their value.
        if (settings.showBleed && (settings.dbVersion >= 231 || !r.m_bPreprint))
            cell.text = r.m_bBleed ? _("Yes") : _("No");
        break;
    case 40: cell.text = r.m_strExternalAdNumber; break;
    case 41: cell.text = DateText(r.m_dtStatusChanged, "%c"); break;
    case 52: cell.text = r.m_strPayor; break;
    case 53: cell.text = r.m_nPriority == 0 ? wxString() : wxString::Format("%d", r.m_nPriority); break;
    // Ids without a case end here with an empty cell, as does the -1 that GetCell passes for a
    // position beyond the known columns.
    default:
        break;
    }
    return cell;
}

FixedColumn FixedColumnOf(const wxString& header)
{
    // Headers are compared with their translated titles. Prod Icon and Comments are pinned to
    // positions 0 and 1, the two columns that DecideColumnMove will not let go; Ad Changes and
    // Manuscript get a width only, and their position keeps its default.
    FixedColumn fixed;
    if (header == _("Prod Icon") || header == _("Comments"))
    {
        fixed.fixes = true;
        fixed.width = 21;
        fixed.position = header == _("Prod Icon") ? 0 : 1;
    }
    else if (header == _("Ad Changes") || header == _("Manuscript"))
    {
        fixed.fixes = true;
        fixed.width = 21;
    }
    return fixed;
}

bool IsSortableHeader(const wxString& header)
{
    // Holds the untranslated titles, which are translated as they are compared with the header on
    // screen. A column that is to become sortable must be added here, or clicking it is answered
    // with false.
    static const char* const kHeaders[] = {
        "Ad Number", "External Ad Number", "Start Date", "End Date", "Ad Type", "Status", "Assigned To",
        "Sort Text", "Bleed", "Product", "Production Comments", "Color", "Customer No.", "Revision",
        "Customer", "Customer Alias", "Order Taker", "Deadline", "Proof Deadline", "Edition", "Zone",
        "Order", "Time Left", "Locked By", "Booking Status", "Booked Size", "PickUp Number",
        "Joint Ad Number", "Position", "Placement", "Sales Rep", "Prod Method", "Prod Group", "Complexity",
        "Double Truck", "Sales Team", "Timestamp Status Change", "Payor", "Priority"};
    for (const char* h : kHeaders)
        if (header == wxGetTranslation(h))
            return true;
    return false;
}

bool IsFixedWidthHeader(const wxString& header)
{
    // These are the two that FixedColumnOf gives a width but no position; the pinned pair is not
    // covered here.
    return header == _("Ad Changes") || header == _("Manuscript");
}

// Gives an answer only when the key would change the row's state, so Expand does not come for an
// expanded row. On a US keyboard plus is typed as Shift and "=", so both codes need Shift, whereas
// minus must come without it; the number pad keys ignore Shift.
JointKey DecideJointKey(int keyCode, bool shift, bool expanded, int scrollX)
{
    switch (keyCode)
    {
    case '-':
        return !shift && expanded ? JointKey::Collapse : JointKey::None;
    case WXK_NUMPAD_SUBTRACT:
        return expanded ? JointKey::Collapse : JointKey::None;
    case '+':
    case '=':
        return shift && !expanded ? JointKey::Expand : JointKey::None;
    case WXK_NUMPAD_ADD:
        return !expanded ? JointKey::Expand : JointKey::None;
    case WXK_LEFT:
        // The arrows act only while the list stands at its left edge: Left collapses at scrollX 0
        // but gives None at 40, where the key still has scrolling to do.
        return expanded && scrollX < 5 ? JointKey::Collapse : JointKey::None;
    case WXK_RIGHT:
        return !expanded && scrollX < 5 ? JointKey::Expand : JointKey::None;
    default:
        return JointKey::None;
    }
}

wxString AdDescriptor(int row)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || row < 0 || row >= controller->GetRowCount())
        return wxString();
    const CPrintAdSearch& r = controller->GetRow(row);
    // The last part is "1" for a preprint, the colour's name for another ad, or "0" if that has no
    // name. The whole reads number, ad id, account id, preprint flag and colour, for example
    // "A12,345,678,0,Black".
    wxString colour = "1";
    if (!r.m_bPreprint)
    {
        colour = Name(CAoColorsTbl::Instance(), r.m_nColorId);
        if (colour.empty())
            colour = "0";
    }
    return r.m_strAdNumber + "," + wxString::Format("%d", r.m_nAdId) + "," + controller->GetColumnText(row, PrintAdField::AccountId) +
           "," + (r.m_bPreprint ? "1" : "0") + "," + colour;
}

void CPrintListData::OverrideCell(int row, int col, const wxString& text, int image)
{
    CKvListCell cell;
    cell.text = text;
    cell.image = image;
    // Stored before SetItem, so that a repaint finds the new cell. The key is a row and a list
    // position, so it is the place that is overridden and not the ad shown there.
    m_overrides[{row, col}] = cell;
    SetItem(row, col, text, image); // tells the control to repaint
}

CKvListCell CPrintListData::GetCell(int row, int col) const
{
    if (row < 0 || row >= GetItemCount() || col < 0 || col >= GetColumnCount())
        return CKvListCell();
    if (m_rowsBusy)
        return CKvListCell();
    // Counts only the reads that get past the tests above.
    ++m_cellReads;
    const auto over = m_overrides.find({row, col});
    CKvListCell cell;
    // A position beyond the known columns gets -1, for which PrintCell gives an empty cell.
    const int id = col < static_cast<int>(m_columnIds.size()) ? m_columnIds[col] : -1;
    if (over != m_overrides.end())
        cell = over->second;
    else
        cell = PrintCell(row, id, m_settings);
    // Colours are laid on after the cell is chosen, so overridden cells get them too. The status
    // colours follow the status stored in the row, even when an override shows another text.
    if (id == 9)
    {
        const CCellColours status = StatusCellColours(CPrintAdController::Instance()->GetColumnText(row, PrintAdField::Status));
        cell.textColour = status.text;
        cell.backColour = status.back;
    }
    else
    {
        cell.textColour = CKvColour(0, 0, 0);
        cell.backColour = RowBackgroundColour(RowLookOf(row), m_settings.colours);
    }
    return cell;
}

// An empty key means that no row can be named at the moment, so two empty keys do not stand for
// the same ad.
wxString CPrintListData::RowKey(int row) const
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    return controller && !m_rowsBusy ? controller->AdKeyOf(row) : wxString();
}

// Gives the bare ad number, without the indent and marker that AdNumberCellText puts into the
// cell.
wxString CPrintListData::RowName(int row) const
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    return controller && !m_rowsBusy && controller->IsInside(row)
               ? controller->GetColumnText(row, PrintAdField::AdNumber)
               : wxString();
}
