#pragma once
/// What the shared ad operations (status changes, comments, locks, plug-in
/// reports, the open-ad request) tell or ask the detail notebook's History
/// page, which lives above them. The main window installs it; without it
/// (tests, no window) there is no page and nothing is shown. UI thread.
#include "Common/Db/CHistoryRow.h"
#include "src/lists/AdReference.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IHistoryPage
{
public:
    virtual ~IHistoryPage() = default;
    /// The detail notebook shows the page.
    virtual bool IsShown() = 0;
    /// The page reloads the editing sessions.
    virtual void LoadSessions(int32_t sessionKey, bool preprint) = 0;
    /// The history of a print ad for the open-ad request, newest first (at
    /// most 100 entries, narrow texts); false (all empty) when it could not be
    /// read (the box shown): no entries is not what a failed read says.
    virtual bool GetHistoryLines(const AdReference& ad, std::vector<std::string>& users,
                                 std::vector<std::string>& actions, std::vector<std::string>& comments,
                                 std::vector<std::string>& times, std::vector<std::string>& statusChanges) = 0;
    /// The newest history entry of a print ad or preprint (the id in decimal;
    /// only entry `historyId` when above 0) goes to the top of the page.
    virtual void AppendLatestHistory(unsigned long historyId, bool isPreprint, const wxString& infoId) = 0;
    /// The newest entry of an internet ad goes to the top of the page.
    virtual void AppendLatestInternetHistory(unsigned long historyId, uint32_t campaignUnitId,
                                             const wxString& campaignId) = 0;
    /// An entry the caller made goes to the top of the page.
    virtual void InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName,
                                        const wxString& workStation, const wxString& action,
                                        const wxString& comments, const wxString& previousStatusName,
                                        const wxString& newStatusName) = 0;
    /// The same for an entry the caller holds as a row (status ids, not names).
    virtual void InsertLatestHistoryRow(const CHistoryRow& row) = 0;
};

/// The page; null when none is installed.
std::shared_ptr<IHistoryPage> HistoryPage();
/// The page when the notebook shows it; null otherwise.
std::shared_ptr<IHistoryPage> ShownHistoryPage();
/// An entry this workstation just recorded, put at the top of the page when
/// it shows: the logged-in user, `workStation` in its "Work Station" column
/// (the work station the procedure was given, or the login text where the
/// action's row names the login).
void AddLocalHistoryRow(const wxString& workStation, const wxString& action, const wxString& comment,
                        int32_t previousStatus = -1, int32_t newStatus = -1);
/// What the rows of opening an ad, resizing it and using a gutter size name
/// in the "Work Station" column: the operating system's login name, its
/// first 16 characters.
wxString HistoryLoginText();
/// Installs the page (null: none) and returns the previous.
std::shared_ptr<IHistoryPage> SetHistoryPage(std::shared_ptr<IHistoryPage> page);
