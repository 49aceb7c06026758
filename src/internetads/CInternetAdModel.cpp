/*
 * Owns the rows of the internet-ad list, each in its own heap object, and replaces them as a whole
 * or one at a time. The finders scan in current order.
 */
#include "src/internetads/CInternetAdModel.h"

#include "src/dblayer/SearchFetches.h"

CInternetAdModel* CInternetAdModel::Instance()
{
    // Lives until the process ends; the session reset empties it through the controller.
    static CInternetAdModel* model = new CInternetAdModel;
    return model;
}

void CInternetAdModel::Assign(const std::vector<CInternetAdSearch>& rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const CInternetAdSearch& row : rows)
        m_rows.push_back(std::make_unique<CInternetAdSearch>(row));
}

void CInternetAdModel::Assign(std::vector<CInternetAdSearch>&& rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (CInternetAdSearch& row : rows)
        m_rows.push_back(std::make_unique<CInternetAdSearch>(std::move(row)));
    // Leaves the caller an empty vector instead of one full of moved-from rows.
    rows.clear();
}

bool CInternetAdModel::FetchRows(const wxString& where)
{
    // Fetched into a local vector first, so a failure leaves the present rows alone.
    std::vector<CInternetAdSearch> rows;
    if (!FetchInternetData(where, rows))
        return false;
    Assign(std::move(rows));
    return true;
}

int32_t CInternetAdModel::FindRowByCampaign(const wxString& number) const
{
    // Units of one campaign share its number; the first in current order wins.
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (GetRow(i).m_strAdNumber == number)
            return i;
    return -1;
}

int32_t CInternetAdModel::FindRowByUnit(int32_t unitId) const
{
    // Zero counts as no unit, even if a row holds it.
    if (unitId == 0)
        return -1;
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (GetRow(i).m_nCampaignUnitId == unitId)
            return i;
    return -1;
}

void CInternetAdModel::ReplaceRow(int32_t i, const CInternetAdSearch& row)
{
    if (IsInside(i))
        GetRow(i) = row;
}
