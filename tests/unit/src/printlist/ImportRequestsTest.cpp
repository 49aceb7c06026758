// The plug-ins' component imports: the queue, the tick that waits for it to
// stop growing, and the one refresh answer per batch.
#include "tests/support/CancellingWait.h"
#include "tests/support/DbTestFixture.h"
#include "Common/Base/SessionState.h"
#include "src/printlist/ImportRequests.h"
#include "src/printlist/PrintListState.h"
#include "src/components/ImportIntake.h"
#include "platform/SystemPaths.h"
#include "tests/support/TestPrompt.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace
{
class FakeTimer : public IImportTimer
{
public:
    bool IsRunning() const override { return running; }
    void Start(int milliseconds) override
    {
        running = true;
        interval = milliseconds;
        ++starts;
    }
    void Stop() override { running = false; }
    bool running = false;
    int interval = 0;
    int starts = 0;
};

struct SentAnswer
{
    int32_t target;
    CRefreshComponentRequest answer;
};

class ImportRequestsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        ResetSessionState();
        m_previousDialog = ImportFileDialogRunner();
        m_previousSender = RefreshComponentSender();
        ImportFileDialogRunner() = [this](const CImportRequest& request, const wxString& path) {
            m_imported.push_back(wxString(request.m_order) + ":" + path);
            if (m_duringImport)
                std::exchange(m_duringImport, nullptr)();
            const auto it = m_results.find(path);
            return it == m_results.end() ? ImportFileResult{wxID_CANCEL, "", ""} : it->second;
        };
        RefreshComponentSender() = [this](int32_t target, const CRefreshComponentRequest& answer) {
            m_sent.push_back({target, answer});
        };
    }
    void TearDown() override
    {
        ImportFileDialogRunner() = m_previousDialog;
        RefreshComponentSender() = m_previousSender;
        ResetSessionState();
        DbTestFixture::TearDown();
    }
    static std::unique_ptr<CImportRequest> Request(const char* order, int32_t application,
                                                   std::vector<std::string> files)
    {
        auto request = std::make_unique<CImportRequest>();
        request->m_order = order;
        request->m_qxpIndn = application;
        request->m_compFilePath = std::move(files);
        return request;
    }
    /// Ticks until the timer stops; the number of ticks.
    int TickUntilIdle()
    {
        int ticks = 0;
        while (m_timer.running && ticks < 10)
        {
            m_queue.OnImportTimer();
            ++ticks;
        }
        return ticks;
    }

    FakeTimer m_timer;
    CImportRequestQueue m_queue{m_timer};
    std::map<wxString, ImportFileResult> m_results;
    std::vector<wxString> m_imported;
    std::vector<SentAnswer> m_sent;
    std::function<void()> m_duringImport;
    std::function<ImportFileResult(const CImportRequest&, const wxString&)> m_previousDialog;
    std::function<void(int32_t, const CRefreshComponentRequest&)> m_previousSender;
};
}  // namespace

TEST_F(ImportRequestsTest, ARequestStartsTheTimerAndABatchWaitsForTheQueueToStopGrowing)
{
    m_queue.OnImportComponentRequest(nullptr);
    EXPECT_FALSE(m_timer.running);

    m_results["/art/logo.eps"] = {5100, "501", "S:\\Comp\\501.eps"};
    m_queue.OnImportComponentRequest(Request("Q-982", 1, {"/art/logo.eps"}));
    EXPECT_TRUE(m_timer.running);
    EXPECT_EQ(m_timer.interval, 2000);
    // A second request while it runs does not restart it.
    m_queue.OnImportComponentRequest(Request("Q-983", 1, {}));
    EXPECT_EQ(m_timer.starts, 1);

    // Tick 1 sees the queue grown (0 -> 2), tick 2 sees it still: the batch.
    m_queue.OnImportTimer();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(GetImportQueueSeenCount(), 2);
    EXPECT_TRUE(m_timer.running);
    m_queue.OnImportTimer();
    EXPECT_EQ(m_queue.GetQueueLength(), 0u);
    EXPECT_EQ(GetImportQueueSeenCount(), 0);
    EXPECT_FALSE(m_timer.running);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].answer.m_components.size(), 1u);
}

