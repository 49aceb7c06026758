#pragma once
/// Database questions of the utility module: whether the database knows this
/// client's version, and the small questions about components and ad numbers
/// that several dialogs and panes ask. Component and group ids must be
/// decimal integers: a question with any other id sends nothing and answers
/// as if no row had come back. Ad, preprint and campaign numbers go into the
/// statements as quoted literals.
#include "Common/Db/CComponentRow.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

/// True when the version table has a row for this client's version.
bool CheckDatabaseVersion();

/// After a component was imported by hand: sends it to preflight unless its
/// group's setting says not to (0 then). A user with right 9 may choose to
/// skip the checks. `groupId` is decimal text; `programId` 161 or 162. The
/// preflight's result code, or 0 when none was asked for.
/// One answer to "skip the preflight?" for every file of one piece of work
/// (the files of a drop's "Import All"): asked at its first file, kept for
/// the others.
struct PreflightSkipAnswer
{
    bool asked = false;
    bool skip = false;
};
int AskSkipPreflight(const wxString& componentId, const wxString& groupId, int32_t programId,
                     PreflightSkipAnswer* answer = nullptr);

/// Whether a preflight of one of the components is running (status 1 or 2);
/// none when that could not be read.
std::optional<bool> AnyPreflightRunning(const std::vector<wxString>& componentIds);
/// Whether every one of the components has a finished preflight (status 4).
bool AllPreflightsFinished(const std::vector<wxString>& componentIds);
/// False when the component was preflighted successfully before and the user
/// doesn't want it preflighted again, or when that could not be read; true
/// otherwise.
bool ConfirmPreflightAgain(const wxString& componentId);
/// The newest preflight result file of a component (base + "_Success." or
/// base + "_Fail." and a report extension), in the form `base` is given in;
/// empty when there is none.
wxString FindPreflightResultFiles(const wxString& base);

/// Whether an ad has a camera-ready component attached.
enum class CameraReadyLookup
{
    Attached,
    None,
    /// No usable answer (the runner told the user), or an id that is no
    /// number (nothing sent): nothing is known.
    Failed
};
/// Whether another camera-ready component is attached to the ad (`preprint`
/// 0) or preprint (1), leaving out the component `leaveOutId` when given.
CameraReadyLookup CountCameraReadyByNumber(const wxString& number, int preprint, const wxString& leaveOutId);
/// Whether a camera-ready component is attached to the ad, preprint or
/// internet ad ("campaign-unit"), limited to `componentId` when given.
CameraReadyLookup CountCameraReadyComponents(const wxString& number, int preprint, int internet,
                                             const wxString& componentId);
/// Whether a camera-ready component other than `leaveOutId` is attached to
/// the ad, preprint or internet ad. A look after the writes that the road
/// can go without: a failed call shows nothing (Failed), the caller logs it.
CameraReadyLookup LookForOtherCameraReady(const wxString& number, int preprint, int internet,
                                          const wxString& leaveOutId);

/// A component found by its checksum.
struct CComponentMatch
{
    wxString id;
    wxString group;
    wxString graphicType;
};
enum class ChecksumLookup
{
    Found,
    None,
    /// No usable answer (the runner told the user), or a group that is no
    /// id: nothing is known.
    Failed
};
/// Looks for a component with this file checksum whose files are stored (or
/// archived), within `group` when `restrict` is set; on Found sets `group`,
/// `componentId` and `graphicType`.
ChecksumLookup FindComponentByChecksum(uint32_t checksum, bool restrict, wxString& group, wxString& componentId,
                                       wxString& graphicType);
/// The component with this checksum that has the lowest id, within `group`
/// when one is given (decimal text), else in any group. Unlike the lookup
/// above it tells a failed call from no row.
ChecksumLookup FindFirstComponentByChecksum(uint32_t checksum, const wxString& group, CComponentMatch& first);
/// Looks the typed number up as an ad (kind 0), a preprint (1) or an ad and
/// then a preprint (2), in its stored form ("-01" suffix, zero-padded to 13
/// characters); on a hit `number` becomes the stored number and `preprint`
/// says which it is.
bool FindStoredAdNumber(wxString& number, unsigned char& preprint, int kind);

/// Whether each of the selected components (of the components pane) has its
/// file in its group's full-size archive folder: an entry whose name before
/// its first "." is the component id. True for an empty selection.
bool AllComponentFilesPresent(std::vector<CComponentRow> selection);
