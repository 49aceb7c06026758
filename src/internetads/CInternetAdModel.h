#pragma once
/// The internet ads of the last search, one row per campaign unit, in the
/// order the internet-ad list shows them (row i is list item i). One model
/// per process; the controller is its only writer.
///
/// Threads: UI thread only. The search worker fetches into its own vector,
/// and the rows reach the model through the search's mailbox on the UI
/// thread, so the list never reads rows that are being replaced.
#include "Common/Db/CInternetAdSearch.h"

#include <wx/string.h>
#include <cstdint>
#include <memory>
#include <vector>

class CInternetAdModel
{
public:
    static CInternetAdModel* Instance();

    virtual ~CInternetAdModel() = default;
    /// Erases every row; the vector keeps its capacity.
    virtual void Clear() { m_rows.clear(); }

    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    bool IsInside(int32_t i) const { return i >= 0 && i < GetRowCount(); }
    /// Row i; i must be inside.
    const CInternetAdSearch& GetRow(int32_t i) const { return *m_rows[static_cast<size_t>(i)]; }
    CInternetAdSearch& GetRow(int32_t i) { return *m_rows[static_cast<size_t>(i)]; }

    /// The rows become copies of `rows`, in their order.
    void Assign(const std::vector<CInternetAdSearch>& rows);
    /// The same without copying the rows.
    void Assign(std::vector<CInternetAdSearch>&& rows);
    /// Each row behind its own pointer, so that a sort moves pointers, not
    /// whole rows; for the sort only.
    using RowSlots = std::vector<std::unique_ptr<CInternetAdSearch>>;
    RowSlots& Slots() { return m_rows; }

    /// The flags and the priority; false or 0 outside the rows.
    bool IsPublishable(int32_t i) const { return IsInside(i) && GetRow(i).m_bPublishable; }
    bool IsQuote(int32_t i) const { return IsInside(i) && GetRow(i).m_bQuote; }
    int32_t GetPriority(int32_t i) const { return IsInside(i) ? GetRow(i).m_nPriority : 0; }

    /// The rows become what the internet search with this WHERE text finds.
    /// False when the service did not answer: the rows stay as they were.
    bool FetchRows(const wxString& where);
    /// First row whose campaign number equals `number` exactly; -1 when none.
    int32_t FindRowByCampaign(const wxString& number) const;
    /// The row of campaign unit `unitId`; -1 when none (or for 0).
    int32_t FindRowByUnit(int32_t unitId) const;
    /// Row i becomes a copy of `row`; nothing for i outside.
    void ReplaceRow(int32_t i, const CInternetAdSearch& row);

private:
    RowSlots m_rows;
};