TEST_F(ImportRequestsTest, TwoRequestsInOneIntervalGetOneAnswerNewestFirst)
{
    m_results["/a/1.eps"] = {5100, "11", "S:\\Comp\\11.eps"};
    m_results["/a/2.eps"] = {0, "12", "S:\\Comp\\12.eps"};
    m_results["/b/3.eps"] = {5100, "13", "S:\\Comp\\13.eps"};
    m_queue.OnImportComponentRequest(Request("Q-1", 0, {"/a/1.eps", "/a/2.eps"}));
    m_queue.OnImportComponentRequest(Request("Q-2", 1, {"/b/3.eps"}));
    EXPECT_EQ(TickUntilIdle(), 2);
    EXPECT_EQ(m_imported, (std::vector<wxString>{"Q-2:/b/3.eps", "Q-1:/a/1.eps", "Q-1:/a/2.eps"}));
    ASSERT_EQ(m_sent.size(), 1u);
    // The oldest request, taken last, decides the application and the order.
    EXPECT_EQ(m_sent[0].target, 0);
    EXPECT_EQ(m_sent[0].answer.m_order, "Q-1");
    std::vector<std::string> files;
    std::vector<int32_t> ids;
    for (const CComponentRefreshEntry& entry : m_sent[0].answer.m_components)
    {
        files.push_back(entry.m_compFilePath);
        ids.push_back(entry.m_componentId);
        EXPECT_EQ(entry.m_status, 0);
    }
    EXPECT_EQ(files, (std::vector<std::string>{"/b/3.eps", "/a/1.eps", "/a/2.eps"}));
    EXPECT_EQ(ids, (std::vector<int32_t>{13, 11, 12}));
    EXPECT_EQ(m_sent[0].answer.m_components[0].m_fileServerpath, "S:\\Comp\\13.eps");
}

// The plug-in names files of this machine: their names are the system's
// bytes, whatever they spell, and a file not there is told by its name.
TEST_F(ImportRequestsTest, APluginsPathIsTheFilesBytesAndAFileNotThereIsTold)
{
    const std::string files[] = {"/s/Logo \xc4\xb0\xc5\x9f.JPG", "/s/h\xe9" "b/logo.jpg", "/s/a\\b/logo.jpg"};
    ScopedTestPrompt prompt;
    for (const std::string& file : files)
        m_results[CSystemPaths::FromSystemBytes(file.c_str())] = {-99, "", "", true};
    m_queue.OnImportComponentRequest(Request("Q-1", 1, {std::begin(files), std::end(files)}));
    TickUntilIdle();
    ASSERT_EQ(m_imported.size(), 3u);
    ASSERT_EQ(prompt->Shown().size(), 3u);
    for (size_t k = 0; k < 3; ++k)
    {
        // Newest request first, its files in order.
        EXPECT_EQ(CSystemPaths::ToSystemBytes(m_imported[k].AfterFirst(':')), files[k]);
        EXPECT_EQ(prompt->Shown()[k].message, ImportGoneText(CSystemPaths::FromSystemBytes(files[k].c_str())));
        EXPECT_EQ(prompt->Shown()[k].caption, "Import Error");
    }
    EXPECT_EQ(m_imported[0], wxString("Q-1:/s/Logo ") + wxUniChar(0x130) + wxUniChar(0x15F) + ".JPG");
}

TEST_F(ImportRequestsTest, ACheckSumKnownInTheGroupIsAnsweredWithItsComponentAndLogged)
{
    const struct
    {
        ImportFileResult result;
        bool answered;
        int32_t status;
    } cases[] = {
        {{5, "77", ""}, true, 1},
        {{5, "0", ""}, false, 0},
        {{wxID_CANCEL, "", ""}, false, 0},
        {{-1, "", ""}, false, 0},
        // An id that is no whole number is no component of the plug-in's.
        {{5100, "77x", ""}, false, 0},
        {{5, "4294967373", ""}, false, 0},
    };
    for (const auto& c : cases)
    {
        m_sent.clear();
        m_results["/a/dup.eps"] = c.result;
        m_queue.OnImportComponentRequest(Request("Q-1", 1, {"/a/dup.eps"}));
        TickUntilIdle();
        ASSERT_EQ(m_sent.size(), c.answered ? 1u : 0u) << c.result.code << " " << c.result.componentId;
        if (!c.answered)
            continue;
        EXPECT_EQ(m_sent[0].answer.m_components[0].m_componentId, 77);
        EXPECT_EQ(m_sent[0].answer.m_components[0].m_status, c.status);
    }
    EXPECT_NE(LogText().find("eCrcFailOnPGLevel"), std::string::npos);
    EXPECT_NE(LogText().find("77"), std::string::npos);
}

