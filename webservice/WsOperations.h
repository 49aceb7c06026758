#pragma once
/// The operation wrappers: one self-contained SOAP call each, on a fresh call
/// context that dies with the call. Texts crossing this interface are 8-bit
/// byte strings (UTF-8 for SQL and free text); what comes back holds the
/// bytes the service sent. Results: 0 on success, otherwise the transport's
/// error code, with the exceptions noted per wrapper; on a failure no output
/// is touched. Wrappers never log and never show anything, and may run on
/// any thread at the same time.
#include "webservice/CBlobDataCall.h"
#include "webservice/CBlobTexts.h"
#include "webservice/CCompPreflightCall.h"
#include "webservice/CCompPreflightResult.h"
#include "webservice/CCustomerMailCall.h"
#include "webservice/COutsourceMailCall.h"
#include "webservice/CProcOutputList.h"
#include "webservice/CProcedureCall.h"
#include "webservice/CProofMailCall.h"
#include "webservice/CResetPasswordCall.h"
#include "webservice/CRestartAdCall.h"
#include "webservice/CRevertStatusCall.h"
#include "webservice/CRevertStatusResult.h"
#include "webservice/CWsErrorReport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Kestrovan__Digital_USCORETableRow;
class Kestrovan__PrePrint_USCORETableRow;
class Kestrovan__Internet_USCORETableRow;

/// Result of the wrappers whose answer came without its result.
constexpr int kWsNoResult = -2;
/// Result of the three history-id mail wrappers when the call failed.
constexpr int kWsMailFailed = -1;

/// Whether a wrapper's result says the service answered with a fault: it
/// refused the request (an unknown table, a statement it can't run), where
/// any other failure may have lost an answer.
bool WsServiceRefused(int status);
/// Whether a failed call's result is the service's own answer (a fault, or an
/// answer without its result): the service was reached, as a database without
/// the named table or column answers, and only what was asked failed.
bool WsServiceAnswered(int status);

// The text operations.

/// Logs on. Result 0 with the service's return code and user name; -2 when
/// the call failed (return code := the transport's error code) or the answer
/// had no result (nothing written).
int WsUserLogon(const char* url, const std::string& user, const std::string& password, int& retCode,
                std::string& userOut);
/// Asks the service for its database dialect (false when the answer says nothing).
int WsIsOracleDSN(const char* url, bool& isOracle);
/// Runs a select; `xml` gets the result XML, or stays as it was when the
/// answer carries none. Its characters up to 255 arrive as one byte each, as
/// the contract says; a higher one arrives whole, as its UTF-8 bytes (never
/// cut to eight bits, which could make markup of it).
int WsExecuteSelect(const char* url, const std::string& sql, std::string& xml);
/// Runs an INSERT, UPDATE or DELETE; -2 (flag untouched) when the answer had no result.
int WsDoDatabaseWrite(const char* url, const std::string& sql, bool& updated);
/// As WsExecuteSelect, for the preview select.
int WsGetPreview(const char* url, const std::string& sql, std::string& xml);

// The typed-request operations. Those answering with the service's error
// report hand it back through `report` when one is given; it never turns into
// a non-zero result by itself. -2: the answer came without its result.

/// The e-proof mail; `historyId` gets the low 32 bits of the service's id.
int WsSendMailForProofing(const char* url, const CProofMailCall& call, int& historyId);
/// The three mails answer the history id of the mail (negative: the service's
/// failure report for it), or -1 when the call failed or carried no result.
int WsSendMailToSalesRep(const char* url, const char* mailXml);
int WsSendMailToCustomer(const char* url, const CCustomerMailCall& call);
int WsSendMailToOutsourcer(const char* url, const COutsourceMailCall& call);
/// The same three with the transport's result apart, for callers that must
/// tell a refusal from an answer that never came: 0 when the service
/// answered (`historyId` gets its id, negative for a mail it refused), else
/// the call's error code or -2 (no result in the answer), `historyId`
/// untouched: the mail may have gone.
int WsSendMailToSalesRep(const char* url, const char* mailXml, int& historyId);
int WsSendMailToCustomer(const char* url, const CCustomerMailCall& call, int& historyId);
int WsSendMailToOutsourcer(const char* url, const COutsourceMailCall& call, int& historyId);
int WsDoCompPreflight(const char* url, const CCompPreflightCall& call, CCompPreflightResult& result,
                      CWsErrorReport* report = nullptr);
int WsRevertStatus(const char* url, const CRevertStatusCall& call, CRevertStatusResult& result,
                   CWsErrorReport* report = nullptr);
/// `outcome` is non-zero when the service reset the password: its first
/// answer value (low 32 bits), 0 when it answered none.
int WsResetContactPersonPassword(const char* url, const CResetPasswordCall& call, int& outcome,
                                 CWsErrorReport* report = nullptr);
