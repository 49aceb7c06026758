#pragma once
/// The last step of Start Ad: everything the layout plug-in needs to open or
/// create an ad's document, gathered into one open-ad request and handed to
/// QuarkXPress (target 0) or InDesign (1). What the detail panes know (order
/// texts, history, e-proof lines) comes from the panes' interfaces. Rows are
/// controller rows.
#include "src/dblayer/AdLocks.h"
#include "src/layoutapps/OpenAdRequest.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CPrintAdSearch;

/// "1" while the ad still needs a proof: none since the last "Restart an
/// Ad", or the last proof output was disapproved or approved with changes.
/// `adId` must be a decimal id. None when the history could not be read
/// (the box shown): no answer is no "needs a proof".
std::optional<wxString> ProofDoneFor(const wxString& adId, bool preprint);

/// The pickup number as the plug-in gets it ("-01" appended when it has no
/// suffix, padded with zeros to 13 characters when the application keeps
/// leading zeros) and the pickup source's customer and production group.
/// False (nothing set) when the source could not be read (the box shown).
bool FillPickupValues(const wxString& pickupNumber, COpenAdRequest& request);

/// One joint child as the plug-in reads it: 22 texts joined by "[#]". No
/// value when its size or order texts could not be read (the box shown).
std::optional<std::string> JointChildEntry(const CPrintAdSearch& child);

/// What the request for row `row` reads of the service and the detail
/// panes: everything but the values Start Ad's own writes change. Start Ad
/// reads it before it writes anything, so that a read that fails leaves the
/// ad as it was. `archived` asks for the document's path. False when the
/// ad's size, order facts or texts, e-proof lines, history, pickup source,
/// insertions or joint children could not be read (the box shown).
bool ReadOpenAdRequest(int32_t row, bool archived, COpenAdRequest& request);

/// The values Start Ad's writes change: the assignment and status the row
/// shows now, the history with the start's own entries (kept as read
/// before when it cannot be read again: logged), and `gutterText`, the
/// double-truck gutter Start Ad decided (may be empty).
void FinishOpenAdRequest(int32_t row, const wxString& gutterText, COpenAdRequest& request);

/// Both, where nothing is written between.
bool BuildOpenAdRequest(int32_t row, bool archived, const wxString& gutterText, COpenAdRequest& request);

/// What hands the request to the plug-in of `target`; true when it took it.
using OpenAdSender = std::function<bool(int target, const COpenAdRequest& request)>;
/// Installs the sender (empty: the plug-in client) and returns the previous.
OpenAdSender ReplaceOpenAdSender(OpenAdSender sender);

/// Finishes the request read for row `row` and sends it. On success the ad
/// joins the application's open-document list with its status from before
/// opening and the lock it was opened with (`key`, `lock`, the user's own);
/// otherwise that lock goes and the user is told.
void SendOpenAdRequest(int32_t row, COpenAdRequest request, const wxString& previousStatus,
                       const wxString& gutterText, int target, const CAdLockKey& key, const CAdLock& lock);
