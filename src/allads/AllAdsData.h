#pragma once
/// What the all-ads list shows: every row of the last search, the internet
/// ads first and then the print ads and preprints, each named by its kind
/// and its row in its own list (the print-ad or internet-ad controller).
/// Cells are worked out from the owning controller's row as they are
/// painted; the list keeps only the map from its rows to the own rows.
#include "src/internetads/InternetListData.h"
#include "src/lists/AdReference.h"
#include "src/lists/CKvListData.h"

#include <vector>

/// One row of the all-ads list.
struct AllAdsEntry
{
    long kind = kAdRefNone; ///< kAdRefPrint, kAdRefPreprint or kAdRefInternet
    int ownRow = -1;        ///< the row in the print-ad or internet-ad controller
};

/// Where selecting an all-ads row goes: the catalog page of its own list
/// (1 print ads, 2 internet ads; -1 for none) and the row there.
struct OwnListTarget
{
    int page = -1;
    int row = -1;
};
OwnListTarget OwnListOf(const AllAdsEntry& entry);

class CAllAdsData : public CKvListData
{
public:
    /// The row map from the controllers as they are now: internet row j is
    /// all-ads row j, print row k is all-ads row n + k. Items are not touched.
    void BuildRowMap();
    const std::vector<AllAdsEntry>& GetRowMap() const { return m_rows; }
    /// The own-list row of an all-ads row; -1 when it is not in the map.
    int GetPageRow(int allRow) const;
    /// kAdRefNone when the row is not in the map.
    long GetKind(int allRow) const;
    /// The ad an all-ads row shows, naming the row of its own list.
    AdReference GetAdReference(int allRow) const;

    void SetColumnIds(std::vector<int> ids) { m_columnIds = std::move(ids); }
    const std::vector<int>& GetColumnIds() const { return m_columnIds; }
    void SetSettings(const ResultListSettings& settings) { m_settings = settings; }
    const ResultListSettings& GetSettings() const { return m_settings; }

    CKvListCell GetCell(int row, int col) const override;
    /// A row is named by its kind and its ad, and known by its ad number.
    wxString RowKey(int row) const override;
    wxString RowName(int row) const override;

private:
    std::vector<AllAdsEntry> m_rows;
    std::vector<int> m_columnIds;
    ResultListSettings m_settings;
};
