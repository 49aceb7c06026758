#include "src/internetads/CInternetAdModel.h"

#include "src/dblayer/SearchFetches.h"

CInternetAdModel* CInternetAdModel::Instance()
{
    // Lives until the process ends; the session reset empties it through the controller.
    static CInternetAdModel* model = new CInternetAdModel;
    return model;
}

bool CInternetAdModel::FetchRows(const wxString& where)
{
    return FetchInternetData(where, m_rows);
}

int32_t CInternetAdModel::FindRowByCampaign(const wxString& number) const
{
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (GetRow(i).m_strAdNumber == number)
            return i;
    return -1;
}

void CInternetAdModel::ReplaceRow(int32_t i, const CInternetAdSearch& row)
{
    if (IsInside(i))
        GetRow(i) = row;
}
