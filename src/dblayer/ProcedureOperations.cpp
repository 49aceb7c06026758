#include "src/dblayer/ProcedureOperations.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbText.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "src/dblayer/DbOperationFrame.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

#include <vector>

namespace
{
// The queues leave a mark in the query log that the request went out.
void LogQueued(const char* message)
{
    LogQueryEntry(message, "Completed");
}

wxString UnlessNull(const wxString& value)
{
    return value == "null" ? wxString() : value;
}
}  // namespace

WriteResult SetAdGutterSize(const wxString& adId, int32_t gutterSizeId, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(adId).Number(gutterSizeId);
    return RunWrite(WriteCall::Procedure("PI_KV_ADINFOASGUTTERSIZE", 1, values).DoneWhen([](const WriteResult& r) {
                        return r.FirstNumber() > 0;
                    }),
                    settle);
}

bool SaveProdGroupShAppSettings(int32_t& id, int32_t productionGroupId, int32_t settingsRowId)
{
    CProcedureValues values;
    values.Number(productionGroupId, DbNull::WhenNotPositive).Number(settingsRowId);
    // Its one road, the shared saved search, takes a link that failed back
    // with the pieces it links (parked or not): a lost answer needs no
    // settling of its own and is told as the service's failure.
    const WriteResult r = RunWrite(WriteCall::Procedure("PI_KV_PRODGROUPSHAPPSETTINGS", 1, values)
                                       .DoneWhen([](const WriteResult& w) { return w.FirstNumber() > 0; }),
                                   Settle::None());
    // The answer's id, also one that says it was not done.
    if (!r.outputs.empty())
        id = OutputNumber(r.outputs.front().parameterValue, "the settings row's id");
    if (!r.IsLanded() && !r.IsRefused())
        ShowWebserviceError();
    return r.IsLanded();
}

WriteResult SetAdProdComplexity(const wxString& adId, const wxString& complexityId, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(adId).IdText(complexityId);
    return RunWrite(WriteCall::Procedure("PI_KV_AOADPRODCOMPLEXITY", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    }),
                    settle);
}

WriteResult ChangeAssignTo(const wxString& adIds, const wxString& comment, const wxString& workStation,
                           const wxString& actionId, const wxString& userId, const wxString& assigneeId, int32_t adKind,
                           const Settle& settle)
{
    CProcedureValues values;
    values.IdText(adIds)
        .FreeText(comment)
        .IdText(workStation)
        .IdText(actionId)
        .IdText(userId)
        .IdText(assigneeId, DbNull::WhenEmpty)
        .Number(adKind);
    // -2 is the procedure's "done, nothing to record"; other values of 0 or
    // less say it failed.
    return RunWrite(WriteCall::Procedure("PDU_KV_CHANGEASSIGNTO", 1, values).DoneWhen([](const WriteResult& r) {
        const int32_t result = r.FirstNumber();
        return r.HasValue() && (result > 0 || result == -2);
    }),
                    settle);
}

bool CallFetchOrderInfoProc(int32_t first, int32_t second, const wxString& third, const wxString& fourth,
                            int32_t fifth, const wxString& sixth, CSevenColumnRow& row, bool internet)
{
    CProcedureValues values;
    values.Number(first)
        .Number(second, DbNull::WhenEmptyOrMinusOne)
        .IdText(third, DbNull::WhenEmpty)
        .IdText(fourth, DbNull::WhenEmpty)
        .Number(fifth, DbNull::WhenEmptyOrMinusOne)
        .IdText(sixth, DbNull::WhenEmpty);
    const CProcedureAnswer answer = RunProcedure(ReadingProcedure::FetchOrderInfo, values);
    auto output = [&](size_t position) { return UnlessNull(ProcedureOutputText(answer, position)); };

    row.text[0] = internet ? wxString() : output(0);
    row.text[2] = output(1);
    row.text[3] = output(2);
    row.text[1] = output(4);
    row.text[5] = output(5);
    row.text[6] = output(6);
    if (internet && (output(3).empty() || output(3) == "0"))
        row.text[3].clear();
    return HasProcedureOutput(answer, 0);
}

WriteResult QueueCameraReady(const CCameraReadyQueueEntry& entry)
{
    CProcedureValues values;
    values.Number(entry.adId, DbNull::WhenEmptyOrMinusOne)
        .IdText(entry.recipients, DbNull::WhenEmpty)
        .IdText(entry.comment, DbNull::WhenEmpty);
    const WriteResult queued = RunWrite(WriteCall::Procedure("PI_KV_CAMERAREADYQUEUE", 0, values), Settle::None());
    LogQueued("CallPI_KV_CAMERAREADYQUEUE");
    return queued;
}

WriteWords CameraReadyQueueWords()
{
    WriteWords words;
    words.refused = _("CameraReady Mail Not queued.");
    words.caption = _("Camera Ready Queue Error");
    words.style = wxOK | wxICON_INFORMATION;
    words.whether = _("the CameraReady Mail was queued");
    words.lookIn = _("the queue");
    return words;
}

