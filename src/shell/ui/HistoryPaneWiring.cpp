#include "src/shell/ui/HistoryPaneWiring.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/lists/HistoryPage.h"
#include "src/panes/ui/CHistoryPane.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"

#include <optional>

namespace
{
/// The ad the list on show has selected alone (on the all-ads page, that
/// row's own ad); false with none or several selected.
bool SelectedAd(int catalogPage, AdReference& ad)
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    if (!catalog)
        return false;
    IAdListView* list = catalog->ListOfPage(catalogPage);
    if (!list)
        return false;
    const std::vector<int> selected = list->GetSelectedRows();
    if (selected.size() != 1)
        return false;
    ad = list->GetAdReference(selected.front());
    return ad.IsAd();
}

bool HistoryPageShown()
{
    const CMainPropertySheet* details = CMainPropertySheet::Instance();
    return details && details->GetSelection() == kDetailHistory;
}

/// The History page as the shared ad operations reach it.
class CHistoryPageAccess : public IHistoryPage
{
public:
    bool IsShown() override { return HistoryPageShown(); }
    void LoadSessions(int32_t sessionKey, bool preprint) override
    {
        if (CHistoryPane* pane = CHistoryPane::Get())
            pane->LoadSessions(sessionKey, preprint);
    }
    bool GetHistoryLines(const AdReference& ad, std::vector<std::string>& users, std::vector<std::string>& actions,
                         std::vector<std::string>& comments, std::vector<std::string>& times,
                         std::vector<std::string>& statusChanges) override
    {
        users.clear();
        actions.clear();
        comments.clear();
        times.clear();
        statusChanges.clear();
        CHistoryPane* pane = CHistoryPane::Get();
        CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        // Without the print list there is no print ad to give the history of.
        if (!pane || !catalog || !catalog->ListOfPage(kCatalogPrintAds))
            return true;
        std::optional<CHistoryLines> lines = pane->GetHistoryLines(ad, HistoryPageShown());
        if (!lines)
            return false;
        users = std::move(lines->users);
        actions = std::move(lines->actions);
        comments = std::move(lines->comments);
        times = std::move(lines->times);
        statusChanges = std::move(lines->statusChanges);
        return true;
    }
    void AppendLatestHistory(unsigned long historyId, bool isPreprint, const wxString& infoId) override
    {
        if (CHistoryPane* pane = CHistoryPane::Get())
            pane->AppendLatestHistory(historyId, isPreprint, infoId);
    }
    void AppendLatestInternetHistory(unsigned long historyId, uint32_t campaignUnitId,
                                     const wxString& campaignId) override
    {
        if (CHistoryPane* pane = CHistoryPane::Get())
            pane->AppendLatestInternetHistory(historyId, wxString::Format("%u", campaignUnitId), campaignId);
    }
    void InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName, const wxString& workStation,
                                const wxString& action, const wxString& comments,
                                const wxString& previousStatusName, const wxString& newStatusName) override
    {
        if (CHistoryPane* pane = CHistoryPane::Get())
            pane->InsertLatestHistoryRow(time, userName, workStation, action, comments, previousStatusName,
                                         newStatusName);
    }
    void InsertLatestHistoryRow(const CHistoryRow& row) override
    {
        const auto statusName = [](int32_t id) {
            const wxString* name = CAoAdProdStatusTbl::Instance()->GetName(id);
            return name ? *name : wxString();
        };
        InsertLatestHistoryRow(row.time, CUsrUsersTbl::Instance()->GetFirstLastName(row.userId), row.workStation,
                               row.action, row.comments, statusName(row.previousStatusId),
                               statusName(row.newStatusId));
    }
};
} // namespace

void WireHistoryPane()
{
    KvShellPanes().detailPages[kDetailHistory] = [](wxWindow* parent) -> IDetailPage* {
        CHistoryPane* pane = CHistoryPane::Instance(parent);
        if (pane)
        {
            const CReadPrefs* prefs = CReadPrefs::Instance();
            pane->SelectTab(prefs ? prefs->GetLastHistoryTabSelected() : 0);
        }
        return pane;
    };
    CHistoryPane::SetSelectedAdSource([](AdReference& ad) {
        const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        return catalog && SelectedAd(catalog->GetCurrentPage(), ad);
    });
    SetHistoryPage(std::make_shared<CHistoryPageAccess>());
}
