#pragma once
/// Start Ad: opens the selected print ad or preprint in QuarkXPress or
/// InDesign. Every check that can refuse comes first, then the pickup, the
/// lock (through the lock dialogs when someone holds it), what the open-ad
/// request reads, the double-truck gutter picked, the assignment, the
/// launch, the opening status and the request sent. The lock comes before
/// anything that changes the ad: of two users starting it at once, the one
/// who loses is told so and nothing of his is changed. The dialogs are the list window's (IStartAdUi); the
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
    /// The lock notice and the details of the lock `shown`; true when the
    /// user may open the ad: he took the lock over (`taken` gets it) or ended
    /// its preflight.
    virtual bool ShowLockDialogs(const wxString& userName, const wxString& phone, const CAdLock& shown,
                                 CAdLock& taken) = 0;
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
