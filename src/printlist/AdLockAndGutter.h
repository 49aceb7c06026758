#pragma once
/// Small services of the print list's ad roads (Start Ad, Open Ad, Restart
/// Ad, Edit Pickup): who holds an ad's lock and why, the ad's gutter-size
/// choice (KV_ADINFOASGUTTERSIZE, at most one row per ad), the question
/// about a pickup that is not ready, and whether an ad's history says it
/// was archived. Rows are controller rows.
#include "Common/Db/WriteResult.h"
#include "src/dblayer/AdLocks.h"

#include <wx/string.h>
#include <cstdint>
#include <optional>

/// The lock row of the row's ad or preprint: the holder's full name, business
/// telephone, lock time (as the user reads it), user id and reason. True when
/// a lock exists (the name came back); the out-values are untouched otherwise.
/// `lock`, when given, gets the lock itself (what a take-over names), or none
/// when its holder could not be read (the user was told; the ad is not his).
bool GetAdLockDetails(int32_t row, wxString& userName, wxString& telephone, wxString& lockTime, wxString& userId,
                      wxString& reason, std::optional<CAdLock>* lock = nullptr);
/// Removes the row's gutter-size choice, if it has one.
void DeleteGutterSize(int32_t row);
/// The same for the ad with database id `adId`, wherever its row is.
void DeleteAdGutterSize(const wxString& adId);
/// Records the gutter size for the ad (its database id), quietly: an update
/// when the ad has a row, else the insert procedure. The outcome of that
/// write (refused, too, when the row could not be looked for: its failure
/// box told why).
WriteResult SetGutterSize(const wxString& adId, int32_t gutterSizeId);
/// State 1 (pickup not built) and 2 (its document missing) ask whether to go
/// on; true for Yes and, without a question, for any other state.
bool ConfirmPickup(int32_t state);
/// Whether the ad's history holds "Archive Ad" (or, for print ads, "Purge
/// Ad"); the answer is also stored in the row. No value when the history
/// could not be read (the box shown; the row keeps its mark).
std::optional<bool> CheckArchived(int32_t row);
