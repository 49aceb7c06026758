/*
 * Turns the XML text of a query's answer into the strings and row structures that callers hold.
 * Each public reader hands the text, its own name and a lambda to FirstRow or ForEachRow; these go
 * through ReadAnswer and run the lambda on row elements, where columns are picked by name. The COL
 * numbers are therefore a contract with the select that produced the answer: renumbering an alias
 * there means changing it here. Two readers also turn ids into names through reference tables
 * fetched before the rows are walked, and the component details reader sends further queries while
 * it walks them.
 */
#include "Common/Text/NumberText.h"
#include "platform/AsciiCase.h"
#include "Common/Db/ResultParsers.h"
#include "Common/Text/CUtils.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbRowReader.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/CAoOrderRolesTbl.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/RefData/CKVComponentStatusTbl.h"
#include "platform/WallTime.h"

#include <cstdlib>
#include <cstring>

using tinyxml2::XMLElement;

namespace
{

/// Parses the answer; on a usable one hands every row to `onRow`.
template <class OnRow>
bool ForEachRow(const std::string& xml, const char* reader, OnRow onRow)
{
    return ReadAnswer(xml, reader, [&](const CResultXml& result) {
        for (const XMLElement* row = result.FirstRow(); row; row = CResultXml::NextRow(row))
            onRow(row);
    });
}

/// Parses the answer; on a usable one with rows hands the first to `onRow`.
template <class OnRow>
bool FirstRow(const std::string& xml, const char* reader, OnRow onRow)
{
    // The result is ReadAnswer's alone. When there is no row, onRow is skipped and the outputs
    // stay as the caller passed them; a reader that has to reject a row must carry its own flag
    // out of the lambda, as ParsePreviousDataRows does.
    return ReadAnswer(xml, reader, [&](const CResultXml& result) {
        if (const XMLElement* row = result.FirstRow())
            onRow(row);
    });
}

/// Sets `field` byte by byte when the column is present.
void Bytes(const XMLElement* row, const char* name, wxString& field)
{
    // An absent column leaves the field's earlier value standing, so a caller that reuses a
    // structure can see old text in it.
    if (const char* text = DbRow::Raw(row, name))
        field = WidenBytes(text);
}

void Int(const XMLElement* row, const char* name, int32_t& field)
{
    // The field's present value goes in as the fallback, so a column that is absent keeps the
    // default its structure was built with.
    field = DbRow::Int(row, name, field);
}

std::vector<unsigned char> FromBase64(const char* text)
{
    // Most texts, a picture's megabytes among them, are plain base64: decoded
    // where they stand, in one pass.
    std::vector<unsigned char> bytes;
    if (Base64DecodeWellFormed(text, bytes))
        return bytes;
    // Encoders may wrap their lines; breaks and blanks carry no data.
    static const char kBlanks[] = "\r\n \t";
    // Declared outside the block below because text may point into its buffer until the final
    // decode.
    std::string plain;
    // Length of the part before the first blank, or of the whole text when there is none; in that
    // case nothing is copied and the refused text goes on to the second decoder as it stands.
    const size_t clean = std::strcspn(text, kBlanks);
    if (text[clean] != '\0')
    {
        // The blank-free start is copied in one go and only the rest is filtered. For
        // "QUJD\r\nREVG" clean is 4: "QUJD" is copied, the loop skips the two break characters and
        // adds "REVG", and "QUJDREVG" decodes to "ABCDEF".
        plain.assign(text, clean);
        for (const char* c = text + clean; *c; ++c)
            if (*c != '\r' && *c != '\n' && *c != ' ' && *c != '\t')
                plain += *c;
        text = plain.c_str();
    }
    return Base64DecodeBytes(text);
}

/// The ordering and paying flags: 1, 0, or -1 when the column is absent.
int32_t CustomerFlag(const XMLElement* row, const char* name)
{
    const char* text = DbRow::Raw(row, name);
    if (!text)
        return -1;
    // The dialects write the flag differently. Here only the exact text "0" means no; other texts
    // count as yes.
    if (IsOracleDialect)
        return std::strcmp(text, "0") == 0 ? 0 : 1;
    // In the other dialect the flag is a word, compared without regard to letter case: "False"
    // gives 0, "true" gives 1.
    return AsciiLower(WidenBytes(text)) == "false" ? 0 : 1;
}

/// The account id only when the whole text is a number.
void AccountId(const XMLElement* row, CCustomerInfoSearch& customer)
{
    // Parsed into a local first, so a refused text such as "12A" cannot disturb the id the
    // customer already has.
    int32_t id = 0;
    if (const char* text = DbRow::Raw(row, "COL0"))
        if (ParseDbInteger(DecodeDbText(text), id))
            customer.m_nAccountId = id;
}

/// A user id of the component file: absent leaves it, empty makes it -1.
void ComponentUserId(const XMLElement* row, const char* name, int32_t& field)
{
    // Tests for the element, not its text: an empty element passes and takes the -1 fallback
    // below, which the plain Int helper would not give it.
    if (!row->FirstChildElement(name))
        return;
    field = DbRow::Int(row, name, -1);
}

wxString NameOf(const ACorvexTable* table, int32_t id)
{
    // A missing table and an unknown id both end as an empty text, so the readers can pass on what
    // Instance() returned without checking it.
    const wxString* name = table ? table->GetName(id) : nullptr;
    return name ? *name : wxString();
}
}

