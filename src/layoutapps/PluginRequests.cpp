#include "src/layoutapps/PluginRequests.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/OpenAdRequest.h"
#include "src/layoutapps/PluginXml.h"
#include "Common/Base/SessionState.h"

CPluginRequestQueue PluginRequestQueue;

namespace
{
const bool g_pluginRequestsReset = [] {
    RegisterSessionReset([] { PluginRequestQueue.Clear(); });
    return true;
}();
}  // namespace

void CPluginRequestQueue::Push(std::unique_ptr<ARequest> request)
{
    if (!request)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(std::move(request));
}

std::vector<std::unique_ptr<ARequest>> CPluginRequestQueue::TakeAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::unique_ptr<ARequest>> taken;
    taken.swap(m_requests);
    return taken;
}

bool CPluginRequestQueue::IsEmpty() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests.empty();
}

void CPluginRequestQueue::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.clear();
}

// ---- Messages ---------------------------------------------------------------------

using namespace PluginXml;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

std::string CChangeStatusRequest::ToXml() const
{
    return CPluginXmlWriter("ChangeStatusRequest")
        .Int("QXPINDN", m_qxpIndn)
        .Int("IsPrePrint", m_isPrePrint)
        .Int("PrePrintPage", m_prePrintPage)
        .Text("ProdStatus", m_prodStatus)
        .Text("PreflightDone", m_preflightDone)
        .Text("ProdComments", m_prodComments)
        .Text("Order", m_order)
        .Text("Action", m_action)
        .Text("Revert", m_revert)
        .Text("CreateOutput", m_createOutput)
        .Text("SkipProof", m_skipProof)
        .Text("AdIdleTime", m_adIdleTime)
        .Finish();
}

bool CChangeStatusRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "ChangeStatusRequest");
    return root && ReadInt(root, "QXPINDN", m_qxpIndn) && ReadInt(root, "IsPrePrint", m_isPrePrint) &&
           ReadInt(root, "PrePrintPage", m_prePrintPage) && ReadText(root, "ProdStatus", m_prodStatus) &&
           ReadText(root, "PreflightDone", m_preflightDone) && ReadText(root, "ProdComments", m_prodComments) &&
           ReadText(root, "Order", m_order) && ReadText(root, "Action", m_action) &&
           ReadText(root, "Revert", m_revert) && ReadText(root, "CreateOutput", m_createOutput) &&
           ReadText(root, "SkipProof", m_skipProof) && ReadText(root, "AdIdleTime", m_adIdleTime);
}

std::string CCreateOutputRequest::ToXml() const
{
    return CPluginXmlWriter("CreateOutputRequest")
        .Text("ToBeAddedToDatabase", m_toBeAddedToDatabase ? "True" : "False")
        .Text("OutputFileName", m_outputFileName)
        .Finish();
}

bool CCreateOutputRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "CreateOutputRequest");
    std::string flag;
    if (!root || !ReadText(root, "ToBeAddedToDatabase", flag))
        return false;
    m_toBeAddedToDatabase = flag == "True";
    return !m_toBeAddedToDatabase || ReadText(root, "OutputFileName", m_outputFileName);
}

std::string CResizeAdRequest::ToXml() const
{
    return CPluginXmlWriter("ResizeAdRequest")
        .Text("ProdWidth", m_prodWidth)
        .Text("ProdDepth", m_prodDepth)
        .Text("Order", m_order)
        .Finish();
}

bool CResizeAdRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "ResizeAdRequest");
    return root && ReadText(root, "Order", m_order) && ReadText(root, "ProdWidth", m_prodWidth) &&
           ReadText(root, "ProdDepth", m_prodDepth);
}

std::string CKestrovanQuitRequest::ToXml() const
{
    return CPluginXmlWriter::EmptyDocument("KestrovanQuitRequest");
}

bool CKestrovanQuitRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    return Root(document, xml, "KestrovanQuitRequest") != nullptr;
}

std::string CUpdateAdComment::ToXml() const
{
    CPluginXmlWriter writer("UpdateCommentRequest");
    writer.Text("Status", m_status)
        .Text("Change", m_change)
        .Text("JointAdNumber", m_jointAdNumber)
        .Text("AssignedTo", m_assignedTo)
        .Text("DateListEntry", m_dateListEntry)
        .Text("ActionsListEntry", m_actionsListEntry)
        .Text("UserListEntry", m_userListEntry)
        .Text("CommentsListEntry", m_commentsListEntry)
        .Int("AdsListSize", static_cast<long>(m_ads.size()));
    for (const std::string& ad : m_ads)
        writer.Text("AdsListEntry", ad);
    return writer.Finish();
}

