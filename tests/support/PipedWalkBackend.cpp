/*
 * Turns each client call into a SOAP request over HTTP and reads the answer by plain text search,
 * with no XML parser. A public method builds the escaped elements, Send wraps them and hands them
 * to the router, and ElementTexts or FirstNumber picks the results out of the reply. A call
 * without a 200 answer returns kNoAnswer and leaves the caller's outputs untouched. Any other
 * returns 0, even when the service reports a failure, so callers must also look at the error
 * report or the result. No state is kept between calls.
 */
#include "tests/support/PipedWalkBackend.h"

namespace
{
// Escapes character by character, so the ampersand of an entity just added is not escaped again:
// "a<b & c" becomes "a&lt;b &amp; c". Quotes stay as they are, which is enough for element content
// but not for an attribute value.
std::string XmlText(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

// Undoes one level of escaping in a single pass: "&amp;lt;" gives "&lt;" and not "<". Text that
// was itself markup before it was escaped therefore comes back intact.
std::string PlainText(const std::string& xml)
{
    std::string out;
    for (size_t i = 0; i < xml.size(); ++i)
    {
        // An ampersand with no semicolon after it is kept as an ordinary character, by the same
        // branch that copies the rest of the text.
        const size_t end = xml[i] == '&' ? xml.find(';', i) : std::string::npos;
        if (end == std::string::npos)
        {
            out += xml[i];
            continue;
        }
        // The name without its ampersand and semicolon. A decimal reference such as "&#10;" gives
        // "#10", whose digits become the one character with that code, a line feed.
        const std::string entity = xml.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (!entity.empty() && entity[0] == '#')
            out += static_cast<char>(std::stoi(entity.substr(1)));
        // Stops on the semicolon; the loop's own increment then steps past it.
        i = end;
    }
    return out;
}

std::string Element(const std::string& name, const std::string& text)
{
    // The prefix is the one SoapRequest declares on the envelope, so the result is only valid
    // inside such a request. Only the text is escaped; the name goes in as given.
    return "<Kestrovan:" + name + ">" + XmlText(text) + "</Kestrovan:" + name + ">";
}

/// The service's error report of an answer; true when it says the call failed.
bool ReadErrorReport(const std::string& reply, CWsErrorReport* report)
{
    // Only the exact text "1" in the first isError counts as a failure; a reply without the
    // element counts as success.
    const std::vector<std::string> isError = ElementTexts(reply, "isError");
    const bool failed = !isError.empty() && isError.front() == "1";
    if (report)
    {
        // Both fields are overwritten on success too, so a report used for several calls never
        // shows an earlier error. The report may be null, and then only the return value tells.
        report->isError = failed ? 1 : 0;
        const std::vector<std::string> description = ElementTexts(reply, "errorDescription");
        report->errorDescription = description.empty() ? std::string() : description.front();
    }
    return failed;
}

// A missing or empty element gives 0, which the caller cannot tell from a 0 that was sent. Other
// text must begin with a number, or std::stoi throws.
int FirstNumber(const std::string& reply, const std::string& tag)
{
    const std::vector<std::string> texts = ElementTexts(reply, tag);
    return texts.empty() || texts.front().empty() ? 0 : std::stoi(texts.front());
}
}  // namespace

std::string SoapRequest(const std::string& operation, const std::string& content)
{
    // The body is built first because Content-Length needs its size in bytes. The content goes in
    // unchanged, so it must already be escaped, as Element does it.
    const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://"
                             "schemas.xmlsoap.org/soap/envelope/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-"
                             "instance\" xmlns:Kestrovan=\"KestrovanVelt\"><SOAP-ENV:Body><Kestrovan:" +
                             operation + ">" + content + "</Kestrovan:" + operation +
                             "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return "POST /WebService%202.0/KVWebservice.asmx HTTP/1.1\r\nContent-Type: text/xml; charset=utf-8\r\n"
           "SOAPAction: \"KestrovanVelt/" + operation + "\"\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// Matches the opening tag literally, so an element with a prefix or attributes is not found. An
// empty element still adds an empty string, which keeps lists that are paired by position in step.
std::vector<std::string> ElementTexts(const std::string& xml, const std::string& tag)
{
    std::vector<std::string> texts;
    const std::string open = "<" + tag + ">";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
    {
        const size_t start = at + open.size();
        // For the tag "a" in "<a>1&amp;2</a>" the start is 3 and the closing tag is at 10, so
        // seven characters are taken and decoded to "1&2".
        texts.push_back(PlainText(xml.substr(start, xml.find("</" + tag + ">", start) - start)));
    }
    return texts;
}

// The text and the write flag are for the router alone; neither changes the request that is sent.
bool PipedWalkBackend::Send(const std::string& operation, const std::string& text, bool write,
                            const std::string& content, std::string& reply)
{
    WalkStatement statement;
    statement.operation = operation;
    statement.text = text;
    statement.write = write;
    statement.request = SoapRequest(operation, content);
    // The reply is looked at only when the router delivered one. The twelve characters compared
    // cover the protocol and the status code; a shorter reply is no match.
    return m_router.Route(statement, reply) && reply.compare(0, 12, "HTTP/1.1 200") == 0;
}

int PipedWalkBackend::ExecuteSelect(const char*, const std::string& sql, std::string& xml)
{
    std::string reply;
    if (!Send("WS_ExecuteSelect", sql, false, Element("strQuery", sql), reply))
        return kNoAnswer;
    // ElementTexts has already removed one level of escaping, so XML carried as text is markup
    // again here. Without the element the caller's string stays as it was.
    const std::vector<std::string> result = ElementTexts(reply, "m_strXML");
    if (!result.empty())
        xml = result.front();
    return 0;
}

int PipedWalkBackend::DoDatabaseWrite(const char*, const std::string& sql, bool& updated)
{
    std::string reply;
    if (!Send("WS_DoDatabaseWrite", sql, true, Element("strQuery", sql), reply))
        return kNoAnswer;
    // A refused update still returns 0; only the exact text "true" sets the flag.
    const std::vector<std::string> flag = ElementTexts(reply, "m_bUpdate");
    updated = !flag.empty() && flag.front() == "true";
    return 0;
}

int PipedWalkBackend::ExecuteProcedureRequest(const char*, const CProcedureCall& call, CProcOutputList& outputs,
                                              CWsErrorReport* report)
{
    // The request and the router's text grow side by side: procedure "P" with the values "1" and
    // "x" is routed as "P 1 x".
    std::string content = "<Kestrovan:objRequest xsi:type=\"Kestrovan:ExecuteProcedureReq\">";
    std::string text = call.procedureName;
    for (const std::string& value : call.values)
    {
        content += Element("parameterValue", value);
        text += " " + value;
    }
    content += Element("procedureName", call.procedureName) +
               Element("noOfOutputParams", std::to_string(call.noOfOutputParams)) + "</Kestrovan:objRequest>";
    std::string reply;
    if (!Send("WS_ExecuteProcedureRequest", text, true, content, reply))
        return kNoAnswer;
    // The service did answer, so this is no transport error: the outputs keep their old content
    // and the report carries the failure.
    if (ReadErrorReport(reply, report))
        return 0;
    const std::vector<std::string> names = ElementTexts(reply, "parameterName");
    const std::vector<std::string> values = ElementTexts(reply, "parameterValue");
    // Names and values are paired by position up to the shorter list: three names and two values
    // give two items.
    outputs.items.clear();
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        outputs.items.push_back({names[i], values[i]});
    return 0;
}

int PipedWalkBackend::HandleRestartAd(const char*, const CRestartAdCall& call, int& ret, CWsErrorReport* report)
{
    const std::string content = "<Kestrovan:objRequest>" + Element("AdInfoId", call.AdInfoId) +
                                Element("Comments", call.Comments) + Element("WorkStation", call.WorkStation) +
                                Element("userId", call.userId) + Element("ActionId", std::to_string(call.ActionId)) +
                                Element("NewStatusId", std::to_string(call.NewStatusId)) +
                                Element("IsPreprint", std::to_string(call.IsPreprint)) + "</Kestrovan:objRequest>";
    std::string reply;
    if (!Send("WS_HandleRestartAd", "WS_HandleRestartAd " + call.AdInfoId, true, content, reply))
        return kNoAnswer;
    // The result is not used here: the number below is read even after a reported failure, and is
    // 0 when absent.
    ReadErrorReport(reply, report);
    ret = FirstNumber(reply, "retVal");
    return 0;
}

int PipedWalkBackend::RevertStatus(const char*, const CRevertStatusCall& call, CRevertStatusResult& result,
                                   CWsErrorReport* report)
{
    const std::string content = "<Kestrovan:objRequest>" + Element("adInfoId", std::to_string(call.adInfoId)) +
                                Element("preprintFlag", std::to_string(call.preprintFlag)) +
                                Element("workStation", call.workStation) + Element("userId", call.userId) +
                                "</Kestrovan:objRequest>";
    std::string reply;
    if (!Send("WS_RevertStatus", "WS_RevertStatus " + std::to_string(call.adInfoId), true, content, reply))
        return kNoAnswer;
    ReadErrorReport(reply, report);
    // Both numbers are set whatever the error report says, with 0 for an element that is absent.
    result.historyId = FirstNumber(reply, "historyId");
    result.statusId = FirstNumber(reply, "statusId");
    return 0;
}

// The mails are writes too: the service records each one it sends.
int PipedWalkBackend::SendMail(const std::string& operation, const std::string& requestType,
                               const std::string& fields, const std::vector<std::string>& toList, int& historyId)
{
    // The fields are added as they are, so callers pass finished elements and not plain text.
    std::string content = "<Kestrovan:objRequest xsi:type=\"Kestrovan:" + requestType + "\">" + fields;
    std::string to;
    // Each address gets its own element. The router's text lists them after the operation, each
    // behind a space; with an empty list it is the operation alone.
    for (const std::string& address : toList)
    {
        content += Element("toEmailIdList", address);
        to += " " + address;
    }
    content += "</Kestrovan:objRequest>";
    std::string reply;
    if (!Send(operation, operation + to, true, content, reply))
        return kNoAnswer;
    historyId = FirstNumber(reply, "m_nHistoryId");
    return 0;
}

int PipedWalkBackend::SendMailForProofing(const char*, const CProofMailCall& call, int& historyId)
{
    return SendMail("WS_SendMailForProofing", "SendMailProofRequest",
                    Element("userId", call.userId) + Element("adNumber", call.adNumber) +
                        Element("isPreprint", std::to_string(call.isPreprint)) + Element("notes", call.notes) +
                        Element("IsCustLinkLogin", std::to_string(call.IsCustLinkLogin)) +
                        Element("strCustNum", call.strCustNum),
                    call.toList, historyId);
}

int PipedWalkBackend::SendMailToSalesRep(const char*, const char* mailXml, int& historyId)
{
    // A null pointer is sent as an empty element. The mail's XML is escaped like other text, so it
    // travels as a string and not as part of the envelope.
    const std::string xml = mailXml ? mailXml : "";
    std::string reply;
    if (!Send("WS_SendMailToSalesRep", "WS_SendMailToSalesRep", true, Element("strXML", xml), reply))
        return kNoAnswer;
    historyId = FirstNumber(reply, "m_nHistoryId");
    return 0;
}

int PipedWalkBackend::SendMailToCustomer(const char*, const CCustomerMailCall& call, int& historyId)
{
    return SendMail("WS_SendMailToCustomer", "SendMailCustomerRequest",
                    Element("userId", call.userId) + Element("appId", std::to_string(call.appId)) +
                        Element("adNumber", call.adNumber) + Element("isPreprint", std::to_string(call.isPreprint)) +
                        Element("sides", std::to_string(call.sides)) + Element("notes", call.notes),
                    call.toList, historyId);
}

int PipedWalkBackend::SendMailToOutsourcer(const char*, const COutsourceMailCall& call, int& historyId)
{
    // Built here and not through SendMail, because the single address has an element of its own
    // instead of the repeated To list.
    const std::string content = "<Kestrovan:objRequest xsi:type=\"Kestrovan:SendMailOutsourceRequest\">" +
                                Element("appId", std::to_string(call.appId)) + Element("userId", call.userId) +
                                Element("outsourceaction", call.outsourceaction) + Element("adNumber", call.adNumber) +
                                Element("isPreprint", std::to_string(call.isPreprint)) +
                                Element("isInternet", std::to_string(call.isInternet)) +
                                Element("manualcomments", call.manualcomments) + Element("ToEmailId", call.ToEmailId) +
                                "</Kestrovan:objRequest>";
    std::string reply;
    if (!Send("WS_SendMailToOutsourcer", "WS_SendMailToOutsourcer " + call.ToEmailId, true, content, reply))
        return kNoAnswer;
    historyId = FirstNumber(reply, "m_nHistoryId");
    return 0;
}

int PipedWalkBackend::GetAdBlobData(const char*, const CBlobDataCall& call, CBlobTexts& texts, const std::string& userId,
                                    CWsErrorReport* report)
{
    // These flags travel as words, unlike the numeric ones of the mail requests.
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    std::string content = "<Kestrovan:objRequest>" + Element("adNumber", call.adNumber) +
                          Element("IsDigital", flag(call.IsDigital)) + Element("IsInternet", flag(call.IsInternet)) +
                          Element("InternalNotesId", std::to_string(call.InternalNotesId)) +
                          Element("IsUpdate", flag(call.IsUpdate)) + Element("NotesId", std::to_string(call.NotesId));
    // Empty notes and an empty user are left out altogether instead of being sent as empty
    // elements.
    if (!call.Notes.empty())
        content += Element("Notes", call.Notes);
    if (!userId.empty())
        content += Element("userId", userId);
    content += "</Kestrovan:objRequest>";
    std::string reply;
    // One operation both reads and updates, so the router is told of a write only when the call is
    // an update.
    if (!Send("WS_GetAdBlobData", "WS_GetAdBlobData " + call.adNumber, call.IsUpdate, content, reply))
        return kNoAnswer;
    ReadErrorReport(reply, report);
    // An element that is absent leaves its text as the caller had it; one that is present but
    // empty clears it.
    const auto text = [&reply](const char* tag, std::string& out) {
        const std::vector<std::string> found = ElementTexts(reply, tag);
        if (!found.empty())
            out = found.front();
    };
    text("adOrderMsg", texts.adOrderMsg);
    text("adProdComment", texts.adProdComment);
    text("adKVProdComment", texts.adKVProdComment);
    text("adOrderNotes", texts.adOrderNotes);
    text("adKVOrderNotes", texts.adKVOrderNotes);
    text("adOrderInvText", texts.adOrderInvText);
    text("adContentText", texts.adContentText);
    text("adManusText", texts.adManusText);
    return 0;
}