TEST_F(ImportRequestsTest, TicksDuringTheDialogOpenNoSecondBatch)
{
    // The toolkit runs timers inside a modal dialog: a request arrives while
    // the only file of a batch of one is being imported, and ticks follow.
    m_results["/a/1.eps"] = {5100, "1", ""};
    m_results["/a/2.eps"] = {5100, "2", ""};
    int open = 0;
    int deepest = 0;
    const auto dialog = ImportFileDialogRunner();
    ImportFileDialogRunner() = [&](const CImportRequest& request, const wxString& path) {
        deepest = std::max(deepest, ++open);
        if (request.m_order == std::string("Q-1"))
        {
            m_queue.OnImportComponentRequest(Request("Q-2", 1, {"/a/2.eps"}));
            for (int tick = 0; tick < 3; ++tick)
                if (m_timer.running)
                    m_queue.OnImportTimer();
        }
        const ImportFileResult result = dialog(request, path);
        --open;
        return result;
    };
    m_queue.OnImportComponentRequest(Request("Q-1", 1, {"/a/1.eps"}));
    TickUntilIdle();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(m_imported, (std::vector<wxString>{"Q-1:/a/1.eps", "Q-2:/a/2.eps"}));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].answer.m_components.size(), 2u);
    EXPECT_FALSE(m_timer.running);
    EXPECT_EQ(m_queue.GetQueueLength(), 0u);
}

// Ticks while a box is open (or other work runs) open no dialog over it: the
// requests wait, the timer keeps ticking, and the batch comes once it closed.
TEST_F(ImportRequestsTest, TicksWhileABoxIsOpenLeaveTheBatchForLater)
{
    m_results["/art/logo.eps"] = {5100, "501", "S:\\Comp\\501.eps"};
    m_queue.OnImportComponentRequest(Request("Q-982", 1, {"/art/logo.eps"}));
    for (int tick = 0; tick < 3; ++tick)
        m_queue.OnImportTimer(false);
    EXPECT_TRUE(m_imported.empty());
    EXPECT_EQ(m_queue.GetQueueLength(), 1u);
    EXPECT_TRUE(m_timer.running);
    // A tick left over after the timer stopped starts it again.
    m_timer.running = false;
    m_queue.OnImportTimer(false);
    EXPECT_TRUE(m_timer.running);

    EXPECT_EQ(TickUntilIdle(), 2);
    EXPECT_EQ(m_imported, std::vector<wxString>{"Q-982:/art/logo.eps"});
    EXPECT_EQ(m_sent.size(), 1u);
}

