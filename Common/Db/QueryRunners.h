#pragma once
/// The generic runners: complete SQL text in, texts, vectors or rows out.
/// Each call is one synchronous request on its own SOAP context; runners keep
/// no state and hold no lock, so any thread may call them. A failed call, or
/// an answer that is not result XML, shows "Problem with Webservice, Please
/// contact your network administrator" through the prompt seam and returns
/// false; an empty result is no failure.
#include "Common/Db/CContactDetailsRow.h"
#include "Common/Db/CCustomerSearchRow.h"
#include "Common/Db/CResultXml.h"
#include <wx/string.h>
#include <cstdint>
#include <string>
#include <vector>

/// First column (any name) of the first row into `value`; true when a row
/// came back. With no row `value` keeps what it held. False is both "no row"
/// and a failed call: where no row is an answer (a setting not stored, a
/// record gone), read with RunListQuery, whose false is a failure only.
bool RunScalarQuery(const wxString& sql, wxString& value);
/// First column of every row; the vector is emptied first.
bool RunListQuery(const wxString& sql, std::vector<wxString>& values);
/// First column of the first row, read whole as a number (a count, an id):
/// false when the call failed, no row came, the column is NULL, or it is no
/// whole number (the answer then refused as one that is not result XML).
bool RunNumberQuery(const wxString& sql, int32_t& value);
/// First column of every row, read whole as a number (DbRow::Int): an
/// answer with one that is none is refused as one that is not result XML.
/// A row whose column is NULL is left out. The vector is emptied first, and
/// left empty on a failure.
bool RunNumberListQuery(const wxString& sql, std::vector<int32_t>& values);
/// Names of saved searches: mode 0 the user's own, mode 2 the general ones.
/// The vector is replaced on success and kept on failure.
bool ReadSavedSearchRows(const wxString& userId, int mode, std::vector<wxString>& names);
/// COL1 and COL2 of every row; both vectors emptied first.
bool RunTwoColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2);
/// COL1 and COL2 of every row; the vectors are replaced on success and kept on failure.
bool AppendTwoColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2);
/// COL1 to COL3; replaced on success, kept on failure.
bool RunThreeColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2,
                         std::vector<wxString>& col3);
/// COL1 to COL4; replaced on success, kept on failure.
bool RunFourColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2,
                        std::vector<wxString>& col3, std::vector<wxString>& col4);
/// The column named names[i] of every row, appended to columns[i] (there
/// are as many columns as names). The service leaves a NULL column out of
/// its row, so columns are found by name, never by place: a missing one is
/// an empty text in its own column.
bool RunNColumnQuery(const wxString& sql, const std::vector<const char*>& names,
                     std::vector<std::vector<wxString>>& columns);
/// Customer search rows, appended.
bool RunSevenColumnQuery(const wxString& sql, std::vector<CCustomerSearchRow>& rows);
/// Contact rows, appended.
bool RunTenColumnQuery(const wxString& sql, std::vector<CContactDetailsRow>& rows);
/// COL1 to COL3 of the first row; all three emptied on success, kept on failure.
bool RunThreeScalarQuery(const wxString& sql, wxString& col1, wxString& col2, wxString& col3);
/// COL1 and COL2 of the first row, COL2 read as "%Y-%m-%d %H:%M:%S" and
/// written in the locale's date-and-time form.
bool RunTextAndDateQuery(const wxString& sql, wxString& text, wxString& dateText);

/// Whether the booking application holds an order.
enum class LockState
{
    Unlocked,
    Locked,
    Unknown  ///< the lock query failed; the user has seen why
};
/// Who holds the booking application's lock on an order: Locked with the
/// holder's full name in `owner`; `owner` is untouched otherwise.
LockState GetLockOwner(wxString orderNumber, wxString& owner);

/// The readers of the runners above, for answers obtained elsewhere. An
/// answer that is not result XML is reported as the runners report it, and
/// the reader returns false with its outputs untouched.
bool ParseListRows(const std::string& answer, std::vector<wxString>& values);
bool ParseTwoColumnRows(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2);
bool ParseThreeColumnRows(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2,
                          std::vector<wxString>& col3);
bool ParseFourColumnRows(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2,
                         std::vector<wxString>& col3, std::vector<wxString>& col4);
bool ParseNColumnRows(const std::string& answer, const std::vector<const char*>& names,
                      std::vector<std::vector<wxString>>& columns);
bool ParseSevenColumnRows(const std::string& answer, std::vector<CCustomerSearchRow>& rows);
bool ParseTenColumnRows(const std::string& answer, std::vector<CContactDetailsRow>& rows);
bool ParseFirstRowThreeColumns(const std::string& answer, wxString& col1, wxString& col2, wxString& col3);
bool ParseFirstRowTextAndDate(const std::string& answer, wxString& text, wxString& dateText);
/// Outsourcing settings: COL1 group id, COL2 value, COL3 setting name.
bool ParseOutsourcingSettings(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2,
                              std::vector<wxString>& col3);

/// The same readers over a parsed answer.
void ReadListRows(const CResultXml& xml, std::vector<wxString>& values);
void ReadColumnRows(const CResultXml& xml, const std::vector<const char*>& names,
                    const std::vector<std::vector<wxString>*>& columns);
void ReadNColumnRows(const CResultXml& xml, const std::vector<const char*>& names,
                     std::vector<std::vector<wxString>>& columns);