// Column order is not entry order: COL8 goes to text[0], COL14 to text[1], COL11 to text[2], COL12
// to text[3] and COL15 to text[5]. text[4] is not written and keeps the caller's value.
bool ParseOrderInfoRows(const std::string& xml, CSevenColumnRow& row, bool base64Colours)
{
    return FirstRow(xml, "ParseOrderInfoRows", [&](const XMLElement* r) {
        if (const char* colours = DbRow::Raw(r, "COL8"))
        {
            if (base64Colours)
            {
                const std::vector<unsigned char> bytes = FromBase64(colours);
                // The decoded bytes carry no terminating zero, so their length has to be passed
                // along.
                row.text[0] = DecodeDbText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            }
            else
                row.text[0] = DecodeDbText(colours);
        }
        Bytes(r, "COL11", row.text[2]);
        const char* contact = DbRow::Raw(r, "COL13");
        // COL13 decides whether the name in COL12 counts. When it is absent or "0", text[3] is
        // emptied instead of being left alone, so a name from an earlier read cannot survive.
        const bool primary = contact && std::strcmp(contact, "0") != 0;
        row.text[3] = primary ? DbRow::Text(r, "COL12") : wxString();
        DbRow::Text(r, "COL14", row.text[1]);
        DbRow::Text(r, "COL15", row.text[5]);
    });
}

bool ParsePreviousDataRows(const std::string& xml, std::vector<unsigned char>& data, int32_t& byteCount,
                           wxString& type)
{
    // Captured by reference, since the lambda has no other way to report a corrupt blob to the
    // return below.
    bool intact = true;
    const bool read = FirstRow(xml, "ParsePreviousDataRows", [&](const XMLElement* r) {
        // Decoded into a local so that data is not replaced until the length has been checked.
        std::vector<unsigned char> bytes;
        if (const char* encoded = DbRow::Raw(r, "COL2"))
            bytes = FromBase64(encoded);
        const char* stated = DbRow::Raw(r, "COL1");
        // A stated length of 5 with "QUJD" in COL2 decodes to 3 bytes and is refused. The -1
        // fallback can match no size, and both sides are widened to a signed type because -1
        // compared with an unsigned size would turn into a huge number. Without COL1 there is
        // nothing to compare and the bytes are accepted.
        if (stated && static_cast<int64_t>(DbRow::Int(r, "COL1", -1)) != static_cast<int64_t>(bytes.size()))
        {
            KVLOG("Stored preview data is corrupt",
                  wxString::Format("stated length %s, decoded %zu bytes", WidenBytes(stated), bytes.size()));
            // Data and count are cleared together so they agree even for a caller that ignores the
            // result; type is not touched on this path.
            data.clear();
            byteCount = 0;
            intact = false;
            return;
        }
        data = std::move(bytes);
        // Counted from data, because bytes has just been moved from.
        byteCount = static_cast<int32_t>(data.size());
        Bytes(r, "COL3", type);
    });
    // Without a row intact stays true and the outputs are untouched, so a caller should empty them
    // beforehand if it must recognise that case.
    return read && intact;
}