// A plug-in's e-proof mail opens its dialog only when nothing else is open:
// under a box, or under the batch's import dialog, it waits for a tick, and
// each runs once, in the order they came; one that comes while a mail's
// dialog is open runs after it, not inside it.
TEST_F(ImportRequestsTest, AMailWaitsWhileABoxOrADialogIsOpenAndRunsOnceAfter)
{
    std::vector<std::string> mailed;
    int open = 0;
    int deepest = 0;
    std::function<void()> duringMail;
    m_queue.SetMailRunner([&](const CMailRequest& request, int appKind) {
        const int depth = ++open;
        deepest = std::max(deepest, depth);
        mailed.push_back(request.m_adNumber + ":" + std::to_string(appKind));
        if (duringMail)
            std::exchange(duringMail, nullptr)();
        --open;
    });
    const auto mail = [](const char* adNumber) {
        auto request = std::make_unique<CMailRequest>();
        request->m_adNumber = adNumber;
        return request;
    };

    m_queue.OnMailRequest(mail("A1000"), 1, false);
    for (int tick = 0; tick < 3; ++tick)
        m_queue.OnImportTimer(false);
    EXPECT_TRUE(mailed.empty());
    EXPECT_EQ(m_queue.GetWaitingMails(), 1u);
    EXPECT_TRUE(m_timer.running);
    // The box closed: the tick runs it, once.
    m_queue.OnImportTimer(true);
    EXPECT_EQ(mailed, std::vector<std::string>{"A1000:1"});
    EXPECT_FALSE(m_timer.running);
    m_queue.OnImportTimer(true);
    EXPECT_EQ(mailed.size(), 1u);

    // One that comes while nothing is open runs at once, after any waiting;
    // one that comes inside its dialog runs when that closes.
    m_queue.OnMailRequest(mail("A1001"), 0, false);
    duringMail = [&] { m_queue.OnMailRequest(mail("A1003"), 1, true); };
    m_queue.OnMailRequest(mail("A1002"), 1, true);
    EXPECT_EQ(mailed, (std::vector<std::string>{"A1000:1", "A1001:0", "A1002:1", "A1003:1"}));
    EXPECT_EQ(deepest, 1);

    // Inside the import batch's dialog it waits; the tick after the batch runs it.
    m_results["/art/logo.eps"] = {5100, "501", "S:\\Comp\\501.eps"};
    m_duringImport = [&] {
        m_queue.OnMailRequest(mail("A1004"), 1, false);
        m_queue.OnImportTimer(false);
    };
    m_queue.OnImportComponentRequest(Request("Q-982", 1, {"/art/logo.eps"}));
    m_queue.OnImportTimer();
    m_queue.OnImportTimer();
    EXPECT_EQ(m_imported, std::vector<wxString>{"Q-982:/art/logo.eps"});
    EXPECT_EQ(mailed.size(), 4u);
    EXPECT_TRUE(m_timer.running);
    TickUntilIdle();
    EXPECT_EQ(mailed.back(), "A1004:1");
    EXPECT_EQ(mailed.size(), 5u);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(ImportRequestsTest, ARequestArrivingDuringTheBatchJoinsIt)
{
    m_results["/a/1.eps"] = {5100, "1", ""};
    m_results["/a/2.eps"] = {5100, "2", ""};
    m_duringImport = [this] { m_queue.OnImportComponentRequest(Request("Q-2", 1, {"/a/2.eps"})); };
    m_queue.OnImportComponentRequest(Request("Q-1", 1, {"/a/1.eps"}));
    TickUntilIdle();
    EXPECT_EQ(m_imported, (std::vector<wxString>{"Q-1:/a/1.eps", "Q-2:/a/2.eps"}));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].answer.m_components.size(), 2u);
    EXPECT_FALSE(m_timer.running);
    EXPECT_EQ(m_queue.GetQueueLength(), 0u);
}

TEST_F(ImportRequestsTest, TicksWhileTheBatchsDialogIsOpenStartNoSecondBatch)
{
    // A modal import dialog runs the timer: a request arriving then restarts
    // it and its ticks come while the first batch still runs.
    m_results["/a/1.eps"] = {5100, "1", ""};
    m_results["/a/2.eps"] = {5100, "2", ""};
    m_duringImport = [this] {
        m_queue.OnImportComponentRequest(Request("Q-2", 1, {"/a/2.eps"}));
        m_queue.OnImportTimer();
        m_queue.OnImportTimer();
    };
    m_queue.OnImportComponentRequest(Request("Q-1", 1, {"/a/1.eps"}));
    TickUntilIdle();
    EXPECT_EQ(m_imported, (std::vector<wxString>{"Q-1:/a/1.eps", "Q-2:/a/2.eps"}));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].answer.m_components.size(), 2u);
    EXPECT_FALSE(m_timer.running);
}

// The program quits with requests still waiting for the import timer, which
// never ticks again: each is logged with what it asked, as every report taken
// and not run at quit is.
TEST_F(ImportRequestsTest, RequestsLeftWhenTheListGoesAreLogged)
{
    {
        FakeTimer timer;
        CImportRequestQueue queue(timer);
        queue.OnImportComponentRequest(Request("Q-7", 1, {"/a/left.eps"}));
        auto mail = std::make_unique<CMailRequest>();
        mail->m_adNumber = "A7007";
        queue.OnMailRequest(std::move(mail), 1, false);
    }
    EXPECT_TRUE(m_imported.empty());
    const std::string log = LogText();
    for (const char* left : {"/a/left.eps", "A7007"})
    {
        const size_t at = log.find(left);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_NE(log.rfind("Plug-in report not handled, the program quit: ", at), std::string::npos) << log;
    }
}

