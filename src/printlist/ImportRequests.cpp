#include "src/printlist/ImportRequests.h"

#include "Common/Base/ReentryGuard.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Files/WebDownload.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CodePage.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/components/ComponentDrop.h"
#include "src/components/ImportIntake.h"
#include "src/layoutapps/NetworkClient.h"
#include "src/printlist/PrintListState.h"
#include "webservice/WsSettlingCalls.h"
#include "platform/SystemPaths.h"
#include "Common/Base/Prompt.h"

#include <wx/intl.h>

std::function<ImportFileResult(const CImportRequest&, const wxString&)>& ImportFileDialogRunner()
{
    static std::function<ImportFileResult(const CImportRequest&, const wxString&)> runner;
    return runner;
}

std::function<void(int32_t, const CRefreshComponentRequest&)>& RefreshComponentSender()
{
    static std::function<void(int32_t, const CRefreshComponentRequest&)> sender =
        [](int32_t target, const CRefreshComponentRequest& answer) { NetworkClient(target).Send(&answer); };
    return sender;
}

CImportRequestQueue::~CImportRequestQueue()
{
    for (const std::unique_ptr<CImportRequest>& request : ImportRequestQueue)
        if (request)
            LogReportNotHandledAtQuit(*request);
    for (const CWaitingMail& mail : m_mails)
        LogReportNotHandledAtQuit(*mail.request);
}

void CImportRequestQueue::KeepTicking()
{
    if (!m_processing && !m_timer.IsRunning() && (!ImportRequestQueue.empty() || !m_mails.empty()))
        m_timer.Start(kIntervalMs);
}

void CImportRequestQueue::OnMailRequest(std::unique_ptr<CMailRequest> request, int appKind, bool dialogsMayOpen)
{
    if (!request)
        return;
    m_mails.push_back(CWaitingMail{std::move(request), appKind});
    // Inside a batch's or a mail's dialog the one running takes it after.
    if (dialogsMayOpen && !m_processing)
    {
        const CReentryGuard running(m_processing);
        RunWaitingMails();
        return;
    }
    KVLOG("Plug-in e-proof mail waits", "a dialog is open or other work runs");
    KeepTicking();
}

void CImportRequestQueue::RunWaitingMails()
{
    while (!m_mails.empty())
    {
        const CWaitingMail mail = std::move(m_mails.front());
        m_mails.erase(m_mails.begin());
        if (m_runMail)
            m_runMail(*mail.request, mail.appKind);
    }
}

namespace
{
// A requested file as the log may name it: its path as the system's bytes,
// and a web address without the password it may carry.
wxString ShownRequestFile(const std::string& file)
{
    return WebAddressShown(CSystemPaths::FromSystemBytes(file.c_str()));
}
}  // namespace

bool CImportRequestQueue::OnImportComponentRequest(std::unique_ptr<CImportRequest> request)
{
    if (!request)
        return false;
    if (m_cancelledAt && request->m_received <= *m_cancelledAt)
    {
        for (const std::string& file : request->GetFileList())
            KVLOG("Plug-in import not done, the user cancelled the batch", ShownRequestFile(file));
        return false;
    }
    ImportRequestQueue.push_back(std::move(request));
    // The batch being imported takes it: a timer started now would tick
    // inside the dialog's modal loop.
    if (!m_processing && !m_timer.IsRunning())
        m_timer.Start(kIntervalMs);
    return true;
}

void CImportRequestQueue::OnImportTimer(bool dialogsMayOpen)
{
    // A tick the toolkit delivers while a batch's dialog is open must not
    // open a second batch over it.
    if (m_processing)
        return;
    if (!dialogsMayOpen)
    {
        KeepTicking();
        return;
    }
    if (m_timer.IsRunning())
        m_timer.Stop();
    if (!m_mails.empty())
    {
        const CReentryGuard running(m_processing);
        RunWaitingMails();
    }
    const int queued = static_cast<int>(ImportRequestQueue.size());
    const int seen = GetImportQueueSeenCount();
    // A batch runs at the first tick at which the queue has not grown.
    if (queued > seen || queued == 0)
        SetImportQueueSeenCount(queued);
    else if (queued == seen)
    {
        m_processing = true;
        ProcessQueue();
        m_processing = false;
        SetImportQueueSeenCount(0);
    }
    // A mail that came while the batch's dialogs were open waits for the next tick.
    if (!m_timer.IsRunning() && (GetImportQueueSeenCount() != 0 || !m_mails.empty()))
        m_timer.Start(kIntervalMs);
}

void CImportRequestQueue::ProcessQueue()
{
    // Without a part the import writes by, the batch imports nothing: one
    // box names the part, and the plug-in gets no components.
    if (RefuseComponentWriteWithoutStartupParts())
    {
        KVLOG("Plug-in imports not done for want of a start-up part", wxString::Format("%zu requests", ImportRequestQueue.size()));
        ImportRequestQueue.clear();
        return;
    }
    CRefreshComponentRequest answer;
    int32_t target = 0;
    const auto& importFile = ImportFileDialogRunner();
    // Requests that arrive while the (modal) import dialogs are open join
    // this batch: the loop runs until the queue is empty.
    while (!ImportRequestQueue.empty())
    {
        const std::unique_ptr<CImportRequest> request = std::move(ImportRequestQueue.back());
        ImportRequestQueue.pop_back();
        if (!request)
            continue;
        // The oldest request, processed last, names the application answered.
        target = request->m_qxpIndn;
        answer.m_order = request->m_order;
        if (CWsSettlingCalls::WorkCancelled())
            m_cancelledAt = std::chrono::steady_clock::now();
        for (const std::string& file : request->GetFileList())
        {
            // A Cancel in a wait of one file's import ends the batch there,
            // as it ends a drop: the files after it are not taken.
            if (CWsSettlingCalls::WorkCancelled())
            {
                KVLOG("Plug-in import not done, the user cancelled the batch", ShownRequestFile(file));
                continue;
            }
            ImportFileResult result;
            result.code = -1;
            // The plug-in names a file of this machine: its name's bytes.
            const wxString path = CSystemPaths::FromSystemBytes(file.c_str());
            if (importFile)
                result = importFile(*request, path);
            if (result.gone)
                ShowMessage(ImportGoneText(path), _("Import Error"), wxOK | kPromptStayOnTop);
            CComponentRefreshEntry entry;
            entry.m_compFilePath = file;
            entry.m_fileServerpath = ToSystemCodePage(result.fileServerPath);
            // The id the service gave the component, whole: the plug-in is
            // not answered with another component's, nor of this file at all
            // when the id is broken (the box told it).
            if (!ReadAnswerIntOr(result.componentId, 0, entry.m_componentId, "the imported component's id"))
                result.code = -1;
            if (result.code == 5100)
                answer.m_components.push_back(entry);
            else if (result.code == 5 && result.componentId != "0")
            {
                // The file is already a component of the ad's group.
                if (CLogWriter* log = CLogWriter::Get())
                    log->Write(wxT("eCrcFailOnPGLevel"), -5, result.componentId, wxT(__FILE__), __LINE__, __func__);
                entry.m_status = 1;
                answer.m_components.push_back(entry);
            }
            else if (result.code == 0)
                answer.m_components.push_back(entry);
            // Seen once the file's import returns: a request received up to
            // now came while its wait was on the screen.
            if (CWsSettlingCalls::WorkCancelled())
                m_cancelledAt = std::chrono::steady_clock::now();
        }
    }
    if (!answer.m_components.empty())
        if (const auto& send = RefreshComponentSender())
            send(target, answer);
}
