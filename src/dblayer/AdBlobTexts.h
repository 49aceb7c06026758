#pragma once
/// The long texts of an ad order (read, or one of them updated) and the
/// password reset of a contact person: typed requests of the service, no SQL.
#include <wx/string.h>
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

/// Sets a contact person's password. False without a password (nothing is
/// sent), after a failed call and when the service confirmed nothing; the
/// calling dialog tells the user. `answered` (when given) is false when the
/// call got no answer: whether the reset was made is then not known. It is
/// not sent again (that would record it twice) and nothing the client reads
/// tells whether it was made.
bool ResetContactPersonPassword(const wxString& contactPersonId, const wxString& password, bool corvexChange,
                                bool* answered = nullptr);
/// The same for several contact persons at once (one request).
bool ResetContactPersonsPassword(const std::vector<wxString>& contactPersonIds, const wxString& password,
                                 bool corvexChange, bool* answered = nullptr);
