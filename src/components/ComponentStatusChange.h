#pragma once
/// What the component status dialog does on OK: records the status change
/// of the selected components, then either resets their attribute to
/// 'Default' (Mark Art Usable and plain status changes) or brings archived
/// components back from the archive folders (Reactivate).
#include "Common/Db/CComponentRow.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/WriteResult.h"
#include "Common/Text/StoredChoice.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// The mark on the pane's status-changed command (its int) when the
/// database refused the status: the pane then leaves its rows as they are.
constexpr int kComponentStatusNotRecorded = 1;
/// The mark when what is stored is not what the rows show (another
/// workstation changed them, or whether the change landed is not known):
/// the pane reads its rows again.
constexpr int kComponentStatusReadAgain = 2;

struct CComponentStatusChange
{
    /// The chosen status's id; -1 for none.
    int32_t statusId = -1;
    wxString comment;
    /// The production action the change is recorded as.
    wxString actionName = "Change Status";
    bool reactivate = false;
};

/// Records the change for `ids` and does the mode's follow-up on `rows` (the
/// selected rows, as the page shows them). False when the status or the
/// follow-up's database write failed. Nothing is written when the status or
/// file status stored for a component is not what its row shows (another
/// workstation changed it, or no row of it was shown), nor when what is
/// stored could not be read: the check told the user, and `check` (when
/// given) says what it found. A status whose answer got lost is not known (nothing the database
/// holds tells it from another workstation's identical change), and not
/// asked again. A reactivated component is marked present again only when
/// its files all came back from the archive; those that stayed are named in
/// one box. After the user's Cancel no further component is begun. `record` (when given) gets what
/// became of the status itself: landed with a failed follow-up (asked for
/// again it would be recorded twice), refused, never sent, or not known.
bool ApplyComponentStatusChange(const std::vector<wxString>& ids, const std::vector<CComponentRow>& rows,
                                const CComponentStatusChange& change, WriteResult* record = nullptr,
                                ShownCheck* check = nullptr);

/// The status dialog's one word for a change that did not end as asked:
/// the status not recorded, recorded without its follow-up, or not known.
void TellComponentStatusFailure(const WriteResult& record);

/// Moves one archived component's files back into its live folders and
/// rebuilds its preview (one not made is told). True when every file came
/// back: its original is in the "Original" folder and nothing is left in the
/// archive folders.
bool RestoreArchivedComponent(const CComponentRow& row);
/// Whether a component's files are all back: its original is in the
/// "Original" folder and nothing is left in the archive folders.
bool IsComponentRestored(const CComponentRow& row);

/// Brings the archived components (file status "1") among the parallel lists
/// back: originals, thumbnails and previews move out of the archive, a
/// component whose original came back is marked present, every one gets its
/// preview rebuilt (one not made is told, as are the files that stayed in
/// the archive, in one box), and one "Component Reactivated"
/// record names those marked. False when a list is empty, when one could not
/// be marked present (it stays archived) or when that record was not written;
/// only a record that never left or whose answer was lost is told here.
bool ReactivateComponents(const std::vector<wxString>& ids, const std::vector<wxString>& fileStatuses,
                          const std::vector<wxString>& productionGroupIds, const std::vector<wxString>& extensions);

/// The status list of a component's Properties: the component statuses
/// (`names` with their `ids`), then "None" for a component without a status
/// (an id of 0 or below). An id the statuses lack shows as such, never as
/// "None" or another status.
CStoredChoice PropertiesStatusChoices(int32_t storedId, const std::vector<wxString>& names,
                                      const std::vector<int32_t>& ids);
/// The production group list of a component's Properties: the user's
/// `groups`, and the component's own group as named when it is not among them.
CStoredChoice PropertiesGroupChoices(const wxString& storedGroup, const std::vector<wxString>& groups);
