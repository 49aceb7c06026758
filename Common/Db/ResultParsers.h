#pragma once
/// Readers of the answers of the named fetches: order information, preview
/// data, lock holder, sessions, history, schedules, flights, e-proofs, gutter
/// sizes, customers, notes and components. Each takes the answer as the
/// select operation returned it; one that is not result XML is reported as
/// the runners report it and the reader returns false. Without rows the
/// outputs are as each line says.
#include "Common/Db/CAccountNotesRow.h"
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/CComponentRow.h"
#include "Common/Db/CContactNoteRow.h"
#include "Common/Db/CCustomerInfoSearch.h"
#include "Common/Db/CEProofRow.h"
#include "Common/Db/CFlightRow.h"
#include "Common/Db/CGutterSizeRow.h"
#include "Common/Db/CHistoryRow.h"
#include "Common/Db/CScheduleRow.h"
#include "Common/Db/CSessionRow.h"
#include "Common/Db/CSevenColumnRow.h"
#include <wx/string.h>
#include <string>
#include <vector>

/// Order information from the first row (texts 1, 2, 3, 4 and 6); with
/// `base64Colours` COL8 comes base64-encoded.
bool ParseOrderInfoRows(const std::string& xml, CSevenColumnRow& row, bool base64Colours = false);
/// A stored preview: the decoded bytes, their count and the type text. A
/// blob whose stated length disagrees with its data is corrupt: logged,
/// and no data is handed out (false).
bool ParsePreviousDataRows(const std::string& xml, std::vector<unsigned char>& data, int32_t& byteCount,
                           wxString& type);
/// Who holds an ad: all five set from the first row; untouched without one.
/// `storedLockTime`, when given, gets the lock time as the database wrote it
/// (what names the lock), `lockTime` the time as the user reads it.
bool ParseLockedAdRows(const std::string& xml, wxString& userName, wxString& telephone, wxString& lockTime,
                       wxString& userId, wxString& reason, wxString* storedLockTime = nullptr);
/// The vector readers below empty the vector first, except the e-proof and
/// gutter-size readers, which append.
bool ParseSessionHistoryRows(const std::string& xml, std::vector<CSessionRow>& rows);
bool ParseHistoryPaneRows(const std::string& xml, std::vector<CHistoryRow>& rows);
bool ParseScheduleRows(const std::string& xml, std::vector<CScheduleRow>& rows);
bool ParseInternetScheduleRows(const std::string& xml, std::vector<CFlightRow>& rows);
bool ParseEproofInfoRows(const std::string& xml, std::vector<CEProofRow>& rows);
bool ParseGutterSizeRows(const std::string& xml, std::vector<CGutterSizeRow>& rows);

/// Customers of an order with their ordering and paying flags.
bool ParseCustomerInfoRows(const std::string& xml, std::vector<CCustomerInfoSearch>& rows);
/// Customers of an order with the names of their roles.
bool ParseCustomerRolesRows(const std::string& xml, std::vector<CCustomerInfoSearch>& rows);
bool ParseContactPersonNotes(const std::string& xml, std::vector<CContactNoteRow>& rows);
bool ParseAccountNotes(const std::string& xml, std::vector<CAccountNotesRow>& rows);
/// File information of one component into `info` (first row).
bool ParseComponentRows(const std::string& xml, CComponentFileInfo& info);
/// Components of an ad with the names of their ids; the colour content's
/// name is asked of the service for every row that has one.
bool ParseComponentDetailsRows(const std::string& xml, std::vector<CComponentRow>& rows);