bool CUpdateAdComment::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "UpdateCommentRequest");
    int32_t count = 0;
    if (!root || !ReadText(root, "Status", m_status) || !ReadText(root, "Change", m_change) ||
        !ReadText(root, "JointAdNumber", m_jointAdNumber) || !ReadText(root, "AssignedTo", m_assignedTo) ||
        !ReadText(root, "DateListEntry", m_dateListEntry) || !ReadText(root, "ActionsListEntry", m_actionsListEntry) ||
        !ReadText(root, "UserListEntry", m_userListEntry) ||
        !ReadText(root, "CommentsListEntry", m_commentsListEntry) || !ReadInt(root, "AdsListSize", count))
        return false;
    WalkEntries(Child(root, "AdsListSize"), "AdsListEntry", count,
                [this](const std::string& value, bool) { m_ads.push_back(value); });
    return true;
}

std::string CQxpIndnQuitRequest::ToXml() const
{
    return CPluginXmlWriter("QxpIndnQuitRequest").Int("QXPINDN", m_qxpIndn).Finish();
}

bool CQxpIndnQuitRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "QxpIndnQuitRequest");
    return root && ReadInt(root, "QXPINDN", m_qxpIndn);
}

std::string CQxpIndnDocQuitRequest::ToXml() const
{
    return CPluginXmlWriter("QxpIndnDocQuitRequest")
        .Int("QXPINDN", m_qxpIndn)
        .Int("IsPrePrint", m_isPrePrint)
        .Text("Order", m_order)
        .Text("Revert", m_revert)
        .Text("AdIdleTime", m_adIdleTime)
        .Finish();
}

bool CQxpIndnDocQuitRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "QxpIndnDocQuitRequest");
    return root && ReadInt(root, "QXPINDN", m_qxpIndn) && ReadInt(root, "IsPrePrint", m_isPrePrint) &&
           ReadText(root, "Order", m_order) && ReadText(root, "Revert", m_revert) &&
           ReadText(root, "AdIdleTime", m_adIdleTime);
}

std::string CImportRequest::ToXml() const
{
    CPluginXmlWriter writer("ImportComponentRequest");
    writer.Int("QXPINDN", m_qxpIndn).Int("IsPrePrint", m_isPrePrint).Text("Order", m_order);
    // A reader requires a CompFilePath: a request of no file (a plug-in may
    // send one whose every path is blank) is written with one blank path,
    // which adds nothing when read.
    for (const std::string& path : m_compFilePath)
        writer.Text("CompFilePath", path);
    if (m_compFilePath.empty())
        writer.Text("CompFilePath", std::string());
    return writer.Text("CustomerName", m_customerName).Finish();
}

bool CImportRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "ImportComponentRequest");
    if (!root || !ReadInt(root, "QXPINDN", m_qxpIndn) || !ReadInt(root, "IsPrePrint", m_isPrePrint) ||
        !ReadText(root, "Order", m_order))
        return false;
    const XMLElement* path = Child(root, "CompFilePath");
    if (!path)
        return false;
    for (; path; path = path->NextSiblingElement("CompFilePath"))
    {
        // A path without text (an empty CDATA section too) adds nothing.
        std::string value;
        if (TextOf(path, value) && !value.empty())
            m_compFilePath.push_back(value);
    }
    return ReadText(root, "CustomerName", m_customerName);
}

std::string CRefreshComponentRequest::ToXml() const
{
    CPluginXmlWriter writer("CRefreshComponentRequest");
    writer.Text("Order", m_order);
    for (const CComponentRefreshEntry& component : m_components)
        writer.Open("ComponentDetail")
            .Int("ComponentId", component.m_componentId)
            .Text("CompFilePath", component.m_compFilePath)
            .Text("FileServerpath", component.m_fileServerpath)
            .Int("Status", component.m_status)
            .Close("ComponentDetail");
    return writer.Finish();
}

