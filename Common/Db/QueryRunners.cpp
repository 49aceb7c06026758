/*
 * Sends a select and unpacks its XML answer into lists, row structs or single values. The Read
 * functions do the unpacking; the Run functions reach them through RunAndRead, which sends the
 * statement, while the Parse functions apply them to an answer the caller already holds. The two
 * families therefore give the same result for the same answer. Some readers clear their output and
 * others append to it, and on failure most outputs stay as they were, so check the reader before
 * reusing a list. GetLockOwner stands apart, as it has to tell "no lock" from "no answer".
 */
#include "Common/Db/QueryRunners.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbRowReader.h"
#include "Common/Db/DbText.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "platform/WallTime.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/datetime.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using tinyxml2::XMLElement;

namespace
{
// Costs one extra walk over the rows, so that the lists can reserve their size before being
// filled.
size_t CountRows(const CResultXml& xml)
{
    size_t rows = 0;
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
        ++rows;
    return rows;
}

// Takes the column by position, so it also works for one without an alias, such as COUNT(*). The
// row must not be null.
wxString FirstColumn(const XMLElement* row)
{
    return DecodeDbText(CResultXml::RawText(row->FirstChildElement()));
}

/// Runs `sql`, and on a usable answer hands it to `read`.
template <class Reader>
bool RunAndRead(const wxString& sql, Reader read)
{
    CDbSelect select;
    if (!select.Run(sql))
        return false;
    // Taken after the call and before the reading, so AcceptAnswerNumbers judges only the numbers
    // refused while `read` worked on this answer. By then `read` has already written to its
    // outputs, even if the result is false.
    const size_t refusedBefore = DbRow::RefusedNumbers();
    read(select.Result());
    return AcceptAnswerNumbers(refusedBefore, sql);
}

// Pairs names and lists by position: the first name fills the first list.
void ReadNamedColumns(const CResultXml& xml, std::initializer_list<const char*> names,
                      std::initializer_list<std::vector<wxString>*> columns)
{
    ReadColumnRows(xml, std::vector<const char*>(names), std::vector<std::vector<wxString>*>(columns));
}

// Appends to `rows` without clearing them, so a reused list keeps its earlier customers.
void ReadCustomerRows(const CResultXml& xml, std::vector<CCustomerSearchRow>& rows)
{
    static const char* const kNamed[] = {"COL1", "COL2", "COL3", "COL4", "COL5", "COL6", "COL7"};
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        CCustomerSearchRow r;
        r.accountId = DbRow::Int(row, "COL1", r.accountId);
        wxString* texts[] = {&r.accountNumber, &r.name, &r.address, &r.city, &r.telephone, &r.email};
        // The texts start at the second name because COL1 is the account id: texts[0] reads COL2
        // and texts[5] reads COL7. A column missing from the row leaves its field as the struct
        // initialised it.
        for (int i = 0; i < 6; ++i)
            if (const char* text = CResultXml::RawColumn(row, kNamed[i + 1]))
                *texts[i] = DecodeDbText(text);
        // The customer type comes as an unnamed extra column: the first
        // element that is none of the seven.
        for (const XMLElement* col = row->FirstChildElement(); col; col = col->NextSiblingElement())
        {
            // With COL1 to COL7 followed by an element of another name, the seven are passed over
            // and that element gives the type. Adding an eighth named column to the select without
            // listing it in kNamed would make it the type.
            const bool named = std::any_of(std::begin(kNamed), std::end(kNamed),
                                           [col](const char* n) { return std::strcmp(n, col->Name()) == 0; });
            if (!named)
            {
                r.customerType = DecodeDbText(CResultXml::RawText(col));
                break;
            }
        }
        rows.push_back(r);
    }
}

// Appends one entry per row and does not clear `rows`. The aliases COL1 to COL10 must follow the
// field order used here, as nothing else ties a column to its field.
void ReadContactRows(const CResultXml& xml, std::vector<CContactDetailsRow>& rows)
{
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        CContactDetailsRow r;
        r.email = CResultXml::Column(row, "COL1");
        r.primaryTelephone = CResultXml::Column(row, "COL2");
        r.primaryExtension = CResultXml::Column(row, "COL3");
        r.secondaryTelephone = CResultXml::Column(row, "COL4");
        r.secondaryExtension = CResultXml::Column(row, "COL5");
        r.faxNumber = CResultXml::Column(row, "COL6");
        r.cellPhone = CResultXml::Column(row, "COL7");
        r.sex = CResultXml::Column(row, "COL8");
        r.fullName = CResultXml::Column(row, "COL9");
        r.contactPersonId = CResultXml::Column(row, "COL10");
        rows.push_back(r);
    }
}

