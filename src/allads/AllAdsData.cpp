/*
 * Maps the rows of the combined list to the rows of the internet and print controllers and answers
 * for cells, keys and names from there. BuildRowMap has to run after the controllers' rows change,
 * since the map holds row numbers and not ads. The other methods go through GetKind and
 * GetPageRow, which turn a row that no longer exists into kAdRefNone or -1, so callers get an
 * empty answer instead of a wrong index.
 */
#include "src/allads/AllAdsData.h"

#include "Common/Db/PrintAdFields.h"
#include "src/internetads/CInternetAdController.h"
#include "src/printlist/CPrintAdController.h"

namespace
{
const CKvColour kWhite(255, 255, 255);
const CKvColour kBlack(0, 0, 0);
}  // namespace

// An entry of any other kind gives page -1 and row -1. The row itself is not checked here; the
// caller compares it with its list.
OwnListTarget OwnListOf(const AllAdsEntry& entry)
{
    OwnListTarget target;
    if (entry.kind == kAdRefPrint || entry.kind == kAdRefPreprint)
        target.page = 1;
    else if (entry.kind == kAdRefInternet)
        target.page = 2;
    else
        return target;
    target.row = entry.ownRow;
    return target;
}

// With 3 internet ads and 2 print rows, rows 0 to 2 are internet rows 0 to 2, row 3 is print row 0
// and row 4 is print row 1. Without a print controller the map holds internet rows only.
void CAllAdsData::BuildRowMap()
{
    m_rows.clear();
    const CInternetAdController* internet = CInternetAdController::Instance();
    const CPrintAdController* print = CPrintAdController::Instance();
    const int n = internet->GetRowCount();
    const int m = print ? print->GetRowCount() : 0;
    m_rows.reserve(static_cast<size_t>(n + m));
    for (int j = 0; j < n; ++j)
        m_rows.push_back({kAdRefInternet, j});
    for (int k = 0; k < m; ++k)
        m_rows.push_back({print->IsPreprint(k) ? kAdRefPreprint : kAdRefPrint, k});
}

// Checks the map only: the row returned may already be gone from its controller, which GetKind
// finds out.
int CAllAdsData::GetPageRow(int allRow) const
{
    return allRow >= 0 && allRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(allRow)].ownRow : -1;
}

// Also gives kAdRefNone for a mapped row that its controller no longer has, for example after the
// controller's list became shorter and before the map was rebuilt.
long CAllAdsData::GetKind(int allRow) const
{
    if (allRow < 0 || allRow >= static_cast<int>(m_rows.size()))
        return kAdRefNone;
    const AllAdsEntry& entry = m_rows[static_cast<size_t>(allRow)];
    if (entry.kind == kAdRefInternet)
        return CInternetAdController::Instance()->IsInside(entry.ownRow) ? entry.kind : kAdRefNone;
    // A print row's kind is the one its row has now.
    const CPrintAdController* print = CPrintAdController::Instance();
    if (!print || !print->IsInside(entry.ownRow))
        return kAdRefNone;
    return print->IsPreprint(entry.ownRow) ? kAdRefPreprint : kAdRefPrint;
}

// A row of no kind gives a default AdReference, even if the map still holds a number for it.
AdReference CAllAdsData::GetAdReference(int allRow) const
{
    const long kind = GetKind(allRow);
    const int own = GetPageRow(allRow);
    if (kind == kAdRefInternet)
        return CInternetAdController::Instance()->AdReferenceOf(own);
    const CPrintAdController* print = CPrintAdController::Instance();
    return kind != kAdRefNone && print ? print->AdReferenceOf(own) : AdReference();
}

CKvListCell CAllAdsData::GetCell(int row, int col) const
{
    const long kind = GetKind(row);
    const int own = GetPageRow(row);
    // The column must lie within both the ids and the list's columns, as the view replaces these
    // in separate steps. Outside them the base class answers.
    if (kind == kAdRefNone || col < 0 || col >= static_cast<int>(m_columnIds.size()) || col >= GetColumnCount())
        return CKvListData::GetCell(row, col);
    const int columnId = m_columnIds[static_cast<size_t>(col)];
    CKvListCell cell;
    cell.textColour = kBlack;
    if (kind == kAdRefInternet)
    {
        const CInternetAdSearch* ad = CInternetAdController::Instance()->GetRow(own);
        if (!ad)
            return CKvListData::GetCell(row, col);
        // Column id 4 is the ad number, which each kind of ad supplies in its own way; the
        // remaining columns share one text function.
        cell.text = columnId == 4 ? CInternetAdController::AdNumberOf(*ad) : SharedCellText(*ad, columnId, m_settings);
        cell.backColour = InternetRowColour(ad->m_bPublishable, ad->m_bQuote, m_settings.colours);
        // Column id 9 shows the status and replaces the row's colours set just above, so this has
        // to come after them.
        if (columnId == 9)
        {
            // Without a status colour: the internet base, not the row's colour.
            const CCellColours status =
                StatusColours(ad->m_nStatusId, InternetRowColour(true, false, CPrintRowColourSettings()));
            cell.textColour = status.text;
            cell.backColour = status.back;
        }
        return cell;
    }
    const CPrintAdController* print = CPrintAdController::Instance();
    if (!print || !print->IsInside(own))
        return CKvListData::GetCell(row, col);
    const CPrintAdSearch& ad = print->GetRow(own);
    cell.text = columnId == 4 ? ad.m_strAdNumber : SharedCellText(ad, columnId, m_settings);
    cell.backColour = RowBackgroundColour(RowLookOf(own), m_settings.colours);
    if (columnId == 9)
    {
        // The base handed in for a print status is white, not the row's own background.
        const CCellColours status = StatusColours(ad.m_nStatusId, kWhite);
        cell.textColour = status.text;
        cell.backColour = status.back;
    }
    return cell;
}

// An internet key is built from the kind and the campaign unit id, not from the row number, so an
// ad keeps its key when a sort moves it. Unit 57, say, gives the kind's number, a colon and 57. A
// row that no longer exists gives an empty key.
wxString CAllAdsData::RowKey(int row) const
{
    const int own = GetPageRow(row);
    switch (GetKind(row))
    {
    case kAdRefInternet:
    {
        const CInternetAdController* internet = CInternetAdController::Instance();
        return internet && internet->GetRow(own)
                   ? wxString::Format("%ld:%d", static_cast<long>(kAdRefInternet),
                                      static_cast<int>(internet->GetCampaignUnitId(own)))
                   : wxString();
    }
    case kAdRefPrint:
    case kAdRefPreprint:
    {
        const CPrintAdController* print = CPrintAdController::Instance();
        return print ? print->AdKeyOf(own) : wxString();
    }
    default:
        return wxString();
    }
}

// Takes the ad number from the same source as the ad number column for internet ads, and from the
// controller's column text for print ads.
wxString CAllAdsData::RowName(int row) const
{
    const int own = GetPageRow(row);
    if (GetKind(row) == kAdRefInternet)
    {
        const CInternetAdController* internet = CInternetAdController::Instance();
        const CInternetAdSearch* ad = internet ? internet->GetRow(own) : nullptr;
        return ad ? CInternetAdController::AdNumberOf(*ad) : wxString();
    }
    const CPrintAdController* print = CPrintAdController::Instance();
    return GetKind(row) != kAdRefNone && print && print->IsInside(own)
               ? print->GetColumnText(own, PrintAdField::AdNumber)
               : wxString();
}