bool CRefreshComponentRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "CRefreshComponentRequest");
    if (!root || !ReadText(root, "Order", m_order))
        return false;
    const XMLElement* detail = Child(root, "ComponentDetail");
    if (!detail)
        return false;
    for (; detail; detail = detail->NextSiblingElement("ComponentDetail"))
    {
        CComponentRefreshEntry entry;
        if (!ReadInt(detail, "ComponentId", entry.m_componentId) ||
            !ReadText(detail, "CompFilePath", entry.m_compFilePath) ||
            !ReadText(detail, "FileServerpath", entry.m_fileServerpath) || !ReadInt(detail, "Status", entry.m_status))
            return false;
        m_components.push_back(entry);
    }
    return true;
}

std::string CMailRequest::ToXml() const
{
    return CPluginXmlWriter("EproofMailRequest")
        .Text("AdNumber", m_adNumber)
        .Int("IsPrePrint", m_isPrePrint)
        .Int("IsSendToCustomer", m_isSendToCustomer ? 1 : 0)
        .Int("IsSalesRepMail", m_isSalesRepMail ? 1 : 0)
        .Finish();
}

bool CMailRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "EproofMailRequest");
    int32_t toCustomer = m_isSendToCustomer ? 1 : 0;
    int32_t salesRep = m_isSalesRepMail ? 1 : 0;
    const bool complete = root && ReadText(root, "AdNumber", m_adNumber) &&
                          ReadInt(root, "IsPrePrint", m_isPrePrint) &&
                          ReadInt(root, "IsSendToCustomer", toCustomer) &&
                          ReadInt(root, "IsSalesRepMail", salesRep);
    m_isSendToCustomer = toCustomer == 1;
    m_isSalesRepMail = salesRep == 1;
    return complete;
}

std::unique_ptr<ARequest> MakeRequest(int32_t type)
{
    switch (type)
    {
    case OPENAD_REQUEST: return std::make_unique<COpenAdRequest>();
    case CREATEOUTPUT_REQUEST: return std::make_unique<CCreateOutputRequest>();
    case RESIZEAD_REQUEST: return std::make_unique<CResizeAdRequest>();
    case CHANGESTATUS_REQUEST:
    case ADDCOMMENT_REQUEST: return std::make_unique<CChangeStatusRequest>(type);
    case KESTROVANQUIT_REQUEST: return std::make_unique<CKestrovanQuitRequest>();
    case UPDATECOMMENT_REQUEST: return std::make_unique<CUpdateAdComment>();
    case QXPINDNQUIT_REQUEST: return std::make_unique<CQxpIndnQuitRequest>();
    case QXPINDNDOCQUIT_REQUEST: return std::make_unique<CQxpIndnDocQuitRequest>();
    case IMPORTCOMPONENT_REQUEST: return std::make_unique<CImportRequest>();
    case COMPONENT_REFRESH_REQUEST: return std::make_unique<CRefreshComponentRequest>();
    case EPROOFMAIL_REQUEST: return std::make_unique<CMailRequest>();
    default: return nullptr;
    }
}

const char* RequestTypeName(int32_t type)
{
    switch (type)
    {
    case OPENAD_REQUEST: return "OPENAD_REQUEST";
    case CREATEOUTPUT_REQUEST: return "CREATEOUTPUT_REQUEST";
    case RESIZEAD_REQUEST: return "RESIZEAD_REQUEST";
    case CHANGESTATUS_REQUEST: return "CHANGESTATUS_REQUEST";
    case ADDCOMMENT_REQUEST: return "ADDCOMMENT_REQUEST";
    case KESTROVANQUIT_REQUEST: return "KESTROVANQUIT_REQUEST";
    case UPDATECOMMENT_REQUEST: return "UPDATECOMMENT_REQUEST";
    case QXPINDNQUIT_REQUEST: return "QXPINDNQUIT_REQUEST";
    case QXPINDNDOCQUIT_REQUEST: return "QXPINDNDOCQUIT_REQUEST";
    case REFRESH_REQUEST: return "REFRESH_REQUEST";
    case IMPORTCOMPONENT_REQUEST: return "IMPORTCOMPONENT_REQUEST";
    case COMPONENT_REFRESH_REQUEST: return "COMPONENT_REFRESH_REQUEST";
    case EPROOFMAIL_REQUEST: return "EPROOFMAIL_REQUEST";
    default: return "";
    }
}
