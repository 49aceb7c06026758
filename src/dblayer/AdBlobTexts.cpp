#include "src/dblayer/AdBlobTexts.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/WebserviceErrors.h"
#include "webservice/WsOperations.h"

#include <array>

namespace
{
CBlobDataCall BlobCall(const wxString& adNumber, bool isDigital, bool isInternet, int32_t internalNotesId,
                       bool isUpdate, int32_t notesId, const wxString& notes)
{
    CBlobDataCall call;
    call.adNumber = adNumber.empty() ? std::string("DBNull") : SevenBitText(adNumber);
    call.IsDigital = isDigital;
    call.IsInternet = isInternet;
    call.InternalNotesId = internalNotesId;
    call.IsUpdate = isUpdate;
    call.NotesId = notesId;
    call.Notes = EncodeSqlText(notes);
    return call;
}
}  // namespace

bool GetAdBlobData(bool isUpdate, const wxString& adNumber, bool isDigital, bool isInternet, int32_t internalNotesId,
                   wxString& orderMessage, wxString& prodComment, wxString& kvProdComment, wxString& orderNotes,
                   wxString& kvOrderNotes, wxString& invoiceText, wxString& contentText, wxString& manuscriptText,
                   int32_t notesId, const wxString& notes)
{
    const CBlobDataCall call = BlobCall(adNumber, isDigital, isInternet, internalNotesId, isUpdate, notesId, notes);
    const std::array<wxString*, 8> outputs = {&orderMessage, &prodComment,  &kvProdComment, &orderNotes,
                                              &kvOrderNotes, &invoiceText, &contentText,   &manuscriptText};
    CBlobTexts texts;
    std::string* const answers[] = {&texts.adOrderMsg,     &texts.adProdComment,  &texts.adKVProdComment,
                                    &texts.adOrderNotes,   &texts.adKVOrderNotes, &texts.adOrderInvText,
                                    &texts.adContentText,  &texts.adManusText};
    // A text the answer lacks stays as the caller had it.
    for (size_t i = 0; i < outputs.size(); ++i)
        *answers[i] = EncodeSqlText(*outputs[i]);

    CWsErrorReport report;
    const std::string url = SevenBitText(GetDbServiceUrl());
    bool ok = WsGetAdBlobData(url.c_str(), call, texts, std::to_string(LoggedInUserId.load()), &report) == 0;
    if (ok && report.isError != 0)
    {
        KVLOG("GetAdBlobData reported an error", WidenBytes(report.errorDescription.c_str()));
        ok = false;
    }
    if (!ok)
        ShowWebserviceError();
    else
        // Read as the call read them, as the texts of a typed search row are:
        // a list row and the ad's Order Info page show one text alike.
        for (size_t i = 0; i < outputs.size(); ++i)
            DecodeReplyTextInto(answers[i]->c_str(), *outputs[i]);
    for (wxString* output : outputs)
        if (*output == "null")
            output->clear();
    return ok;
}

StoredRead ReadAdBlobTexts(const wxString& adNumber, bool isDigital, bool isInternet, int32_t internalNotesId,
                           std::array<wxString, 8>& texts)
{
    const CBlobDataCall call = BlobCall(adNumber, isDigital, isInternet, internalNotesId, false, 0, wxString());
    CBlobTexts answer;
    CWsErrorReport report;
    const std::string url = SevenBitText(GetDbServiceUrl());
    const int status = WsGetAdBlobData(url.c_str(), call, answer, std::to_string(LoggedInUserId.load()), &report);
    CountServiceFailure(status);
    const WriteResult read = WriteResultOf(status, &report);
    if (read.IsRefused())
        return StoredRead::Refused;
    if (!read.IsLanded())
    {
        LogWebserviceFailure();
        return StoredRead::Failed;
    }
    const std::string* const answers[] = {&answer.adOrderMsg,    &answer.adProdComment,  &answer.adKVProdComment,
                                          &answer.adOrderNotes,  &answer.adKVOrderNotes, &answer.adOrderInvText,
                                          &answer.adContentText, &answer.adManusText};
    // Read as the page reads them, so that a text nobody changed compares equal.
    for (size_t i = 0; i < texts.size(); ++i)
    {
        texts[i].clear();
        DecodeReplyTextInto(answers[i]->c_str(), texts[i]);
        if (texts[i] == "null")
            texts[i].clear();
    }
    return StoredRead::Read;
}

WriteResult UpdateAdBlobText(const wxString& adNumber, bool isDigital, bool isInternet, int32_t notesId,
                             const wxString& notes, const Settle& settle)
{
    const CBlobDataCall call = BlobCall(adNumber, isDigital, isInternet, 0, true, notesId, notes);
    const std::string url = SevenBitText(GetDbServiceUrl());
    const std::string userId = std::to_string(LoggedInUserId.load());
    return RunWrite(WriteCall::Request("WS_GetAdBlobData",
                                       [&] {
                                           // The texts the answer carries are not wanted here.
                                           CBlobTexts texts;
                                           CWsErrorReport report;
                                           return WriteResultOf(
                                               WsGetAdBlobData(url.c_str(), call, texts, userId, &report), &report);
                                       }),
                    settle);
}

WriteResult ResetContactPersonPassword(const wxString& contactPersonId, const wxString& password, bool corvexChange)
{
    return ResetContactPersonsPassword({contactPersonId}, password, corvexChange);
}

WriteResult ResetContactPersonsPassword(const std::vector<wxString>& contactPersonIds, const wxString& password,
                                        bool corvexChange)
{
    if (password.empty() || contactPersonIds.empty())
        return WriteResult::RefusedWith("no password, or nobody to set it for");
    CResetPasswordCall call;
    for (const wxString& id : contactPersonIds)
        call.contactIds.push_back(EncodeSqlText(id));
    call.password = SevenBitText(password);
    call.bCorvexChangePassword = corvexChange;
    int outcome = 0;
    const std::string url = SevenBitText(GetDbServiceUrl());
    return RunWrite(WriteCall::Request("WS_ResetContactPersonPassword",
                                       [&] {
                                           outcome = 0;
                                           CWsErrorReport report;
                                           return WriteResultOf(
                                               WsResetContactPersonPassword(url.c_str(), call, outcome, &report),
                                               &report);
                                       })
                        .DoneWhen([&](const WriteResult&) { return outcome != 0; }),
                    Settle::None());
}
