#pragma once
/// The long texts of an ad order (read, or one of them updated) and the
/// password reset of a contact person: typed requests of the service, no SQL.
#include "Common/Db/ShownCopy.h"
#include "Common/Db/WriteResult.h"

#include <wx/string.h>
#include <array>
#include <cstdint>
#include <vector>

/// Reads the eight texts of the ad numbered `adNumber` (empty: sent as
/// "DBNull") or, with `isUpdate`, first stores `notes` as the text `notesId`
/// names. Texts the answer lacks keep the caller's value; any output reading
/// "null" becomes empty, also after a failure. False after a failed call
/// (web-service box shown) or one the service marks as failed.
bool GetAdBlobData(bool isUpdate, const wxString& adNumber, bool isDigital, bool isInternet, int32_t internalNotesId,
                   wxString& orderMessage, wxString& prodComment, wxString& kvProdComment, wxString& orderNotes,
                   wxString& kvOrderNotes, wxString& invoiceText, wxString& contentText, wxString& manuscriptText,
                   int32_t notesId, const wxString& notes);

/// The eight texts GetAdBlobData reads, in its order, as stored now, quietly
/// (a check before a write tells). Refused when the service answered that it
/// would not read them.
StoredRead ReadAdBlobTexts(const wxString& adNumber, bool isDigital, bool isInternet, int32_t internalNotesId,
                           std::array<wxString, 8>& texts);

/// Stores `notes` as the text `notesId` names (1 production comments, 2
/// invoice text, 3 manuscript) of the ad numbered `adNumber`, quietly. The
/// text is written whole; a lost answer is settled as `settle` says.
WriteResult UpdateAdBlobText(const wxString& adNumber, bool isDigital, bool isInternet, int32_t notesId,
                             const wxString& notes, const Settle& settle);

/// Sets a contact person's password, quietly. Without a password nothing is
/// sent (refused); an answer that confirms nothing is the service's refusal.
/// A lost answer stays not known: sent again it would record a second reset,
/// and nothing the client reads tells whether it was made.
WriteResult ResetContactPersonPassword(const wxString& contactPersonId, const wxString& password, bool corvexChange);
/// The same for several contact persons at once (one request).
WriteResult ResetContactPersonsPassword(const std::vector<wxString>& contactPersonIds, const wxString& password,
                                        bool corvexChange);
