#include "src/dialogmodels/EProofMail.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/dblayer/OutgoingMail.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/XMLWriter.h"
#include "webservice/WsOperations.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace
{
const char* const kMailFailed = "Send mail operation failed.";
// The service's answer for a mail whose recipient it does not know.
constexpr int kRecipientNotFound = -7;
// The sales-rep answer that means the mail went, though without a history row.
constexpr int kMailWithoutHistory = -2;

std::string MailXmlEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The addresses of one list joined by ";" (a comma inside an address turns
// into ";" as well).
std::string AddressElementText(const std::vector<wxString>& addresses)
{
    wxString joined;
    for (const wxString& address : addresses)
        joined += address + ",";
    if (!joined.empty())
        joined.RemoveLast();
    joined.Replace(",", ";");
    return MailXmlEscaped(SevenBitText(joined));
}

std::vector<std::string> MailFreeTextList(const std::vector<wxString>& addresses)
{
    std::vector<std::string> out;
    for (const wxString& address : addresses)
        out.push_back(EncodeSqlText(address));
    return out;
}

std::string MailServiceUrl()
{
    return SevenBitText(GetDbServiceUrl());
}

std::string MailUserIdText()
{
    return std::to_string(LoggedInUserId.load());
}

// A mail answers a history id; a negative one is the service's refusal
// (`sentWithout`, when given, is the answer of a mail that went without its
// history row). The service keeps no record the client can read a mail back
// from, and sent again it would reach the recipient twice: a lost answer
// stays not known.
WriteResult SendMail(const char* name, int& historyId, const std::function<int(int& historyId)>& send,
                     std::optional<int> sentWithout = std::nullopt)
{
    const int before = historyId;
    return RunWrite(WriteCall::Request(name,
                                       [&] {
                                           historyId = before;
                                           return WriteResultOf(send(historyId));
                                       })
                        .DoneWhen([&](const WriteResult&) { return historyId >= 0 || historyId == sentWithout; }),
                    Settle::None());
}

// Tells what came of a mail; true when it left (its outcome known or not).
bool TellMail(const WriteResult& sent, int historyId)
{
    WriteWords words;
    words.refused = wxString(kMailFailed) + (historyId == kRecipientNotFound ? "Recipient address not found" : "");
    words.caption = "EProof";
    words.style = wxOK | wxICON_ERROR;
    words.whether = _("the mail was sent");
    words.lookIn = _("the ad's history or ask the recipient");
    TellWrite(sent, words);
    return !sent.IsNotSent();
}

// The sales-rep and customer mails answer a history id, or a negative code.
// A failure is shown, but the dialog ends with 0 either way: the openers'
// status step follows every mail the user sent off. A mail that never left
// is the outage's: the dialog stays for another try.
CEProofMailOutcome MailHistoryOutcome(const WriteResult& sent, int historyId)
{
    if (!TellMail(sent, historyId))
        return {false, 0};
    return {true, 0};
}

CEProofMailOutcome QueueCameraReadyMail(const CEProofMailRequest& request, const wxString& comment,
                                        const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                        const std::vector<wxString>& bcc)
{
    std::vector<wxString> ids;
    int32_t adId = -1;
    // The ad not looked up is no ad unknown: the failure box is the one
    // word, and the dialog stays open.
    if (!RunListQuery("Select ID from AOADINFO where AdNumber='" + SqlEscape(request.adNumber) + "'", ids))
        return {false, 0};
    // Read whole: an id past the range is no ad, not the one its low bits name.
    if (!ids.empty() && !ParseDbInteger(ids.front(), adId))
        adId = -1;
    // A queue row without its ad would mail nobody knows what.
    CCameraReadyQueueEntry entry;
    entry.adId = adId;
    entry.recipients = BuildCameraReadyRecipients(to, cc, bcc);
    entry.comment = comment;
    if (adId < 0)
    {
        ShowMessage("CameraReady Mail Not queued.", "Camera Ready Queue Error", wxOK | wxICON_INFORMATION);
        return {false, 0};
    }
    const WriteResult queued = QueueCameraReady(entry);
    if (!TellWrite(queued, CameraReadyQueueWords()))
    {
        // Sending again could mail the customer twice: the dialog closes.
        if (queued.IsUnknown())
            return {true, -1};
        return {false, 0};
    }
    ShowMessage("CameraReady Mail is Successfully queued.", "Success", wxOK | wxICON_INFORMATION);
    return {true, 0};
}

// What the customer and e-proof mails carry alike.
template <class Call>
void FillMailCall(Call& call, const CEProofMailRequest& request, const wxString& comment,
                  const std::vector<wxString>& to, const std::vector<wxString>& cc, const std::vector<wxString>& bcc)
{
    call.isPreprint = PreprintValue(request);
    call.toList = MailFreeTextList(to);
    call.ccList = MailFreeTextList(cc);
    call.bccList = MailFreeTextList(bcc);
    call.userId = MailUserIdText();
    call.adNumber = SevenBitText(request.adNumber);
    call.notes = EncodeSqlText(comment);
}

CEProofMailOutcome SendToCustomer(const CEProofMailRequest& request, const wxString& comment,
                                  const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                  const std::vector<wxString>& bcc, const std::vector<wxString>& from)
{
    CCustomerMailCall call;
    call.appId = request.application;
    call.sides = request.sides;
    FillMailCall(call, request, comment, to, cc, bcc);
    if (!from.empty())
        call.fromEmailId = EncodeSqlText(from.front());
    int historyId = kWsMailFailed;
    const WriteResult sent = SendMail("WS_SendMailToCustomer", historyId, [&](int& id) {
        return WsSendMailToCustomer(MailServiceUrl().c_str(), call, id);
    }, kMailWithoutHistory);
    return MailHistoryOutcome(sent, historyId);
}

CEProofMailOutcome SendEProof(const CEProofMailRequest& request, const wxString& comment,
                              const std::vector<wxString>& to, const std::vector<wxString>& cc,
                              const std::vector<wxString>& bcc)
{
    CProofMailCall call;
    // The service reaches the customer's contacts through the customer
    // number (with the customer's link when the flag is on): in To as well
    // they would get a second mail. The dialog names them under its list.
    FillMailCall(call, request, comment, ReduceToAddresses(to, request.contactAddresses), cc, bcc);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    call.IsCustLinkLogin = prefs && prefs->Flag(CReadPrefs::PrefsEmbedCustomerCredentials) ? 1 : 0;
    call.strCustNum = SevenBitText(request.customerNumber);
    int historyId = 0;
    const WriteResult sent = SendMail("WS_SendMailForProofing", historyId, [&](int& id) {
        return WsSendMailForProofing(MailServiceUrl().c_str(), call, id);
    });
    if (!TellMail(sent, historyId))
        return {false, 0};
    // 0 would tell the openers the mail went: a mail whose answer never
    // came ends with -1 instead.
    return {true, sent.IsUnknown() ? -1 : historyId};
}
}  // namespace

std::vector<wxString> SplitAddressList(const wxString& text)
{
    std::vector<wxString> out;
    wxStringTokenizer tokens(text, ";,", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        wxString address = tokens.GetNextToken();
        address.Trim(true).Trim(false);
        if (!address.empty())
            out.push_back(address);
    }
    return out;
}

bool IsValidMailAddress(const wxString& address)
{
    return address.Contains("@") && address.Contains(".") && address.length() > 7;
}

bool ListHoldsAddress(const std::vector<wxString>& list, const wxString& text)
{
    // Blanks around a typed address make no other address; letter case
    // does: the part before "@" may name another mailbox in another case.
    const wxString address = text.Strip(wxString::both);
    for (const wxString& item : list)
        if (item.Strip(wxString::both) == address)
            return true;
    return false;
}

wxString BuildCameraReadyRecipients(const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                    const std::vector<wxString>& bcc)
{
    wxString text;
    for (const wxString& address : to)
        text += address + ";";
    text += ",";
    for (const wxString& address : cc)
        text += address + ";";
    text += ",";
    for (const wxString& address : bcc)
        text += address + ";";
    return text;
}

std::vector<wxString> AddressesOnce(const std::vector<wxString>& addresses)
{
    std::vector<wxString> kept;
    for (const wxString& address : addresses)
        if (!ListHoldsAddress(kept, address))
            kept.push_back(address.Strip(wxString::both));
    return kept;
}

std::vector<wxString> ReduceToAddresses(const std::vector<wxString>& to, const std::vector<wxString>& contacts)
{
    std::vector<wxString> kept;
    for (const wxString& address : to)
    {
        const auto same = [&](const wxString& other) { return other == address; };
        if (std::none_of(contacts.begin(), contacts.end(), same) && std::none_of(kept.begin(), kept.end(), same))
            kept.push_back(address);
    }
    return kept;
}

std::vector<wxString> AddressesThroughCustomer(const CEProofMailRequest& request, const std::vector<wxString>& to)
{
    std::vector<wxString> through;
    if (request.cameraReady || request.toSalesRep || request.toCustomer)
        return through;
    for (const wxString& address : to)
        if (std::find(request.contactAddresses.begin(), request.contactAddresses.end(), address) !=
                request.contactAddresses.end() &&
            std::find(through.begin(), through.end(), address) == through.end())
            through.push_back(address);
    return through;
}

wxString ThroughCustomerText(const std::vector<wxString>& addresses)
{
    if (addresses.empty())
        return wxString();
    wxString text = _("Sent through the customer's account, not in To:");
    for (size_t i = 0; i < addresses.size(); ++i)
        text += (i == 0 ? " " : ", ") + addresses[i];
    return text;
}

int PreprintValue(const CEProofMailRequest& request)
{
    if (request.internet)
        return 2;
    return request.preprint == 1 ? 1 : 0;
}

std::string BuildSalesRepMailXml(const CEProofMailRequest& request, long userId, const wxString& comment,
                                 const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                 const std::vector<wxString>& bcc)
{
    // A "]]>" in the comment would end the section early: close the section
    // between "]]" and ">" and open a new one.
    std::string body = EncodeSqlText(comment);
    for (size_t at = body.find("]]>"); at != std::string::npos; at = body.find("]]>", at + 15))
        body.replace(at, 3, "]]]]><![CDATA[>");
    return BuildRequestXml("MailToSalesRep",
                           {{"UserId", std::to_string(userId)},
                            {"AdNumber", MailXmlEscaped(SevenBitText(request.adNumber))},
                            {"IsPreprint", std::to_string(PreprintValue(request))},
                            {"Sides", std::to_string(request.sides)},
                            {"AppId", std::to_string(request.application)},
                            {"EmailComments", "<![CDATA[" + body + "]]>"},
                            {"TO", AddressElementText(to)},
                            {"CC", AddressElementText(cc)},
                            {"BCC", AddressElementText(bcc)}});
}

CEProofMailOutcome SendProofMail(const CEProofMailRequest& request, const wxString& comment,
                                 const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                 const std::vector<wxString>& bcc)
{
    if (to.empty())
    {
        ShowMessage("To Address field is blank.", "Mail", wxOK | wxICON_ERROR);
        return {false, 0};
    }
    // Every one of the mails below leaves from here, to each address once.
    std::vector<wxString> sendTo = AddressesOnce(to), sendCc = AddressesOnce(cc), sendBcc = AddressesOnce(bcc), from;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!request.cameraReady && !request.toSalesRep && request.toCustomer && prefs &&
        prefs->GetPrefsAppProofFromUser() == "1")
        from.push_back(CUsrUsersTbl::Instance()->GetEmailAddress(LoggedInUserId.load()));
    if (!KeepSendableAddresses({{"To", &sendTo}, {"Cc", &sendCc}, {"Bcc", &sendBcc}, {"From", &from}}, "Mail"))
        return {false, 0};
    if (request.cameraReady)
        return QueueCameraReadyMail(request, comment, sendTo, sendCc, sendBcc);
    if (request.toSalesRep)
    {
        const std::string xml =
            BuildSalesRepMailXml(request, LoggedInUserId.load(), comment, sendTo, sendCc, sendBcc);
        int historyId = kWsMailFailed;
        const WriteResult sent = SendMail("WS_SendMailToSalesRep", historyId, [&](int& id) {
            return WsSendMailToSalesRep(MailServiceUrl().c_str(), xml.c_str(), id);
        }, kMailWithoutHistory);
        return MailHistoryOutcome(sent, historyId);
    }
    if (request.toCustomer)
        return SendToCustomer(request, comment, sendTo, sendCc, sendBcc, from);
    return SendEProof(request, comment, sendTo, sendCc, sendBcc);
}