WriteResult QueueOutsourcing(const std::array<wxString, 8>& texts)
{
    CProcedureValues values;
    for (size_t i = 0; i < texts.size(); ++i)
        values.IdText(texts[i], i < 2 ? DbNull::WhenEmptyOrMinusOne : DbNull::WhenEmpty);
    const WriteResult queued = RunWrite(WriteCall::Procedure("PI_KV_OUTSOURCEQUEUE", 1, values), Settle::None());
    LogQueued("CALLPI_KV_OUTSOURCEQUEUE");
    return queued;
}

namespace
{
/// `column` holding `value` as the procedure stored it: an empty value
/// went as NULL.
wxString ContactColumnIs(const char* column, const wxString& value)
{
    return value.empty() ? wxString(" AND ") + column + " IS NULL" : wxString(" AND ") + column + " = " + SqlQuote(value);
}

/// The new person of the account, newer than the mark, with the name,
/// phone and e-mail it was given (people of one customer often share its
/// phone: another workstation's new person is not ours).
wxString NewContactReadBack(const CContactPersonSave& save, const wxString& mark)
{
    const CContactPersonRow& person = save.person;
    return "SELECT MAX(CONTACTPERSONID) AS COL FROM CONTACTPERSON WHERE CONTACTPERSONID > " + mark +
           " AND ACCOUNTID = " + SqlIdOrNull(person.accountId) +
           ContactColumnIs("PRIMARYTELEPHONE", SevenBitText(person.phone)) +
           ContactColumnIs("FIRSTNAME", person.firstName) + ContactColumnIs("LASTNAME", person.lastName) +
           ContactColumnIs("EMAILADDRESS", SevenBitText(person.email));
}

wxString ContactSaveMarkSql(const CContactPersonSave& save)
{
    if (save.person.contactPersonId.empty())
        return "SELECT MAX(CONTACTPERSONID) AS COL FROM CONTACTPERSON";
    return "SELECT MAX(NoteId) AS COL FROM contactPersonNotes WHERE OwnerLinkId = " +
           SqlIdOrNull(save.person.contactPersonId);
}

/// The id found by `sql` (0 when none, -1 when it could not be read).
int32_t ReadBackId(const wxString& sql)
{
    std::vector<int32_t> rows;
    if (!RunNumberListQuery(sql, rows))
        return -1;
    return rows.empty() ? 0 : rows.front();
}

/// What a contact person's save is found by after its answer got lost: the
/// new person, or the person's newest note newer than the mark whose text
/// is the one sent (another workstation may have noted something since).
/// 0 when none, -1 when it could not be read.
int32_t ReadBackContactSave(const CContactPersonSave& save, const wxString& mark)
{
    if (save.person.contactPersonId.empty())
        return ReadBackId(NewContactReadBack(save, mark));
    std::vector<wxString> ids, texts;
    if (!RunTwoColumnQuery("SELECT NoteId AS COL1, NoteText AS COL2 FROM contactPersonNotes WHERE NoteId > " + mark +
                               " AND OwnerLinkId = " + SqlIdOrNull(save.person.contactPersonId) +
                               " ORDER BY NoteId DESC",
                           ids, texts))
        return -1;
    for (size_t i = 0; i < ids.size() && i < texts.size(); ++i)
        if (texts[i] == save.newNote)
        {
            int32_t id = 0;
            return ReadAnswerInt(ids[i], id, "the note's id") ? id : -1;
        }
    return 0;
}

}  // namespace

const char* const kNoContactSaveMark = "none";

bool ReadContactSaveMark(CContactPersonSave& save)
{
    // Sent twice, a new person or a new note would be stored twice: what is
    // there already is marked first, so a lost answer can be read back.
    if (!save.mark.empty() || (!save.person.contactPersonId.empty() && save.newNote.empty()))
        return true;
    int32_t last = -1;
    {
        const CQuietReads quiet;
        last = ReadBackId(ContactSaveMarkSql(save));
    }
    if (last < 0 && LastDbCallRefused())
    {
        // A service that refuses the look still takes the save: it goes
        // out unmarked, and a lost answer stays not known.
        KVLOG("The contact person's save goes out without a mark: the service refused its read", save.person.contactPersonId);
        save.mark = kNoContactSaveMark;
        return true;
    }
    if (last < 0)
    {
        // Unreachable: the save does not go, and the outage is told.
        ShowWebserviceError();
        return false;
    }
    save.mark = SqlInt(last);
    return true;
}

