#pragma once
/// The named reads of the panes, lists and dialogs. Most take the complete
/// statement their caller composed and add only the log label and the reader
/// of the rows; three look-ups own their statement. A failed call shows the
/// web-service box; what the outputs hold afterwards is stated per function.
#include "Common/Db/ResultParsers.h"
#include <wx/string.h>
#include <cstdint>
#include <optional>
#include <vector>

/// The first row's component file information. False after a failed call.
bool SelectComponents(const wxString& sql, CComponentFileInfo& component);
/// Order information from the first row; with `base64Colours` the colour
/// column comes base64-encoded. False after a failed call.
bool FetchOrderInfo(const wxString& sql, CSevenColumnRow& row, bool base64Colours);
/// Run dates of an ad or preprint; the rows are replaced on success. False
/// after a failed call.
bool FetchScheduleInfo(const wxString& sql, std::vector<CScheduleRow>& rows);
/// Customers of the ad's order with their flags; replaced on success.
bool FetchCustomerInfo(const wxString& sql, std::vector<CCustomerInfoSearch>& rows);
/// Customers of the ad's order with their order roles; replaced on success.
bool FetchCustomerInfoRoles(const wxString& sql, std::vector<CCustomerInfoSearch>& rows);
/// Flights of an internet campaign unit; replaced on success.
bool FetchInternetSchInfo(const wxString& sql, std::vector<CFlightRow>& rows);
/// E-proof deliveries, appended; false when they could not be read.
bool FetchEproofInfo(const wxString& sql, std::vector<CEProofRow>& rows);
/// The ad's stored preview through the preview select: decoded bytes, their
/// count and the blob type. Runs on the preview loader's thread.
void FetchPreviousData(const wxString& sql, std::vector<unsigned char>& data, int32_t& byteCount, wxString& type);
/// Graphic and logo components; replaced on success. False after a failed
/// call (the box shown).
bool FetchComponentDetails(const wxString& sql, std::vector<CComponentRow>& rows);
/// The lock of an ad from the first row; untouched without one.
/// `storedLockTime`, when given, gets the time as the database wrote it.
void FetchLockedAdRecord(const wxString& sql, wxString& userName, wxString& telephone, wxString& lockTime,
                         wxString& userId, wxString& reason, wxString* storedLockTime = nullptr);
/// Editing sessions. The vector is emptied before anything is sent, so a
/// failed call leaves it empty; false then.
bool FetchSessionHistoryInfo(const wxString& sql, std::vector<CSessionRow>& rows);
/// Every gutter size, appended. False after a failed call (the box shown):
/// no sizes read is no table without sizes.
bool FetchGutterSize(const wxString& sql, std::vector<CGutterSizeRow>& rows);
/// The notes of one account; replaced on success. False after a failed call
/// (the box shown): no notes read is no account without notes.
bool FetchKVAccountNotes(const wxString& sql, std::vector<CAccountNotesRow>& rows);
/// Notes of one contact person; replaced on success. False after a failed
/// call (the box shown).
bool FetchContactPersonNotes(const wxString& sql, std::vector<CContactNoteRow>& rows);
/// History entries. The vector is emptied before anything is sent. False
/// after a failed call.
bool FetchHistoryPane(const wxString& sql, std::vector<CHistoryRow>& rows);

/// Page type of the ad's content; 0 when there is none or when `adId` is not
/// a decimal integer (nothing is sent then). No value after a failed call
/// (the box shown): a page type nobody read is no page type 0.
std::optional<int32_t> GetAdPageTypeId(const wxString& adId);
/// Id of the contact-person role named exactly `roleName` (case counts; the
/// last of equal names wins); 0 when none, -1 when the roles could not be read.
int32_t GetContactPersonRoles(const wxString& roleName);
/// Which of the contact persons `ids` (decimal texts; others are left out)
/// are stored now: another workstation may have deleted one since it was
/// shown. None after a failed call (the box shown).
std::optional<std::vector<wxString>> StoredContactPersons(const std::vector<wxString>& ids);
/// The ad (or preprint) of order `orderId` whose number ends in "-" and
/// `suffix`, from which a rebilled ad was made: its number, the primary
/// orderer's name and its production group. False, with both texts emptied
/// and the group 0, when there is none, or when it could not be read:
/// `answered` (when given) then false (the box shown).
bool GetRebillSourceOrderInfo(wxString& adNumber, wxString& customerName, int32_t& productionGroupId,
                              int32_t orderId, const wxString& suffix, bool preprint, bool* answered = nullptr);