bool ParseLockedAdRows(const std::string& xml, wxString& userName, wxString& telephone, wxString& lockTime,
                       wxString& userId, wxString& reason, wxString* storedLockTime)
{
    return FirstRow(xml, "ParseLockedAdRows", [&](const XMLElement* r) {
        userName = DbRow::Text(r, "COL1");
        telephone = DbRow::Text(r, "COL2");
        lockTime = DbRow::Text(r, "COL3");
        // The copy must be taken before the reformatting below, which overwrites lockTime with the
        // locale's form.
        if (storedLockTime)
            *storedLockTime = lockTime;
        wxDateTime when;
        // A time that cannot be parsed is shown as the database wrote it rather than dropped.
        if (WallTime::Parse(lockTime, true, when))
            lockTime = WallTime::Format(when, "%c");
        userId = DbRow::Text(r, "COL4");
        reason = DbRow::Text(r, "COL5");
    });
}

bool ParseSessionHistoryRows(const std::string& xml, std::vector<CSessionRow>& rows)
{
    // Emptied before the answer is read, so after a failure the caller holds no rows rather than
    // those of an earlier call. The other readers that clear work the same way.
    rows.clear();
    return ForEachRow(xml, "ParseSessionHistoryRows", [&](const XMLElement* r) {
        // Built afresh for each row, so a missing column gets the structure's default and not the
        // value of the row before.
        CSessionRow session;
        DbRow::DateTime(r, "COL1", session.start);
        DbRow::DateTime(r, "COL2", session.end);
        Int(r, "COL3", session.duration);
        Int(r, "COL4", session.userId);
        Int(r, "COL5", session.idleTime);
        rows.push_back(session);
    });
}

bool ParseHistoryPaneRows(const std::string& xml, std::vector<CHistoryRow>& rows)
{
    rows.clear();
    return ForEachRow(xml, "ParseHistoryPaneRows", [&](const XMLElement* r) {
        CHistoryRow entry;
        DbRow::Text(r, "COL1", entry.number);
        DbRow::Text(r, "COL2", entry.revision);
        // COL3 and COL4 are not read; the numbering resumes at COL5.
        Int(r, "COL5", entry.userId);
        DbRow::Text(r, "COL6", entry.workStation);
        DbRow::Text(r, "COL7", entry.action);
        DbRow::DateTime(r, "COL8", entry.time);
        DbRow::Text(r, "COL9", entry.comments);
        DbRow::Text(r, "COL10", entry.customerId);
        Int(r, "COL11", entry.previousStatusId);
        Int(r, "COL12", entry.newStatusId);
        rows.push_back(entry);
    });
}

bool ParseScheduleRows(const std::string& xml, std::vector<CScheduleRow>& rows)
{
    rows.clear();
    return ForEachRow(xml, "ParseScheduleRows", [&](const XMLElement* r) {
        CScheduleRow run;
        DbRow::Text(r, "COL1", run.adNumber);
        DbRow::Date(r, "COL2", run.startDate);
        DbRow::Date(r, "COL3", run.endDate);
        DbRow::Text(r, "COL4", run.placement);
        Int(r, "COL5", run.positionId);
        DbRow::Text(r, "COL6", run.sortText);
        Int(r, "COL7", run.zoneId);
        Int(r, "COL8", run.editionId);
        DbRow::Text(r, "COL9", run.product);
        rows.push_back(run);
    });
}

bool ParseInternetScheduleRows(const std::string& xml, std::vector<CFlightRow>& rows)
{
    rows.clear();
    return ForEachRow(xml, "ParseInternetScheduleRows", [&](const XMLElement* r) {
        CFlightRow flight;
        DbRow::Text(r, "COL1", flight.campaignNumber);
        Int(r, "COL2", flight.internetUnitId);
        DbRow::Date(r, "COL3", flight.startDate);
        DbRow::Date(r, "COL4", flight.endDate);
        Int(r, "COL5", flight.siteId);
        Int(r, "COL6", flight.sectionId);
        Int(r, "COL7", flight.pageId);
        Int(r, "COL8", flight.quantityRequested);
        rows.push_back(flight);
    });
}

