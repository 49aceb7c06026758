#pragma once
/// The production actions of the selected ads. One per process, made at the
/// end of start-up and released at exit.
#include "Common/Base/CSingleton.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/WriteResult.h"

#include <wx/string.h>
#include <memory>

class IActionListHost;

class CActionManager : public CSingleton
{
public:
    /// The manager, created on the first call.
    static CActionManager* Instance();
    /// Deletes the manager; the next Instance() makes a new one.
    static void Reset();
    /// Whether the manager exists.
    static bool Exists();

    // ---- Mark Resolved, Resize Ad, Edit Pickup Number, assign on start ----
    /// The print-ad list the actions work on; null: none (no row is found).
    static void SetListHost(IActionListHost* host);
    static IActionListHost* GetListHost();

    /// Runs the action of that display name; only "Mark Resolved" has one.
    void RunAction(const wxString& name);
    /// The change-status dialog for "Mark Resolved" on the first selected row.
    void MarkResolved();
    /// The resize dialog for the first selected row, after the right, the
    /// open-document and the order lock checks.
    void ResizeAd();
    /// Asks for a pickup number until it names an existing ad or preprint
    /// (or the user gives up) and gives it to the selected rows.
    void EditPickupNumber();
    /// Starting an ad assigns it to the user when the group says so: landed
    /// also when there was nothing to write. Quiet: the caller tells.
    WriteResult AssignToCurrentUser(int row);

    /// Removes the change markers of the ad or preprint with that id (both
    /// keyed by their id, told apart by their kind); true when the delete
    /// landed, and only then may the list show its row without changes. A
    /// failure is told. The delete is made from the markers the list showed,
    /// `shown`: its guard keeps one the booking stored since, also when the
    /// delete lands late, and its lost answer is settled by them read back;
    /// where the guard kept another, `storedElsewhere` gets the markers
    /// stored now.
    bool ClearAdChanges(const wxString& adIdText, bool preprint, const CShownCopy& shown,
                        std::vector<wxString>* storedElsewhere = nullptr);

private:
    CActionManager() = default;
};