void ReadFirstRowThree(const CResultXml& xml, wxString& col1, wxString& col2, wxString& col3)
{
    // Cleared first, so an answer without rows gives three empty texts instead of those of an
    // earlier call.
    col1.clear();
    col2.clear();
    col3.clear();
    if (const XMLElement* row = xml.FirstRow())
    {
        col1 = CResultXml::Column(row, "COL1");
        col2 = CResultXml::Column(row, "COL2");
        col3 = CResultXml::Column(row, "COL3");
    }
}

void ReadFirstRowTextAndDate(const CResultXml& xml, wxString& text, wxString& dateText)
{
    const XMLElement* row = xml.FirstRow();
    // No row leaves both outputs untouched, unlike ReadFirstRowThree, so the caller's initial
    // values remain.
    if (!row)
        return;
    text = CResultXml::Column(row, "COL1");
    const wxString raw = CResultXml::Column(row, "COL2");
    if (raw.empty())
    {
        dateText.clear();
        return;
    }
    wxDateTime when;
    size_t used = 0;
    // The parse counts only if it used up the whole text; a date followed by anything else is
    // shown raw instead of losing its tail. "%c" gives the date and time in the form of the
    // current locale.
    if (WallTime::Parse(raw, true, when, &used) && used == raw.length())
        dateText = WallTime::Format(when, "%c");
    else
        dateText = raw;  // not in the service's form: shown as it came
}

// The quotes around ^1 belong to the template, so the value put in must be escaped text without
// quotes of its own.
const wxString kSavedSearchesOfUser = "SELECT DISTINCT VARNAME as COL FROM SHAPPSETTINGS WHERE "
                                      "\t\t\t\t\t\t\t\t\t\t"
                                      "VarName like '%.kvx' and ProgramID=161 AND UserID ='^1'";
// Picks searches that belong to no user and whose link row names no production group. The inner
// join means that a search without any link row is not listed.
const wxString kGeneralSavedSearches = "SELECT DISTINCT s.VARNAME as COL FROM SHAPPSETTINGS s "
                                       "\t\t\t\t\t\t\t\t\t\t"
                                       "Inner join KV_ProdGroupShAppSettings mps on mps.shappsettingid = s.id "
                                       "\t\t\t\t\t\t\t\t\t\t"
                                       "WHERE s.VarName like '%.kvx' AND s.USERID is null "
                                       "\t\t\t\t\t\t\t\t\t\t"
                                       "AND mps.productiongroupid is null and s.ProgramID=161";
// The inner select turns the order number into the object id under which the lock is stored.
const wxString kLockOwner =
    "Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = '^1')";
}

// Replaces the contents of `values`, with the first column of each row in answer order.
void ReadListRows(const CResultXml& xml, std::vector<wxString>& values)
{
    values.clear();
    values.reserve(CountRows(xml));
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
        AppendDbText(CResultXml::RawText(row->FirstChildElement()), values);
}

void ReadColumnRows(const CResultXml& xml, const std::vector<const char*>& names,
                    const std::vector<std::vector<wxString>*>& columns)
{
    const size_t rows = CountRows(xml);
    // All the lists are cleared, even one that has no matching name, so no old rows can mix with
    // the new ones.
    for (std::vector<wxString>* column : columns)
    {
        column->clear();
        column->reserve(rows);
    }
    // Surplus names or lists are ignored, which keeps the index below inside both vectors.
    const size_t n = std::min(names.size(), columns.size());
    // Each row adds one entry to every paired list, so the same index in all of them means the
    // same row.
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
        for (size_t i = 0; i < n; ++i)
            AppendDbText(CResultXml::RawColumn(row, names[i]), *columns[i]);
}

// Appends, in contrast to ReadColumnRows, so that several answers can be gathered in the same
// lists. Lists are added when there are fewer than names, and surplus ones are left alone.
void ReadNColumnRows(const CResultXml& xml, const std::vector<const char*>& names,
                     std::vector<std::vector<wxString>>& columns)
{
    const size_t count = names.size();
    if (columns.size() < count)
        columns.resize(count);
    const size_t rows = CountRows(xml);
    for (size_t i = 0; i < count; ++i)
        columns[i].reserve(columns[i].size() + rows);
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        // The columns come in the select's order: read so while they do.
        size_t next = 0;
        // Walking the siblings avoids a search by name for each column. With names COL1, COL2,
        // COL3 and a row that lacks COL2, this loop takes COL1 and stops at COL3; the loop after
        // it then adds an empty COL2 and finds COL3 by name.
        for (const XMLElement* col = row->FirstChildElement();
             col && next < count && std::strcmp(col->Name(), names[next]) == 0; col = col->NextSiblingElement())
            AppendDbText(CResultXml::RawText(col), columns[next++]);
        // From a NULL left out on, each by its name: a missing one is empty.
        for (; next < count; ++next)
            AppendDbText(CResultXml::RawColumn(row, names[next]), columns[next]);
    }
}

