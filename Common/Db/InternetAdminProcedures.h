#pragma once
/// Stored procedures of internet ads (status, restart, assignment, priority)
/// and of the settings and e-proof administration. Internet ads are named by
/// two parallel lists of campaign ids and campaign unit ids, each id
/// followed by a comma.
#include "Common/Db/CDbSelect.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include <wx/string.h>
#include <cstdint>

/// The status change (-1 keeps the status) and its history entry; landed
/// with the entry's id (positive). For RunWrite: the road names its settle.
WriteCall ChangeInternetAdStatus(const wxString& campaignIds, const wxString& unitIds, int32_t newStatusId,
                                 const wxString& comment, int32_t actionId);
/// The ads' restart (the lists' final commas dropped); landed with its
/// history entry's id (positive).
WriteCall RestartInternetAd(wxString campaignIds, wxString unitIds);
/// Assigns the ads to a user (0 or less: to nobody); landed with the
/// history row's id, a lost answer settled as `settle` says.
WriteResult ChangeInternetAssignedTo(const wxString& campaignIds, const wxString& unitIds, int32_t assignedUserId,
                                     const wxString& comment, const Settle& settle);
/// Sets the ads' priority (the text goes into their history), quietly,
/// settled as `settle` says; landed when the procedure says it was done.
WriteResult UpdateInternetPriority(const wxString& campaignIds, const wxString& unitIds, const wxString& priorityText,
                                   int32_t priority, const Settle& settle);
/// Inserts or updates one settings row, quietly, settled as `settle` says;
/// a user id "null" or empty belongs to no user. Landed only with a
/// positive answer, the row's id (FirstNumber).
WriteResult SaveShAppSetting(const wxString& name, const wxString& value, const wxString& programId,
                             const wxString& userId, const Settle& settle);
/// Whether the sales representative may approve the customer's proofs,
/// quietly, settled as `settle` says; landed with a positive id (FirstNumber).
WriteResult AllowSalesRepToApprove(int32_t customerId, int32_t approvalChoice, const Settle& settle);
/// Adds proof e-mail addresses of a customer (each followed by a comma);
/// landed when a value came back that is not "0". For RunWrite: the road
/// names its settle.
WriteCall CustomerProofEmailCall(int32_t customerId, const wxString& addresses);
/// Grants a contact person one role, quietly, settled as `settle` says;
/// landed as CustomerProofEmailCall.
WriteResult SaveContactPersonRoles(int32_t contactPersonId, int32_t roleId, const Settle& settle);
