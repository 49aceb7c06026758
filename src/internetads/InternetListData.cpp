#include "src/internetads/InternetListData.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CFinCampaignCategoryTbl.h"
#include "Common/RefData/CFinCampaignTypeTbl.h"
#include "Common/RefData/CFinPageTbl.h"
#include "Common/RefData/CFinSectionTbl.h"
#include "Common/RefData/CFinUnitTypeTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "Common/RefData/CKV_CfIncontentTypeTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Text/CUtils.h"
#include "src/internetads/CInternetAdController.h"
#include "src/printlist/PrintListTexts.h"
#include "platform/WallTime.h"

#include <wx/intl.h>
#include <algorithm>

namespace
{
wxString DateText(const wxDateTime& date, const char* format)
{
    return WallTime::Format(date, format);
}

/// The table's name for a non-zero id; empty for 0.
wxString NameUnlessZero(const ACorvexTable* table, int32_t id)
{
    return id != 0 ? TableName(table, id) : wxString();
}

const CKvColour kInternetBase(237, 242, 247);
const CKvColour kInternetUnpublishable(157, 190, 251);
const CKvColour kInternetQuote(157, 245, 251);
const CKvColour kBlack(0, 0, 0);
}  // namespace

ResultListSettings ResultListSettings::FromPrefs()
{
    ResultListSettings s;
    if (const CReadPrefs* prefs = CReadPrefs::Instance())
    {
        s.showOrderTaker = prefs->IsShowOrderTakerOn();
        s.showComplexity = prefs->IsShowComplexityOn();
    }
    s.colours = CurrentRowColourSettings();
    return s;
}

wxString SharedCellText(const AKVSearchResult& row, int columnId, const ResultListSettings& settings, bool* known)
{
    if (known)
        *known = true;
    switch (columnId)
    {
    case 5: return DateText(row.m_dtStart, "%x");
    case 6: return DateText(row.m_dtEnd, "%x");
    case 8:
        return AssignedUserText(row.m_nAssignedToId);
    case 9: return NameUnlessZero(CAoAdProdStatusTbl::Instance(), row.m_nStatusId);
    case 10: return NameUnlessZero(CAoProductsTbl::Instance(), row.m_nProductId);
    case 13: return row.m_strCustomerNumber;
    case 15: return row.m_strCustomerName;
    case 16:
        if (row.m_nKind == 2)
            return row.m_dtStart.IsValid() ? DateText(row.m_dtInternet1, "%c") : wxString();
        return DateText(row.m_dtDeadline, "%c");
    case 21: return row.m_strOrderNumber;
    case 23: return TableName(CAoAdOrderStatusTbl::Instance(), row.m_nOrderStatusId);
    case 30: return row.m_nSalesRepId != 0 ? UserFullName(row.m_nSalesRepId) : wxString();
    case 31: return NameUnlessZero(CAoProdMethodTbl::Instance(), row.m_nProdMethodId);
    case 32: return NameUnlessZero(CProductionGroupTbl::Instance(), row.m_nProdGroupId);
    case 33:
        return settings.showComplexity ? TableName(CKVProductionComplexityTbl::Instance(), row.m_nComplexityId)
                                       : wxString();
    case 36: return row.m_strCustomerAlias;
    case 37: return settings.showOrderTaker ? UserFullName(row.m_nOrderTakerId) : wxString();
    case 53: return row.m_nPriority != 0 ? DecimalText(row.m_nPriority) : wxString();
    default: break;
    }
    if (known)
        *known = false;
    return wxString();
}