WriteResult SaveContactPersonDetails(CContactPersonSave& save)
{
    CContactPersonRow& person = save.person;
    CProcedureValues values;
    values.IdText(person.accountId, DbNull::WhenEmpty)
        .IdText(person.contactPersonId.empty() ? wxString("-1") : person.contactPersonId)
        .FreeText(person.title, DbNull::WhenEmpty)
        .FreeText(person.firstName, DbNull::WhenEmpty)
        .FreeText(person.middleInitial, DbNull::WhenEmpty)
        .FreeText(person.lastName, DbNull::WhenEmpty)
        .IdText(person.phone, DbNull::WhenEmpty)
        .IdText(person.extension, DbNull::WhenEmpty)
        .IdText(person.cellPhone, DbNull::WhenEmpty)
        .IdText(person.email, DbNull::WhenEmpty)
        .IdText(person.sex, DbNull::WhenEmpty)
        .Flag(person.isPrimaryContact)
        .IdText(save.roleIds, DbNull::WhenEmpty)
        .FreeText(save.newNote, DbNull::WhenEmpty)
        .IdText(person.businessAreaId, DbNull::WhenEmpty);
    const std::string name = save.procedureName.utf8_str().data();
    const bool addsRows = person.contactPersonId.empty() || !save.newNote.empty();
    if (!ReadContactSaveMark(save))
        return WriteResult::NeverSent();  // the runner told why
    WriteCall call = WriteCall::Procedure(name.c_str(), 1, values);
    // The procedure answers the person's id, or 0 or less when it did not save.
    call.DoneWhen([](const WriteResult& r) { return r.HasValue() && r.FirstNumber() > 0; });
    WriteResult saved;
    if (addsRows)
    {
        // Sent twice, a new person or a new note would be stored twice: it is
        // looked for after the mark read before.
        const wxString mark = save.mark == kNoContactSaveMark ? wxString() : save.mark;
        saved = RunWrite(call, Settle::OwnEntryAfterMark([mark] { return mark; }, [&save](const wxString& after) {
                             int32_t found = ReadBackContactSave(save, after);
                             // A second look settles the first's failure.
                             if (found < 0)
                                 found = ReadBackContactSave(save, after);
                             if (found < 0)
                                 return EndState::Unread;
                             if (found == 0)
                                 return EndState::NotThere;
                             if (save.person.contactPersonId.empty())
                                 save.person.contactPersonId = SqlInt(found);
                             return EndState::There;
                         }));
    }
    else
        // The same values again do no harm: the second answer settles the first.
        saved = RunWrite(call, Settle::SendAgain());
    if (saved.HasValue() && person.contactPersonId.empty())
        person.contactPersonId = DecodeDbText(saved.FirstValue().c_str());
    return saved;
}

bool ContactEmailInUse(const WriteResult& saved)
{
    return saved.IsRefused() && !saved.outputs.empty() && OutputNumber(saved.outputs.front().parameterValue, "the save's error code") == -1;
}

WriteResult SaveAccountNotes(const wxString& accountId, const wxString& customerNotes, const wxString& adMaterial,
                             const wxString& graphicalProfiles, const wxString& proofing, const wxString& imageBank,
                             const wxString& selector)
{
    CProcedureValues values;
    values.IdText(accountId, DbNull::WhenEmpty)
        .FreeText(customerNotes, DbNull::WhenEmpty)
        .FreeText(adMaterial, DbNull::WhenEmpty)
        .FreeText(graphicalProfiles, DbNull::WhenEmpty)
        .FreeText(proofing, DbNull::WhenEmpty)
        .FreeText(imageBank, DbNull::WhenEmpty)
        .IdText(selector, DbNull::WhenEmpty);
    // The row is written whole: the same texts again settle the first try.
    return RunWrite(WriteCall::Procedure("PI_KV_ACCOUNTNOTES", 1, values), Settle::SendAgain());
}

WriteResult SaveOrderNotes(const wxString& orderKey, const wxString& notes, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(orderKey, DbNull::WhenEmpty).FreeText(notes, DbNull::WhenEmpty);
    return RunWrite(WriteCall::Procedure("PI_KV_ORDERNOTES", 1, values), settle);
}

WriteResult DeleteContactPerson(const wxString& contactPersonId)
{
    CProcedureValues values;
    values.Constant("0").IdText(contactPersonId.empty() ? wxString("-1") : contactPersonId);
    // Deleted twice, the person is gone all the same: a second try settles
    // the first's lost answer.
    return RunWrite(WriteCall::Procedure("PD_CONTACTPERSON", 1, values), Settle::SendAgain());
}

WriteResult UpdateReminderQueue(const wxString& adNumber)
{
    CProcedureValues values;
    values.IdText(adNumber, DbNull::WhenEmpty);
    // Sent again, a lost request could queue the customer a second reminder,
    // and nothing the program may read tells whether it is queued.
    return RunWrite(WriteCall::Procedure("PU_KV_REMINDERQUEUE", 1, values), Settle::None());
}

bool GetExternalCategory(wxString& category)
{
    CProcedureValues values;
    values.Constant("1");
    const CProcedureAnswer answer = RunProcedure(ReadingProcedure::ExternalCategory, values);
    if (HasProcedureOutput(answer, 1))
        category = ProcedureOutputText(answer, 1);
    return answer.HasValue() && answer.FirstNumber() > 0;
}
