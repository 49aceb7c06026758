#pragma once
/// The ad documents this program has opened in the two layout applications,
/// one list each. An entry is added once the open request reached the
/// application and removed when the plug-in reports the document closed; a
/// whole list goes when its application quits or no longer runs. The UI
/// thread and the plug-in threads share the lists: every use takes the lock.
#include "src/dblayer/AdLocks.h"
#include "src/layoutapps/PluginRequests.h"

#include <wx/string.h>

#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

/// One open ad document; the lists hold copies.
struct COpenDocInfo
{
    /// The ad or preprint number as the lists show it: the key of every look-up.
    wxString adNumber;
    /// Recorded by the open-ad road; not read here.
    wxString secondText;
    /// The lock the ad was opened with: the one its close ends, and no other.
    CAdLockKey lockKey{};
    CAdLock lock{};
};

class COpenDocList
{
public:
    void Add(const COpenDocInfo& entry);
    std::vector<COpenDocInfo> Entries() const;
    bool IsEmpty() const;
    bool Contains(const wxString& adNumber) const;
    /// Removes the first entry with that number (`erased`, when given, gets
    /// it); false when there is none.
    bool EraseFirst(const wxString& adNumber, COpenDocInfo* erased = nullptr);
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<COpenDocInfo> m_entries;
};


/// Application codes of the plug-in targets.
constexpr int kQuarkApplication = 0;
constexpr int kInDesignApplication = 1;

/// A running process's executable name contains "Quark" (case-sensitive),
/// or the QuarkXPress plug-in answers on its channel.
bool IsQuarkRunning();
/// ... contains "InDesign", or the plug-in of the chosen InDesign answers.
bool IsInDesignRunning();
/// Clears the list of an application that no longer runs; an empty list
/// isn't tested.
void PruneOpenDocLists();
/// Whether the ad is open, QuarkXPress first; `application` gets its code
/// and is untouched when the ad is in neither list.
bool IsAdOpenInLayoutApp(const wxString& adNumber, int& application);
/// The numbers of `adNumbers`, in order, open in QuarkXPress (once per entry).
std::vector<wxString> OpenAdsInQuark(const std::vector<wxString>& adNumbers);
std::vector<wxString> OpenAdsInInDesign(const std::vector<wxString>& adNumbers);
/// The first entry of the ad, QuarkXPress first, leaves its list, and the
/// editing session of the lock it was opened with ends with that lock. An
/// ad in neither list is left alone, and so is a lock someone took over.
void UpdateAdAfterDocClose(const wxString& adNumber, const wxString& idleTime, bool preprint);

/// An ad or preprint by its number, from the database (listed or not):
/// its id, production status id and assigned group id (each empty when not
/// found). The number goes into SQL quoted.
bool LookUpAdByNumber(const wxString& adNumber, bool preprint, wxString& recordId, wxString& statusId,
                      wxString& groupId);
/// Reverts the ad's last status change (`recordId` its decimal id; nothing
/// when empty) and has its row show the resulting status, with the History
/// page's newest entry when the page shows the ad. Only while the ad's
/// status (`currentStatus`, its id as just read) is the one this program
/// last gave it: a status another workstation set since then is not this
/// close's to take back, nor one given here after the close was reported
/// (after the first `writesBefore` statuses written here, StatusWrittenHere).
void UpdateStatusInList(const wxString& adNumber, const wxString& recordId, const wxString& currentStatus,
                        bool preprint, uint64_t writesBefore = std::numeric_limits<uint64_t>::max());
/// A document was closed: looks the ad up in the database, makes
/// its group current, updates its status when the group asks for it, and
/// ends its session. A request whose "Order" is not an ad number is refused
/// and logged. Nothing for a null request.
void HandleDocQuitRequest(const CQxpIndnDocQuitRequest* request);
/// An application quit: its list is cleared.
void HandleQuitRequest(const CQxpIndnQuitRequest* request);
/// A refresh request changes nothing.
void HandleRefreshRequest(const CRefreshRequest* request);