bool ParseEproofInfoRows(const std::string& xml, std::vector<CEProofRow>& rows)
{
    // There is no clear here, so earlier rows stay in front of the new ones and reading the same
    // answer twice doubles them.
    return ForEachRow(xml, "ParseEproofInfoRows", [&](const XMLElement* r) {
        CEProofRow proof;
        DbRow::Date(r, "COL1", proof.deliveryDate);
        DbRow::Text(r, "COL2", proof.deliveryMedia);
        DbRow::Text(r, "COL3", proof.deliveryMethod);
        DbRow::Text(r, "COL4", proof.customerEmail);
        Bytes(r, "COL5", proof.customerAddressId);
        rows.push_back(proof);
    });
}

bool ParseGutterSizeRows(const std::string& xml, std::vector<CGutterSizeRow>& rows)
{
    return ForEachRow(xml, "ParseGutterSizeRows", [&](const XMLElement* r) {
        CGutterSizeRow gutter;
        Int(r, "COL1", gutter.id);
        DbRow::Text(r, "COL2", gutter.name);
        // Unlike the Int columns, the fallback is a fixed 0.0 and not the structure's own default.
        gutter.gutterSize = DbRow::Decimal(r, "COL3", 0.0);
        rows.push_back(gutter);
    });
}

bool ParseCustomerInfoRows(const std::string& xml, std::vector<CCustomerInfoSearch>& rows)
{
    rows.clear();
    return ForEachRow(xml, "ParseCustomerInfoRows", [&](const XMLElement* r) {
        CCustomerInfoSearch customer;
        DbRow::Text(r, "COL1", customer.m_strAccountNumber);
        DbRow::Text(r, "COL2", customer.m_strName);
        customer.m_nOrderedBy = CustomerFlag(r, "COL3");
        customer.m_nPaidBy = CustomerFlag(r, "COL4");
        DbRow::Text(r, "COL5", customer.m_strRole);
        AccountId(r, customer);
        rows.push_back(customer);
    });
}

bool ParseCustomerRolesRows(const std::string& xml, std::vector<CCustomerInfoSearch>& rows)
{
    rows.clear();
    const CAoOrderRolesTbl* roles = CAoOrderRolesTbl::Instance();
    return ForEachRow(xml, "ParseCustomerRolesRows", [&](const XMLElement* r) {
        CCustomerInfoSearch customer;
        DbRow::Text(r, "COL1", customer.m_strAccountNumber);
        DbRow::Text(r, "COL2", customer.m_strName);
        // Without COL3 the role keeps its default; with an id the table does not know it becomes
        // empty.
        if (DbRow::Has(r, "COL3"))
            customer.m_strRole = NameOf(roles, DbRow::Int(r, "COL3", 0));
        AccountId(r, customer);
        rows.push_back(customer);
    });
}

bool ParseContactPersonNotes(const std::string& xml, std::vector<CContactNoteRow>& rows)
{
    rows.clear();
    return ForEachRow(xml, "ParseContactPersonNotes", [&](const XMLElement* r) {
        CContactNoteRow note;
        Int(r, "COL1", note.noteId);
        DbRow::Text(r, "COL2", note.noteText);
        rows.push_back(note);
    });
}

bool ParseAccountNotes(const std::string& xml, std::vector<CAccountNotesRow>& rows)
{
    rows.clear();
    return ForEachRow(xml, "ParseAccountNotes", [&](const XMLElement* r) {
        CAccountNotesRow notes;
        DbRow::Text(r, "COL1", notes.customerNotes);
        DbRow::Text(r, "COL2", notes.adMaterialContact);
        DbRow::Text(r, "COL3", notes.graphicalProfiles);
        DbRow::Text(r, "COL4", notes.proofingContact);
        DbRow::Text(r, "COL5", notes.imageBank);
        rows.push_back(notes);
    });
}

