#pragma once
/// Component imports the layout applications' plug-ins ask for (command
/// 4444). Requests wait in the print list's queue; the import timer runs a
/// batch once the queue has stopped growing for one tick, imports every file
/// of every request through the import dialog (newest request first) and
/// answers the application with one refresh request for the whole batch.
/// E-proof mails (command 5555) that come while a box is open or other work
/// runs wait in the same queue for a tick at which their dialog may open.
/// Everything here runs on the UI thread.
#include "src/layoutapps/PluginRequests.h"

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// The import timer as the queue drives it (a toolkit timer in the list).
class IImportTimer
{
public:
    virtual ~IImportTimer() = default;
    virtual bool IsRunning() const = 0;
    /// Repeating.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
};

/// What the import dialog made of one file: 5100 imported, 5 its checksum
/// is known in the ad's group (`componentId` names that component), 0 known
/// elsewhere and reused; anything else cancelled or refused.
struct ImportFileResult
{
    int code = 0;
    wxString componentId;
    wxString fileServerPath;
    /// Nothing stood at the path: the dialog ended without a word.
    bool gone = false;
};

/// Imports one file of `request` through the import dialog; the print list
/// installs the real one. Without one, every file counts as cancelled.
std::function<ImportFileResult(const CImportRequest& request, const wxString& path)>& ImportFileDialogRunner();
/// Sends the refresh answer to an application (0 QuarkXPress, 1 InDesign);
/// by default through NetworkClient.
std::function<void(int32_t target, const CRefreshComponentRequest& answer)>& RefreshComponentSender();

class CImportRequestQueue
{
public:
    static constexpr int kIntervalMs = 2000;

    explicit CImportRequestQueue(IImportTimer& timer) : m_timer(timer) {}
    /// The queue goes with the list, when the program quits: the requests
    /// still waiting for the timer are logged as not handled.
    ~CImportRequestQueue();
    CImportRequestQueue(const CImportRequestQueue&) = delete;
    CImportRequestQueue& operator=(const CImportRequestQueue&) = delete;

    /// Command 4444's request joins the queue (null: nothing); the timer
    /// starts when it is not running. One received before the user's Cancel
    /// ended a batch (while that batch's wait was on the screen) ends with
    /// the batch: it is logged, not run. True when the request was taken
    /// into the queue.
    bool OnImportComponentRequest(std::unique_ptr<CImportRequest> request);
    /// One tick of the import timer. `dialogsMayOpen` false (a modal box is
    /// open, or other work runs): the batch's dialogs would open over it, so
    /// the requests wait for a later tick (the plug-in has its answer that
    /// they were taken already). Mails waiting run first, oldest first.
    void OnImportTimer(bool dialogsMayOpen = true);

    /// What runs an e-proof mail request (`appKind` as the command carried
    /// it): the list's mail road, which opens the mail dialog.
    using MailRunner = std::function<void(const CMailRequest& request, int appKind)>;
    void SetMailRunner(MailRunner runner) { m_runMail = std::move(runner); }
    /// Command 5555's request (null: nothing): runs now, after those that
    /// wait, when `dialogsMayOpen` and no batch's or mail's dialog is open;
    /// else it waits for a tick at which they may open. Each runs once.
    void OnMailRequest(std::unique_ptr<CMailRequest> request, int appKind, bool dialogsMayOpen);

    size_t GetQueueLength() const { return ImportRequestQueue.size(); }
    size_t GetWaitingMails() const { return m_mails.size(); }

private:
    struct CWaitingMail
    {
        std::unique_ptr<CMailRequest> request;
        int appKind = 0;
    };

    /// Empties the queue, newest first, and sends the one answer.
    void ProcessQueue();
    /// Runs the mails waiting, oldest first, those that come meanwhile too.
    void RunWaitingMails();
    /// Starts the timer when something waits for it and it is not running.
    void KeepTicking();

    IImportTimer& m_timer;
    std::vector<std::unique_ptr<CImportRequest>> ImportRequestQueue;
    std::vector<CWaitingMail> m_mails;
    MailRunner m_runMail;
    bool m_processing = false;  ///< a batch's or a mail's dialogs are open
    /// When a Cancel last ended a batch: requests received before it are part of that batch.
    std::optional<std::chrono::steady_clock::time_point> m_cancelledAt;
};
