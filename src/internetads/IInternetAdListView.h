#pragma once
/// What the internet-ad controller asks of the internet-ad list window. The
/// window registers itself with the controller; without one the controller
/// answers as for an empty list and shows nothing. Test lists answer every
/// question themselves: nothing here has a default.
#include "src/dblayer/AdLocks.h"
#include "src/lists/AdReference.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// How the change-status dialog a road opened ended.
enum class StatusDialogEnd
{
    Written,    ///< OK, and the status was written
    Cancelled,  ///< the user closed it: nothing was asked of the service
    NotWritten  ///< OK, and the write was refused or its outcome is not known
};

class IInternetAdListView
{
public:
    virtual ~IInternetAdListView() = default;
    virtual int32_t GetSelectedCount() = 0;
    /// The selected items in ascending order.
    virtual std::vector<int> GetSelectedRows() = 0;
    /// Writes a cell after an action changed the ad.
    virtual void SetCellByColumnTitle(int row, const wxString& title, const wxString& text) = 0;
    /// The priority dialog: true with the chosen priority and comment.
    virtual bool RunAssignPriorityDlg(int32_t& priority, const wxString& adText, wxString& comment) = 0;
    /// The lock notice and the details of the lock `shown` (its holder's
    /// name and telephone beside it): 1 when the user took the lock over
    /// there, which `taken` gets.
    virtual int ShowAdLockStatus(const AdReference& ad, const wxString& name, const wxString& phone,
                                 const CAdLock& shown, CAdLock& taken) = 0;
    /// "Photoshop" 0, "Flash" 1; -1 when cancelled.
    virtual int ChooseLaunchApplication() = 0;
    /// The change-status dialog over the selection, proposing `statusName`
    /// for the action `action`; the dialog writes and shows the change, and
    /// tells a refusal or an outcome not known.
    virtual StatusDialogEnd ShowChangeStatus(const wxString& statusName, const wxString& action) = 0;
};