bool ParseComponentRows(const std::string& xml, CComponentFileInfo& info)
{
    return FirstRow(xml, "ParseComponentRows", [&](const XMLElement* r) {
        info.notes = DbRow::Text(r, "COL1");
        DbRow::Date(r, "COL2", info.dateCreated);
        DbRow::Date(r, "COL3", info.dateLastModified);
        DbRow::Date(r, "COL4", info.dateLastAccessed);
        Bytes(r, "COL5", info.width);
        Bytes(r, "COL6", info.depth);
        ComponentUserId(r, "COL7", info.creatingUserId);
        ComponentUserId(r, "COL8", info.lastModifyUserId);
        ComponentUserId(r, "COL9", info.lastAccessUserId);
        // The factor is 1/1024, so a stored 2048 becomes 2. The check keeps the previous size when
        // the column is absent, where the 0.0 fallback would overwrite it.
        if (DbRow::Has(r, "COL10"))
            info.size = DbRow::Decimal(r, "COL10", 0.0) * 0.0009765625;
        Int(r, "COL11", info.neverDeleteFlag);
        Bytes(r, "COL12", info.productionGroupId);
    });
}

bool ParseComponentDetailsRows(const std::string& xml, std::vector<CComponentRow>& rows)
{
    rows.clear();
    const CGraphicTypeTbl* types = CGraphicTypeTbl::Instance();
    const CKVComponentStatusTbl* statuses = CKVComponentStatusTbl::Instance();
    const CKVAttributeTbl* attributes = CKVAttributeTbl::Instance();
    return ForEachRow(xml, "ParseComponentDetailsRows", [&](const XMLElement* r) {
        CComponentRow component;
        DbRow::Text(r, "COL1", component.id);
        DbRow::Text(r, "COL2", component.productionGroupId);
        DbRow::Text(r, "COL3", component.name);
        // There is no presence check here, unlike for status and attribute: a row without COL4 is
        // looked up as id 0.
        component.typeName = NameOf(types, DbRow::Int(r, "COL4", 0));
        DbRow::Text(r, "COL5", component.notes);
        DbRow::Text(r, "COL6", component.createdBy);
        DbRow::Text(r, "COL7", component.description);
        DbRow::Text(r, "COL8", component.extension);
        // Id and name are set together or not at all, so a row without a status keeps both
        // defaults.
        if (DbRow::Has(r, "COL9"))
        {
            component.statusId = DbRow::Int(r, "COL9", -1);
            component.statusName = NameOf(statuses, component.statusId);
        }
        const char* used = DbRow::Raw(r, "COL10");
        // Only the exact text "1" gives "YES"; an absent column gives "NO".
        component.placed = used && std::strcmp(used, "1") == 0 ? "YES" : "NO";
        DbRow::Text(r, "COL11", component.fileStatus);
        if (DbRow::Has(r, "COL12"))
        {
            component.attributeId = DbRow::Int(r, "COL12", -1);
            component.attributeName = NameOf(attributes, component.attributeId);
        }
        Int(r, "COL13", component.isCameraReady);
        Int(r, "COL14", component.isProcessed);
        DbRow::DateTime(r, "COL15", component.dateCreated);
        DbRow::DateTime(r, "COL16", component.dateLastEdit);
        if (DbRow::Has(r, "COL17"))
        {
            component.colorContentTypeId = DbRow::Int(r, "COL17", 0);
            // One synchronous request for each row that has COL17, so 200 such rows cost 200 round
            // trips before this reader returns. It can run in the middle of the walk because the
            // runners keep no state. The result is deliberately unused for control: on a failure
            // or an unknown id the name keeps its default and the row is still added, though a
            // failed call also shows its message to the user.
            RunScalarQuery(FillSqlTemplate("SELECT DISPLAYNAME as COL FROM GRCOLORCONTENTTYPE where id = ^1",
                                           {SqlInt(component.colorContentTypeId)}),
                           component.colorContentTypeName);
        }
        Int(r, "COL18", component.xPixelCount);
        Int(r, "COL19", component.yPixelCount);
        rows.push_back(component);
    });
}
