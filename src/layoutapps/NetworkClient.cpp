#include "src/layoutapps/NetworkClient.h"

#include "Common/Base/SessionState.h"
#include "Common/Base/StatusTextGuard.h"
#include "Common/Files/CLaunchApp.h"
#include "Common/Files/ShellUtils.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PluginConnector.h"
#include "platform/ProgIds.h"
#include "src/layoutapps/OpenAdRequest.h"
#include "src/layoutapps/PluginXml.h"
#include "webservice/CWsCallContext.h"

#include <wx/intl.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace
{
constexpr int kStatusField = 3;
constexpr int kQuarkAttempts = 12;

std::mutex g_sleeperLock;
NetworkClient::Sleeper g_sleeper;

// Waits `duration` unless the user ends the wait first; false then.
bool Sleep(std::chrono::seconds duration, CLocalWorkWait& wait)
{
    NetworkClient::Sleeper sleeper;
    {
        std::lock_guard<std::mutex> guard(g_sleeperLock);
        sleeper = g_sleeper;
    }
    if (sleeper)
    {
        sleeper(duration);
        return wait.GoOn();
    }
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until)
    {
        if (!wait.GoOn())
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(50), until - std::chrono::steady_clock::now()));
    }
    return wait.GoOn();
}

// What the window's wait says while the plug-in is awaited.
std::string PluginWaitSubject()
{
    return wxString(_("Waiting for the layout application to answer...")).utf8_string();
}

// The entries name the source as the log readers have always known it.
#define SOCKET_LOG(message, detail) KvLogEntry((message), (detail), "InterProcessSocket", __LINE__)

wxString Narrow(const std::string& xml)
{
    return wxString::From8BitData(xml.data(), xml.size());
}
}  // namespace

const char* const NetworkClient::kQuarkBridgeClassId = "{9519E429-591E-4116-A9D9-9AFA004CAC1E}";

void NetworkClient::SetSleeper(Sleeper sleeper)
{
    std::lock_guard<std::mutex> guard(g_sleeperLock);
    g_sleeper = std::move(sleeper);
}

bool NetworkClient::Send(const ARequest* request)
{
    if (!request)
        return false;
    std::unique_ptr<CStatusTextGuard> status;
    if (request->GetType() != KESTROVANQUIT_REQUEST)
        status = std::make_unique<CStatusTextGuard>(_("Talking to Graphic Application !!"), kStatusField);
    if (m_target == 0)
        return SendToQuark(request);
    if (m_target == 1)
    {
        SOCKET_LOG("calling RunInDesignCom", wxString());
        return RunInDesignCom(request);
    }
    return false;
}

bool NetworkClient::SendToQuark(const ARequest* request)
{
    if (!request)
        return false;
    // The application may take its time to start and its plug-in to
    // answer: the window shows the wait, which the user can end.
    CLocalWorkWait wait(PluginWaitSubject());
    const auto goOn = [&wait] { return wait.GoOn(); };
    CPluginChannel channel;
    bool created = false;
    for (int attempt = 0; attempt < kQuarkAttempts && !created; ++attempt)
    {
        created = CProgIds::CreateLocalServer(kQuarkBridgeClassId, channel, goOn);
        // Without a private folder no plug-in can be reached however long
        // the application takes to start (the user was told so at start-up).
        if (!created && !CPluginEndpoints::EnsurePrivate(CPluginEndpoints::Folder()))
            break;
        if (!created && !Sleep(std::chrono::seconds(10), wait))
            break;
    }
    if (!created)
        return false;
    bool delivered = false;
    switch (request->GetType())
    {
    case OPENAD_REQUEST:
    {
        const std::string xml = request->ToXml();
        SOCKET_LOG("Quark: Open AdRequest XML ", Narrow(xml));
        delivered = channel.Call(OPENAD_REQUEST, xml, nullptr, goOn);
        break;
    }
    case KESTROVANQUIT_REQUEST:
    case COMPONENT_REFRESH_REQUEST:
        // The plug-in's own result is not looked at; a call that did not go
        // through is a failure.
        delivered = channel.Call(request->GetType(), request->ToXml(), nullptr, goOn);
        break;
    default:
        return false;
    }
    channel.Close();
    if (request->GetType() == OPENAD_REQUEST)
        SelectGroupOfOpenedAd(*request);
    return delivered;
}

bool NetworkClient::RunInDesignCom(const ARequest* request)
{
    if (!request)
        return false;
    SOCKET_LOG("In RunInDesignCom", "Trace1");
    SOCKET_LOG("In RunInDesignCom", "Trace2");
    const int32_t code = SelectedInDesignVersion.Get();
    CLocalWorkWait wait(PluginWaitSubject());
    const auto goOn = [&wait] { return wait.GoOn(); };
    CPluginChannel channel;
    bool created = false;
    if (const char* progId = InDesignProgId(code))
        created = CProgIds::CreateLocalServer(CProgIds::ClassIdFromProgId(progId), channel, goOn);
    SOCKET_LOG("In RunInDesignCom, CS", wxString::Format("%d", code));
    if (!created)
        return false;
    const int32_t kind = request->GetType();
    SOCKET_LOG("In RunInDesignCom, requestType", wxString::Format("%d", kind));
    auto call = [&](const char* step, const char* trace, const char* xmlLabel) {
        SOCKET_LOG(step, trace);
        const std::string xml = request->ToXml();
        if (xmlLabel)
            SOCKET_LOG(xmlLabel, Narrow(xml));
        return channel.Call(kind, xml, nullptr, goOn);
    };
    bool delivered = false;
    switch (kind)
    {
    case OPENAD_REQUEST:
        delivered = call("In OPENAD_REQUEST", "Trace4", "Open AdRequest XML ");
        break;
    case KESTROVANQUIT_REQUEST:
        delivered = call("In KESTROVANQUIT_REQUEST", "Trace5", nullptr);
        break;
    case UPDATECOMMENT_REQUEST:
        delivered = call("In UPDATECOMMENT_REQUEST", "Trace6", "UPDATECOMMENT_REQUEST XML ");
        break;
    case COMPONENT_REFRESH_REQUEST:
        delivered = call("In COMPONENT_REFRESH_REQUEST", "Trace7", "COMPONENT_REFRESH_REQUEST XML ");
        break;
    default:
        break;
    }
    channel.Close();
    if (kind == OPENAD_REQUEST)
    {
        // Also after a failed call: the document may be open all the same.
        SOCKET_LOG("In RunInDesignCom", "Trace8");
        SelectGroupOfOpenedAd(*request);
        SOCKET_LOG("In RunInDesignCom", "Trace9");
        EnumWindowsActivate();
    }
    return delivered;
}

void NetworkClient::SelectGroupOfOpenedAd(const ARequest& request)
{
    // The request names the group of the ad it opens: the print list's
    // selected row, which Start Ad read on the UI thread.
    const auto* open = dynamic_cast<const COpenAdRequest*>(&request);
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SelectProdGroup(open ? PluginXml::ParseInt(open->m_prodGroup) : 0);
}
