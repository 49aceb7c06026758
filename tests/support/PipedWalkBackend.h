#pragma once
// The operations a walk test drives, as the client's wrappers send them to
// the service: each statement is written out as its request and handed to a
// router, which decides when (and whether) it reaches a piped test service
// and what the client hears back. The walk tests (saved searches, one ad on
// two workstations) put it under the database layers through IWsBackend.
#include "webservice/WsOperations.h"

#include <string>
#include <vector>

/// One statement on its way to the service.
struct WalkStatement
{
    std::string operation;  ///< "WS_ExecuteSelect", "WS_ExecuteProcedureRequest" ...
    std::string text;       ///< the SQL, or the procedure's name and values
    bool write = false;     ///< it may change the database
    std::string request;    ///< the whole HTTP request
};

class IWalkRouter
{
public:
    virtual ~IWalkRouter() = default;
    /// True with the service's whole reply in `reply`; false when the client
    /// hears nothing (refused, lost, held).
    virtual bool Route(const WalkStatement& statement, std::string& reply) = 0;
};

class PipedWalkBackend : public IWsBackend
{
public:
    explicit PipedWalkBackend(IWalkRouter& router) : m_router(router) {}

    int UserLogon(const char*, const std::string&, const std::string&, int&, std::string&) override
    {
        return kNoAnswer;
    }
    int IsOracleDSN(const char*, bool&) override { return kNoAnswer; }
    int GetPreview(const char*, const std::string&, std::string&) override { return kNoAnswer; }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override;
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override;
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override;
    int HandleRestartAd(const char* url, const CRestartAdCall& call, int& ret, CWsErrorReport* report) override;
    int RevertStatus(const char* url, const CRevertStatusCall& call, CRevertStatusResult& result,
                     CWsErrorReport* report) override;
    int SendMailForProofing(const char* url, const CProofMailCall& call, int& historyId) override;
    int SendMailToSalesRep(const char* url, const char* mailXml, int& historyId) override;
    int SendMailToCustomer(const char* url, const CCustomerMailCall& call, int& historyId) override;
    int SendMailToOutsourcer(const char* url, const COutsourceMailCall& call, int& historyId) override;
    int GetAdBlobData(const char* url, const CBlobDataCall& call, CBlobTexts& texts, const std::string& userId,
                      CWsErrorReport* report) override;

    /// What a call that gets no answer gives the client: a transport error.
    static const int kNoAnswer = 28;

private:
    bool Send(const std::string& operation, const std::string& text, bool write, const std::string& content,
              std::string& reply);
    /// A mail request: `fields` (its record's elements before the To list), then each To address.
    int SendMail(const std::string& operation, const std::string& requestType, const std::string& fields,
                 const std::vector<std::string>& toList, int& historyId);

    IWalkRouter& m_router;
};

/// A request as the client sends it to the service.
std::string SoapRequest(const std::string& operation, const std::string& content);
/// The text of each element `tag` in `xml` (without markup inside).
std::vector<std::string> ElementTexts(const std::string& xml, const std::string& tag);