// The Parse functions from here on send nothing. Each returns what ReadAnswer says about the
// answer text and leaves the unpacking to the reader that its Run counterpart uses.
bool ParseListRows(const std::string& answer, std::vector<wxString>& values)
{
    return ReadAnswer(answer, "ParseListRows", [&](const CResultXml& xml) { ReadListRows(xml, values); });
}

bool ParseTwoColumnRows(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2)
{
    return ReadAnswer(answer, "ParseTwoColumnRows", [&](const CResultXml& xml) {
        ReadNamedColumns(xml, {"COL1", "COL2"}, {&col1, &col2});
    });
}

bool ParseThreeColumnRows(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2,
                          std::vector<wxString>& col3)
{
    return ReadAnswer(answer, "ParseThreeColumnRows", [&](const CResultXml& xml) {
        ReadNamedColumns(xml, {"COL1", "COL2", "COL3"}, {&col1, &col2, &col3});
    });
}

// The columns come back in the order of the aliases COL1, COL2, COL3; what they mean is up to the
// caller's statement.
bool ParseOutsourcingSettings(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2,
                              std::vector<wxString>& col3)
{
    return ParseThreeColumnRows(answer, col1, col2, col3);
}

bool ParseFourColumnRows(const std::string& answer, std::vector<wxString>& col1, std::vector<wxString>& col2,
                         std::vector<wxString>& col3, std::vector<wxString>& col4)
{
    return ReadAnswer(answer, "ParseFourColumnRows", [&](const CResultXml& xml) {
        ReadNamedColumns(xml, {"COL1", "COL2", "COL3", "COL4"}, {&col1, &col2, &col3, &col4});
    });
}

bool ParseNColumnRows(const std::string& answer, const std::vector<const char*>& names,
                      std::vector<std::vector<wxString>>& columns)
{
    return ReadAnswer(answer, "ParseNColumnRows",
                      [&](const CResultXml& xml) { ReadNColumnRows(xml, names, columns); });
}

bool ParseSevenColumnRows(const std::string& answer, std::vector<CCustomerSearchRow>& rows)
{
    return ReadAnswer(answer, "ParseSevenColumnRows", [&](const CResultXml& xml) { ReadCustomerRows(xml, rows); });
}

bool ParseTenColumnRows(const std::string& answer, std::vector<CContactDetailsRow>& rows)
{
    return ReadAnswer(answer, "ParseTenColumnRows", [&](const CResultXml& xml) { ReadContactRows(xml, rows); });
}

bool ParseFirstRowThreeColumns(const std::string& answer, wxString& col1, wxString& col2, wxString& col3)
{
    return ReadAnswer(answer, "ParseFirstRowThreeColumns", [&](const CResultXml& xml) {
        ReadFirstRowThree(xml, col1, col2, col3);
    });
}

bool ParseFirstRowTextAndDate(const std::string& answer, wxString& text, wxString& dateText)
{
    return ReadAnswer(answer, "ParseFirstRowTextAndDate", [&](const CResultXml& xml) {
        ReadFirstRowTextAndDate(xml, text, dateText);
    });
}

// The result of RunAndRead is not used: false covers both no answer and no row, and `value` is
// then unchanged. A row with an empty first column still counts as found.
bool RunScalarQuery(const wxString& sql, wxString& value)
{
    bool found = false;
    RunAndRead(sql, [&](const CResultXml& xml) {
        if (const XMLElement* row = xml.FirstRow())
        {
            value = FirstColumn(row);
            found = true;
        }
    });
    return found;
}

// Cleared before the call as well, so a failed select leaves an empty list and not the values of
// an earlier one.
bool RunListQuery(const wxString& sql, std::vector<wxString>& values)
{
    values.clear();
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadListRows(xml, values); });
}

// Takes the first number of the answer. False also when the answer holds no number at all, for
// instance a single NULL; `value` is written only on true.
bool RunNumberQuery(const wxString& sql, int32_t& value)
{
    std::vector<int32_t> values;
    if (!RunNumberListQuery(sql, values) || values.empty())
        return false;
    value = values.front();
    return true;
}

// Rows whose first column has no value are skipped, so the list can be shorter than the answer and
// its index is not a row number.
bool RunNumberListQuery(const wxString& sql, std::vector<int32_t>& values)
{
    values.clear();
    if (RunAndRead(sql, [&](const CResultXml& xml) {
            for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
                if (const XMLElement* column = row->FirstChildElement(); column && DbRow::Has(row, column->Name()))
                    values.push_back(DbRow::Int(row, column->Name(), 0));
        }))
        return true;
    // A refused number fails the whole answer after some values were already added, so these are
    // dropped instead of handing back a partial list.
    values.clear();
    return false;
}