/// `ret` gets the low 32 bits of the service's answer value.
int WsHandleRestartAd(const char* url, const CRestartAdCall& call, int& ret, CWsErrorReport* report = nullptr);
/// Runs a stored procedure. The output list gets one pair per output
/// parameter (absent names or values as empty text), unless the service marks
/// the call failed (isError 1): the list then stays as the caller left it.
int WsExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                              CWsErrorReport* report = nullptr);
/// Reads (or updates) an ad's long texts; each text present in the answer is
/// assigned as UTF-8 bytes, absent ones stay as they were.
int WsGetAdBlobData(const char* url, const CBlobDataCall& call, CBlobTexts& texts, std::string userId,
                    CWsErrorReport* report = nullptr);

// The typed search selects hand every row of the answer to `each`, in the
// answer's order, while the call still holds it: the record and its texts
// die with the call, so `each` takes what it keeps. An answer without rows
// hands over nothing. Texts are null when absent and hold the characters as
// UTF-8 (see DecodeReplyText).
template <class Row>
using WsRowSink = std::function<void(const Row&)>;
int WsExecuteDigitalSelect(const char* url, const std::string& sql,
                           const WsRowSink<Kestrovan__Digital_USCORETableRow>& each, CWsErrorReport* report = nullptr);
int WsExecutePrePrintSelect(const char* url, const std::string& sql,
                            const WsRowSink<Kestrovan__PrePrint_USCORETableRow>& each,
                            CWsErrorReport* report = nullptr);
int WsExecuteInternetSelect(const char* url, const std::string& sql,
                            const WsRowSink<Kestrovan__Internet_USCORETableRow>& each,
                            CWsErrorReport* report = nullptr);

/// Test seam: while a backend is installed the wrappers hand their calls to
/// it instead of the network. Unit tests of the database layers use it. An
/// operation a backend does not override fails the way an unreachable
/// service does. Every call handed to a backend counts as one whose request
/// left (WsLastRequestLeft), failed or not, unless the backend calls
/// WsNoteRequestNotSent during it.
class IWsBackend
{
public:
    virtual ~IWsBackend() = default;

    /// The installed backend, or null (the network).
    static std::shared_ptr<IWsBackend> Instance();
    /// Installs `backend` (null: the network again); returns the previous one.
    static std::shared_ptr<IWsBackend> Replace(std::shared_ptr<IWsBackend> backend);

    virtual int UserLogon(const char* url, const std::string& user, const std::string& password,
                          int& retCode, std::string& userOut) = 0;
    virtual int IsOracleDSN(const char* url, bool& isOracle) = 0;
    virtual int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) = 0;
    virtual int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) = 0;
    virtual int GetPreview(const char* url, const std::string& sql, std::string& xml) = 0;

    virtual int SendMailForProofing(const char* url, const CProofMailCall& call, int& historyId);
    /// The three mails as their transport-status wrappers answer.
    virtual int SendMailToSalesRep(const char* url, const char* mailXml, int& historyId);
    virtual int SendMailToCustomer(const char* url, const CCustomerMailCall& call, int& historyId);
    virtual int SendMailToOutsourcer(const char* url, const COutsourceMailCall& call, int& historyId);
    virtual int DoCompPreflight(const char* url, const CCompPreflightCall& call, CCompPreflightResult& result,
                                CWsErrorReport* report);
    virtual int RevertStatus(const char* url, const CRevertStatusCall& call, CRevertStatusResult& result,
                             CWsErrorReport* report);
    virtual int ResetContactPersonPassword(const char* url, const CResetPasswordCall& call, int& outcome,
                                           CWsErrorReport* report);
    virtual int HandleRestartAd(const char* url, const CRestartAdCall& call, int& ret, CWsErrorReport* report);
    virtual int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                        CWsErrorReport* report);
    virtual int GetAdBlobData(const char* url, const CBlobDataCall& call, CBlobTexts& texts,
                              const std::string& userId, CWsErrorReport* report);
    virtual int ExecuteDigitalSelect(const char* url, const std::string& sql,
                                     const WsRowSink<Kestrovan__Digital_USCORETableRow>& each,
                                     CWsErrorReport* report);
    virtual int ExecutePrePrintSelect(const char* url, const std::string& sql,
                                      const WsRowSink<Kestrovan__PrePrint_USCORETableRow>& each,
                                      CWsErrorReport* report);
    virtual int ExecuteInternetSelect(const char* url, const std::string& sql,
                                      const WsRowSink<Kestrovan__Internet_USCORETableRow>& each,
                                      CWsErrorReport* report);
};