// A batch while a part the import writes by did not come at start-up imports
// nothing, sends no components and tells the part once.
TEST_F(ImportRequestsTest, AMissingStartUpPartImportsNothingAndIsToldOnce)
{
    m_results["/art/logo.eps"] = {5100, "501", "S:\\Comp\\501.eps"};
    StartupPartsMissing.Set({"component folders"});
    m_queue.OnImportComponentRequest(Request("Q-982", 1, {"/art/logo.eps"}));
    m_queue.OnImportComponentRequest(Request("Q-983", 1, {"/art/logo.eps"}));
    TickUntilIdle();
    EXPECT_TRUE(m_imported.empty());
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_queue.GetQueueLength(), 0u);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"This needs the component folders, which the service did not send when "
                                             "Kestrovan started. It can be done after the next start."});
}

// A Cancel in a wait of one file's import (its download, its drawing, a call
// to the service) ends the batch there, as it ends a drop: no later file is
// taken, the ones imported before it are answered, and the requests it left
// are logged, not run by a later tick.
TEST_F(ImportRequestsTest, ACancelInOneFilesWaitEndsTheBatchThere)
{
    CancelPressedWait wait;
    const ScopedCallWait installed(&wait);
    m_results["/a/1.eps"] = {5100, "11", "S:\\Comp\\11.eps"};
    m_results["/a/2.eps"] = {5100, "12", "S:\\Comp\\12.eps"};
    m_queue.OnImportComponentRequest(Request("Q-1", 0, {"/a/3.eps"}));
    m_queue.OnImportComponentRequest(Request("Q-2", 0, {"/a/1.eps", "/a/2.eps"}));
    m_duringImport = [&wait] { wait.Press(); };
    TickUntilIdle();
    EXPECT_EQ(m_imported, (std::vector<wxString>{"Q-2:/a/1.eps"}));
    ASSERT_EQ(m_sent.size(), 1u);
    ASSERT_EQ(m_sent[0].answer.m_components.size(), 1u);
    EXPECT_EQ(m_sent[0].answer.m_components[0].m_componentId, 11);
    EXPECT_EQ(m_queue.GetQueueLength(), 0u);
    EXPECT_FALSE(m_timer.running);
    const std::string log = LogText();
    EXPECT_NE(log.find("/a/3.eps"), std::string::npos) << log;
    EXPECT_NE(log.find("/a/2.eps"), std::string::npos) << log;
}

// A request the plug-in sends while a file's wait is on the screen reaches
// the queue only once the wait is over, and the batch with it: the user's
// Cancel in that wait ends it too, where a request sent after the batch runs.
TEST_F(ImportRequestsTest, ARequestSentDuringTheCancelledWaitEndsWithTheBatch)
{
    m_results["/a/1.eps"] = {5100, "11", "S:\\Comp\\11.eps"};
    m_results["/a/2.eps"] = {5100, "12", "S:\\Comp\\12.eps"};
    m_results["/a/3.eps"] = {5100, "13", "S:\\Comp\\13.eps"};
    std::unique_ptr<CImportRequest> sentDuringWait;
    {
        CancelPressedWait wait;
        const ScopedCallWait installed(&wait);
        m_duringImport = [&] {
            // A web address's password is never written to the log.
            sentDuringWait = Request("Q-2", 0, {"http://ann:secret@example.test/2.eps"});
            wait.Press();
        };
        m_queue.OnImportComponentRequest(Request("Q-1", 0, {"/a/1.eps"}));
        TickUntilIdle();
    }
    // The handler that waited has returned: the work is over.
    ASSERT_TRUE(sentDuringWait);
    m_queue.OnImportComponentRequest(std::move(sentDuringWait));
    TickUntilIdle();
    EXPECT_EQ(m_imported, (std::vector<wxString>{"Q-1:/a/1.eps"}));
    EXPECT_EQ(m_queue.GetQueueLength(), 0u);
    const std::string log = LogText();
    EXPECT_NE(log.find("example.test/2.eps"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;

    m_queue.OnImportComponentRequest(Request("Q-3", 0, {"/a/3.eps"}));
    TickUntilIdle();
    EXPECT_EQ(m_imported, (std::vector<wxString>{"Q-1:/a/1.eps", "Q-3:/a/3.eps"}));
}