// Mode 0 lists the searches of one user, mode 2 the general ones, for which `userId` is not used.
// Any other mode returns false without sending anything, and `names` is then left as it was.
bool ReadSavedSearchRows(const wxString& userId, int mode, std::vector<wxString>& names)
{
    wxString sql;
    if (mode == 0)
        sql = FillSqlTemplate(kSavedSearchesOfUser, {SqlEscape(userId)});
    else if (mode == 2)
        sql = kGeneralSavedSearches;
    else
        return false;
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadListRows(xml, names); });
}

// Clears both lists up front, so they are empty after a failed call, whereas AppendTwoColumnQuery
// leaves them alone when no usable answer comes.
bool RunTwoColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2)
{
    col1.clear();
    col2.clear();
    return AppendTwoColumnQuery(sql, col1, col2);
}

bool AppendTwoColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2)
{
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadNamedColumns(xml, {"COL1", "COL2"}, {&col1, &col2}); });
}

// The lists are cleared only once an answer is being read. After a call without one they still
// hold their old rows, so the result must be checked before they are used.
bool RunThreeColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2,
                         std::vector<wxString>& col3)
{
    return RunAndRead(sql, [&](const CResultXml& xml) {
        ReadNamedColumns(xml, {"COL1", "COL2", "COL3"}, {&col1, &col2, &col3});
    });
}

bool RunFourColumnQuery(const wxString& sql, std::vector<wxString>& col1, std::vector<wxString>& col2,
                        std::vector<wxString>& col3, std::vector<wxString>& col4)
{
    return RunAndRead(sql, [&](const CResultXml& xml) {
        ReadNamedColumns(xml, {"COL1", "COL2", "COL3", "COL4"}, {&col1, &col2, &col3, &col4});
    });
}

// Adds to `columns`, because ReadNColumnRows does not clear. Pass an empty vector to get the rows
// of this select alone.
bool RunNColumnQuery(const wxString& sql, const std::vector<const char*>& names,
                     std::vector<std::vector<wxString>>& columns)
{
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadNColumnRows(xml, names, columns); });
}

// Adds its customers after those already in `rows`; the seven-column name does not count the
// unnamed customer type.
bool RunSevenColumnQuery(const wxString& sql, std::vector<CCustomerSearchRow>& rows)
{
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadCustomerRows(xml, rows); });
}

bool RunTenColumnQuery(const wxString& sql, std::vector<CContactDetailsRow>& rows)
{
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadContactRows(xml, rows); });
}

// An answer without rows is a success with three empty texts; a call without an answer leaves them
// as they were.
bool RunThreeScalarQuery(const wxString& sql, wxString& col1, wxString& col2, wxString& col3)
{
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadFirstRowThree(xml, col1, col2, col3); });
}

// True does not prove that a row came: without one, both texts keep the values the caller gave
// them.
bool RunTextAndDateQuery(const wxString& sql, wxString& text, wxString& dateText)
{
    return RunAndRead(sql, [&](const CResultXml& xml) { ReadFirstRowTextAndDate(xml, text, dateText); });
}

// `owner` is written only for Locked, and even then not when the users table is missing, so the
// caller should pass it in empty. Holder "57" gives Locked with that user's name, an empty holder
// gives Unlocked, and "abc" gives Unknown.
LockState GetLockOwner(wxString orderNumber, wxString& owner)
{
    CDbSelect select;
    // Unknown is kept apart from Unlocked so that a failed call is not taken for a free order.
    if (!select.Run(FillSqlTemplate(kLockOwner, {SqlEscape(orderNumber)})))
        return LockState::Unknown;
    const XMLElement* row = select.FirstRow();
    // An order number that matches no order also ends here, since the statement then finds no lock
    // row.
    if (!row)
        return LockState::Unlocked;
    // A NULL holder is no lock; a holder that is no number is no answer.
    const wxString holder = FirstColumn(row);
    int32_t userId = 0;
    if (!holder.empty() && !ReadAnswerInt(holder, userId, "the lock's holder"))
        return LockState::Unknown;
    // An empty holder skipped the parse and left 0, so it is caught here together with zero and
    // negative ids.
    if (userId <= 0)
        return LockState::Unlocked;
    // Locked all the same when the users table can't be had: only the name is missing.
    if (CUsrUsersTbl* users = CUsrUsersTbl::Instance())
        owner = users->GetFullName(userId);
    return LockState::Locked;
}

