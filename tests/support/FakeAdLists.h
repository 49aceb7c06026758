#pragma once
// Result lists for the shared ad operations: print rows by field, a
// selection, a record of every cell written, and the History page.
#include "Common/Session/IAdListAccess.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"
#include "src/lists/HistoryPage.h"

#include <map>
#include <mutex>
#include <vector>

struct WrittenCell
{
    int row;
    wxString header;
    wxString text;
};

class FakeAdLists : public IAdListAccess, public IHistoryPage
{
public:
    struct PrintRow
    {
        std::map<int, wxString> fields;  ///< field id -> text (1 number, 27 group, 30 id ...)
        bool preprint = false;
    };

    std::vector<PrintRow> printRows;
    std::vector<int> selected;
    std::map<int, int32_t> statusIds;          ///< print row -> status id
    bool historyShown = false;

    int FindRowByAdNumber(const wxString& adNumber) override
    {
        for (size_t i = 0; i < printRows.size(); ++i)
            if (printRows[i].fields[1] == adNumber)
                return static_cast<int>(i);
        return -1;
    }
    wxString GetColumnText(int row, int field) override
    {
        if (row < 0 || row >= static_cast<int>(printRows.size()))
            return wxString();
        auto it = printRows[row].fields.find(field);
        return it == printRows[row].fields.end() ? wxString() : it->second;
    }
    bool IsPreprint(int row) override
    {
        return row >= 0 && row < static_cast<int>(printRows.size()) && printRows[row].preprint;
    }
    void SetCellText(int row, const wxString& header, const wxString& text) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        cells.push_back({row, header, text});
    }
    int GetSelectedCount() override { return static_cast<int>(selected.size()); }
    int GetFirstSelected() override { return selected.empty() ? -1 : selected.front(); }
    bool IsShown() override { return historyShown; }
    void GetHistoryLines(const AdReference&, std::vector<std::string>& users, std::vector<std::string>& actions,
                         std::vector<std::string>& comments, std::vector<std::string>& times,
                         std::vector<std::string>& statusChanges) override
    {
        users.clear();
        actions.clear();
        comments.clear();
        times.clear();
        statusChanges.clear();
    }
    void InsertLatestHistoryRow(const CHistoryRow& row) override { historyRows.push_back(row); }
    void AppendLatestHistory(unsigned long historyId, bool preprint, const wxString& recordId) override
    {
        appendedHistory.push_back(wxString::Format("%lu/%d/", historyId, preprint ? 1 : 0) + recordId);
    }
    void LoadSessions(int32_t key, bool) override { sessionsLoaded.push_back(key); }
    void UpdateStatusInList(const wxString& adNumber, const wxString& adId, bool) override
    {
        statusUpdates.push_back(adNumber + "/" + adId);
    }

    std::vector<int> GetSelectedRows() override { return selected; }
    int32_t GetStatusId(int row) override
    {
        auto it = statusIds.find(row);
        return it == statusIds.end() ? -1 : it->second;
    }
    void SetStatusId(int row, int32_t statusId) override { statusIds[row] = statusId; }
    void ClearRestartedRow(int row) override { restartedRows.push_back(row); }
    void AppendLatestInternetHistory(unsigned long historyId, uint32_t unitId, const wxString& campaignId) override
    {
        appendedHistory.push_back(wxString::Format("%lu/%u/", historyId, unitId) + campaignId);
    }
    void InsertLatestHistoryRow(const wxDateTime&, const wxString& userName, const wxString& workStation,
                                const wxString& action, const wxString& comments, const wxString& previousStatusName,
                                const wxString& newStatusName) override
    {
        insertedHistory.push_back(userName + "|" + workStation + "|" + action + "|" + comments + "|" +
                                  previousStatusName + "|" + newStatusName);
    }

    std::vector<WrittenCell> cells;
    std::vector<int> restartedRows;
    /// "user|work station|action|comment|previous status|new status"
    std::vector<wxString> insertedHistory;
    std::vector<int32_t> sessionsLoaded;
    std::vector<wxString> statusUpdates;
    std::vector<CHistoryRow> historyRows;
    std::vector<wxString> appendedHistory;  ///< "history id/preprint flag/record id"

