#pragma once
// What a print list hands the shared ad operations (rows by field, a
// selection, references made of them) and what it shows of their results
// (cells written, row changes applied), with the History page.
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"
#include "src/lists/HistoryPage.h"

#include <map>
#include <vector>

struct WrittenCell
{
    int row;
    wxString header;
    wxString text;
};

class FakeAdLists : public IHistoryPage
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

    bool IsShown() override { return historyShown; }
    bool GetHistoryLines(const AdReference&, std::vector<std::string>& users, std::vector<std::string>& actions,
                         std::vector<std::string>& comments, std::vector<std::string>& times,
                         std::vector<std::string>& statusChanges) override
    {
        users.clear();
        actions.clear();
        comments.clear();
        times.clear();
        statusChanges.clear();
        return true;
    }
    void InsertLatestHistoryRow(const CHistoryRow& row) override { historyRows.push_back(row); }
    void AppendLatestHistory(unsigned long historyId, bool preprint, const wxString& recordId) override
    {
        appendedHistory.push_back(wxString::Format("%lu/%d/", historyId, preprint ? 1 : 0) + recordId);
    }
    void LoadSessions(int32_t key, bool) override { sessionsLoaded.push_back(key); }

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
    std::vector<CHistoryRow> historyRows;
    std::vector<wxString> appendedHistory;  ///< "history id/preprint flag/record id"
};

/// Installs the fake for the lifetime of the object.
class ScopedFakeAdLists
{
public:
    ScopedFakeAdLists()
        : m_lists(std::make_shared<FakeAdLists>()),
          m_previousHistory(SetHistoryPage(m_lists))
    {
    }
    ~ScopedFakeAdLists()
    {
        SetHistoryPage(m_previousHistory);
    }
    FakeAdLists* operator->() { return m_lists.get(); }
    FakeAdLists& operator*() { return *m_lists; }

private:
    std::shared_ptr<FakeAdLists> m_lists;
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
            lists.cells.push_back({change.row, "Status", StatusCellText(change)});
        }
        if (change.assignedUserId)
            lists.cells.push_back({change.row, "Assigned To", AssignedUserText(*change.assignedUserId)});
        if (change.restarted)
            lists.restartedRows.push_back(change.row);
        if (change.lockedById)
            lists.cells.push_back({change.row, "Locked By",
                                   *change.lockedById == 0 || !CUsrUsersTbl::Instance()
                                       ? wxString()
                                       : CUsrUsersTbl::Instance()->GetFullName(*change.lockedById)});
    }
}
