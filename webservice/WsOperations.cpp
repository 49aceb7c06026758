// The backend seam of the operation wrappers.
#include "webservice/WsOperations.h"

#include "soapH.h"

#include "platform/InstanceSlot.h"

namespace
{
// No backend by default: the wrappers use the network.
CInstanceSlot<IWsBackend> g_backend([] { return std::shared_ptr<IWsBackend>(); });
}  // namespace

std::shared_ptr<IWsBackend> IWsBackend::Replace(std::shared_ptr<IWsBackend> backend)
{
    return g_backend.Replace(std::move(backend));
}

std::shared_ptr<IWsBackend> IWsBackend::Instance()
{
    return g_backend.Get();
}

bool WsServiceRefused(int status)
{
    return status == SOAP_FAULT || status == SOAP_CLI_FAULT || status == SOAP_SVR_FAULT;
}

bool WsServiceAnswered(int status)
{
    return WsServiceRefused(status) || status == kWsNoResult;
}

// What a backend leaves out behaves like a service that cannot be reached.
int IWsBackend::SendMailForProofing(const char*, const CProofMailCall&, int&)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::SendMailToSalesRep(const char*, const char*, int&)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::SendMailToCustomer(const char*, const CCustomerMailCall&, int&)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::SendMailToOutsourcer(const char*, const COutsourceMailCall&, int&)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::DoCompPreflight(const char*, const CCompPreflightCall&, CCompPreflightResult&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::RevertStatus(const char*, const CRevertStatusCall&, CRevertStatusResult&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::ResetContactPersonPassword(const char*, const CResetPasswordCall&, int&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::HandleRestartAd(const char*, const CRestartAdCall&, int&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::ExecuteProcedureRequest(const char*, const CProcedureCall&, CProcOutputList&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::GetAdBlobData(const char*, const CBlobDataCall&, CBlobTexts&, const std::string&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::ExecuteDigitalSelect(const char*, const std::string&,
                                     const WsRowSink<Kestrovan__Digital_USCORETableRow>&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::ExecutePrePrintSelect(const char*, const std::string&,
                                     const WsRowSink<Kestrovan__PrePrint_USCORETableRow>&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}

int IWsBackend::ExecuteInternetSelect(const char*, const std::string&,
                                     const WsRowSink<Kestrovan__Internet_USCORETableRow>&, CWsErrorReport*)
{
    return SOAP_TCP_ERROR;
}
