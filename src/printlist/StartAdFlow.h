#pragma once
/// Start Ad: opens the selected print ad or preprint in QuarkXPress or
/// InDesign. Every check that can refuse comes first, then the pickup, the
/// lock dialogs, the assignment, the launch, the lock, the opening status and
/// the open-ad request. The dialogs are the list window's (IStartAdUi); the
/// layout applications are found and started through CLayoutAppLauncher,
/// so the whole road runs in tests without a display.
#include "Common/Session/PrintRowNotices.h"
#include "src/dblayer/AdLocks.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

/// The windows Start Ad shows besides message boxes.
class IStartAdUi
{
public:
    virtual ~IStartAdUi() = default;
    /// The gutter-size picker: wxID_OK with the chosen id, size text and name.
    virtual int PickGutterSize(int& id, wxString& sizeText, wxString& name) = 0;
    /// "Select Launch Application": 0 QuarkXPress, 1 InDesign, -1 cancelled.
    virtual int ChooseApplication() = 0;
    /// The lock notice and its details; true when the user now holds the lock.
    virtual bool ShowLockDialogs(const wxString& userName, const wxString& phone, const wxString& lockTime,
                                 const wxString& reason) = 0;
    /// The "Opening an Ad" status rule for the row (with its dialog where the
    /// group asks for one); false when the status write failed.
    virtual bool ApplyOpeningStatus(int32_t row) = 0;
};

/// Finding and starting the layout applications, and the log they report to.
struct CLayoutAppLauncher
{
    std::function<bool(int32_t code, int32_t* found)> findQuark;
    std::function<bool(int32_t code, int32_t* found)> findInDesign;
    std::function<bool(int32_t code)> launchQuark;
    std::function<bool(int32_t code)> startInDesign;
    std::function<void(const wxString& message, const wxString& detail)> log;

    /// The machine's own: the registry, the processes and the main log.
    static CLayoutAppLauncher System();
};

/// Start Ad on the selected controller rows: nothing unless exactly one.
/// Returns what the list shows of an opened ad (its document type), for the
/// list to apply; a notice with no change when the ad wasn't opened.
CPrintRowNotice StartAd(const std::vector<int32_t>& selected, IStartAdUi& ui, const CLayoutAppLauncher& apps);

/// The last check before Start Ad opens a print or internet ad: whether its
/// editing lock was taken. Anything else (a holder the lock dialogs could not
/// name, a start that lost the race, a failed write) shows the database
/// error box: an ad that stays closed never does so without a word.
bool StartAdLockTaken(AdLockResult result);