wxString InternetCellText(const CInternetAdSearch& row, int columnId, const ResultListSettings& settings)
{
    switch (columnId)
    {
    case 4: return row.m_strAdNumber;
    case 22: return row.m_nInternetLockedById != 0 ? UserFullName(row.m_nInternetLockedById) : wxString();
    case 42: return DecimalText(row.m_nCampaignUnitId);
    case 43: return TableName(CFinCampaignTypeTbl::Instance(), row.m_nCampaignTypeId);
    case 44: return TableName(CFinCampaignCategoryTbl::Instance(), row.m_nCampaignCategoryId);
    case 45:
        switch (row.m_nViewType)
        {
        case 1: return _("Clicks");
        case 2: return _("Impressions");
        case 3: return _("Sponsorships");
        default: return wxString();
        }
    case 46: return DecimalText(row.m_nQuantityRequested);
    case 47: return row.m_strCreativeLocation;
    case 48: return row.m_strClickThrough;
    case 49: return TableName(CFinSectionTbl::Instance(), row.m_nSectionId);
    case 50: return TableName(CFinPageTbl::Instance(), row.m_nPageId);
    case 51: return TableName(CFinUnitTypeTbl::Instance(), row.m_nInternetUnitId);
    case 54: return TableName(CKV_CfIncontentTypeTbl::Instance(), row.m_nContentTypeId);
    default: return SharedCellText(row, columnId, settings);
    }
}

CKvColour InternetRowColour(bool publishable, bool quote, const CPrintRowColourSettings& settings)
{
    if (settings.quoteColour && quote)
        return kInternetQuote;
    if (settings.unpublishableColour && !publishable)
        return kInternetUnpublishable;
    return kInternetBase;
}

CCellColours StatusColours(int32_t statusId, const CKvColour& rowColour)
{
    if (statusId != 0 && statusId != -1)
    {
        int32_t red = -1, green = -1, blue = -1;
        CInternetAdController::GetStatusColour(statusId, red, green, blue);
        if (red >= 0 && green >= 0 && blue >= 0)
            return StatusCellColours(red, green, blue);
    }
    return CCellColours{kBlack, rowColour};
}

namespace ResultListKeys
{
int PageDownRow(int top, int perPage, int count)
{
    const int last = top + perPage - 1;
    return last >= 0 && last < count ? last : count - 1;
}

int StepRow(int row, bool up, int count)
{
    if (up)
        return row > 0 ? row - 1 : row;
    return row + 1 < count ? row + 1 : row;
}

wxString JoinLines(const std::vector<wxString>& lines)
{
    wxString text;
    for (const wxString& line : lines)
    {
        if (!text.empty())
            text += "\n";
        text += line;
    }
    return text;
}
}  // namespace ResultListKeys

void CInternetListData::OverrideCell(int row, int col, const wxString& text)
{
    if (row < 0 || row >= GetItemCount() || col < 0 || col >= GetColumnCount())
        return;
    m_overrides[{row, col}] = text;
    SetItem(row, col, text);
}

CKvListCell CInternetListData::GetCell(int row, int col) const
{
    CKvListCell cell;
    const CInternetAdController* rows = CInternetAdController::Instance();
    const CInternetAdSearch* ad = rows->GetRow(row);
    if (!ad || col < 0 || col >= static_cast<int>(m_columnIds.size()) || col >= GetColumnCount())
        return CKvListData::GetCell(row, col);
    const auto over = m_overrides.find({row, col});
    cell.text = over != m_overrides.end() ? over->second : InternetCellText(*ad, m_columnIds[col], m_settings);
    cell.image = -1;
    const CKvColour back = InternetRowColour(ad->m_bPublishable, ad->m_bQuote, m_settings.colours);
    cell.textColour = kBlack;
    cell.backColour = back;
    if (m_columnIds[col] == 9)
    {
        const CCellColours status = StatusColours(ad->m_nStatusId, back);
        cell.textColour = status.text;
        cell.backColour = status.back;
    }
    return cell;
}

wxString CInternetListData::RowKey(int row) const
{
    const CInternetAdController* rows = CInternetAdController::Instance();
    return rows && rows->GetRow(row) ? wxString::Format("%d", static_cast<int>(rows->GetCampaignUnitId(row)))
                                     : wxString();
}

wxString CInternetListData::RowName(int row) const
{
    const CInternetAdController* rows = CInternetAdController::Instance();
    const CInternetAdSearch* ad = rows ? rows->GetRow(row) : nullptr;
    return ad ? CInternetAdController::AdNumberOf(*ad) : wxString();
}