private:
    std::mutex m_lock;
};

/// Installs the fake for the lifetime of the object.
class ScopedFakeAdLists
{
public:
    ScopedFakeAdLists()
        : m_lists(std::make_shared<FakeAdLists>()),
          m_previous(IAdListAccess::Replace(m_lists)),
          m_previousHistory(SetHistoryPage(m_lists))
    {
    }
    ~ScopedFakeAdLists()
    {
        SetHistoryPage(m_previousHistory);
        IAdListAccess::Replace(m_previous);
    }
    FakeAdLists* operator->() { return m_lists.get(); }
    FakeAdLists& operator*() { return *m_lists; }

private:
    std::shared_ptr<FakeAdLists> m_lists;
    std::shared_ptr<IAdListAccess> m_previous;
    std::shared_ptr<IHistoryPage> m_previousHistory;
};

/// An internet ad as its list hands it to the operations on the selection.
inline AdReference InternetAd(int row, int32_t campaignId, int32_t campaignUnitId, const wxString& campaignNumber = {})
{
    AdReference ad;
    ad.kind = kAdRefInternet;
    ad.row = row;
    ad.id = campaignId;
    ad.internet.campaignId = campaignId;
    ad.internet.campaignUnitId = campaignUnitId;
    ad.internet.campaignNumber = campaignNumber;
    return ad;
}

/// A print ad or preprint as its list hands it to the operations.
inline AdReference PrintAd(int row, const wxString& adNumber, const wxString& adId, bool preprint)
{
    AdReference ad;
    ad.kind = preprint ? kAdRefPreprint : kAdRefPrint;
    ad.row = row;
    ad.adNumber = adNumber;
    adId.ToInt(&ad.id);
    ad.print.preprint = preprint;
    ad.print.fields[PrintAdField::AdNumber] = adNumber;
    ad.print.fields[PrintAdField::AdId] = adId;
    return ad;
}

/// The reference a print list makes of one of the fake's rows: its fields,
/// preprint flag and status id.
inline AdReference PrintAdOf(const FakeAdLists& lists, int row)
{
    AdReference ad;
    if (row < 0 || row >= static_cast<int>(lists.printRows.size()))
        return ad;
    const FakeAdLists::PrintRow& facts = lists.printRows[row];
    const auto field = [&facts](int id) {
        const auto found = facts.fields.find(id);
        return found == facts.fields.end() ? wxString() : found->second;
    };
    ad.kind = facts.preprint ? kAdRefPreprint : kAdRefPrint;
    ad.row = row;
    ad.adNumber = field(PrintAdField::AdNumber);
    field(PrintAdField::AdId).ToInt(&ad.id);
    ad.print.fields = facts.fields;
    ad.print.preprint = facts.preprint;
    long group = 0;
    if (field(PrintAdField::ProdGroupId).ToLong(&group))
        ad.print.prodGroupId = static_cast<int32_t>(group);
    const auto status = lists.statusIds.find(row);
    ad.print.statusId = status == lists.statusIds.end() ? -1 : status->second;
    return ad;
}

/// The fake's selected rows as their list hands them to the operations.
inline std::vector<AdReference> SelectedPrintAds(const FakeAdLists& lists)
{
    std::vector<AdReference> ads;
    for (int row : lists.selected)
        if (row >= 0 && row < static_cast<int>(lists.printRows.size()))
            ads.push_back(PrintAdOf(lists, row));
    return ads;
}

/// What a print list shows after it applied `changes` to the fake's rows:
/// the status ids, and a cell per changed text (as the list writes them).
inline void ApplyPrintRowChanges(FakeAdLists& lists, const CAdRowChanges& changes)
{
    for (const CAdRowChange& change : changes)
    {
        if (change.statusId)
        {
            lists.statusIds[change.row] = *change.statusId;
            lists.cells.push_back({change.row, "Status", change.statusName});
        }
        if (change.assignedText)
            lists.cells.push_back({change.row, "Assigned To", *change.assignedText});
        if (change.restarted)
            lists.restartedRows.push_back(change.row);
        if (change.lockedByText)
            lists.cells.push_back({change.row, "Locked By", *change.lockedByText});
    }
}
