// The calls a thread watches (the UI thread: it shows the wait and lets the
// user end it) and the quitting thread's own calls, against a service that
// takes the request and never answers; and the cause each failed call names
// for the main log.
#include "tests/support/CancellingWait.h"
#include "tests/support/StalledService.h"
#include "tests/unit/webservice/WsTestSupport.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsOperations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// A bound on ending a wait that is far above what it takes (a second or
// two) and far below the call's own time-out: not a timing of speed.
constexpr auto kEndsWithin = 30s;

// Runs `call` on a thread of its own (with `wait` installed there) and
// waits for it up to kEndsWithin; a call still waiting then is freed by the
// service dropping its connection, and reported.
int CallEndingWithin(StalledService& service, IWsCallWait* wait, const std::function<int()>& call)
{
    std::promise<int> result;
    std::future<int> done = result.get_future();
    std::thread caller([&] {
        const ScopedCallWait watched(wait);
        result.set_value(call());
    });
    const int connection = service.TakeRequest();
    const bool ended = done.wait_for(kEndsWithin) == std::future_status::ready;
    close(connection);
    caller.join();
    EXPECT_TRUE(ended) << "the wait did not end";
    return done.get();
}

int Select(const char* url)
{
    std::string xml;
    return WsExecuteSelect(url, "SELECT 1", xml);
}
}  // namespace

TEST(WatchedCallTest, CancelEndsTheWaitingCallAndTheCallsAfterItUntilTheWorkIsOver)
{
    StalledService service;
    CancellingWait wait(1s);
    std::string cause;
    int refusedRc = SOAP_OK;
    const int rc = CallEndingWithin(service, &wait, [&] {
        const int first = Select(service.Url());
        cause = LastWsCallFailure();
        // The same work's next call fails at once: nothing goes out.
        refusedRc = Select(service.Url());
        return first;
    });
    EXPECT_EQ(rc, kWsCallCancelled);
    EXPECT_EQ(refusedRc, kWsCallCancelled);
    EXPECT_FALSE(service.Connected());
    EXPECT_GT(wait.asked, 1);
    EXPECT_EQ(wait.over, 1);
    EXPECT_NE(cause.find("ended the wait"), std::string::npos) << cause;

    // Another thread's calls are not watched by this one's wait.
    std::thread other([&] { close(service.TakeRequest()); });
    EXPECT_NE(Select(service.Url()), kWsCallCancelled);
    other.join();
}

// A list's select made on the window's thread is read on a worker of its
// own: the window's thread waits as for its own call, and its Cancel ends
// the call the service holds; what the call left (its cause) is the window's
// thread's to read.
TEST(WatchedCallTest, CancelOnTheWindowsThreadEndsTheSelectItsWorkerMakes)
{
    StalledService service;
    CancellingWait wait(1s);
    std::promise<void> returned;
    std::thread holder([&] {
        const int connection = service.TakeRequest();
        returned.get_future().wait_for(kEndsWithin);
        close(connection);
    });
    bool readElsewhere = false;
    int rc = SOAP_OK;
    {
        const ScopedCallWait watched(&wait);
        const std::thread::id window = std::this_thread::get_id();
        rc = WsExecuteDigitalSelect(service.Url(), "SELECT 1", [&](const Kestrovan__Digital_USCORETableRow&) {
            readElsewhere = std::this_thread::get_id() != window;
        });
    }
    returned.set_value();
    holder.join();
    EXPECT_EQ(rc, kWsCallCancelled);
    EXPECT_FALSE(readElsewhere);
    EXPECT_GT(wait.asked, 1);
    EXPECT_EQ(wait.over, 1);
    EXPECT_NE(LastWsCallFailure().find("ended the wait"), std::string::npos) << LastWsCallFailure();
}

TEST(WatchedCallTest, SettlingCallsGoOutAfterTheWorksCancelUntilTheirOwn)
{
    StalledService service;
    CancellingWait wait(1s);
    bool workCancelled = false;
    bool cancelledBefore = true;
    bool settlingCancelled = false;
    int settlingRc = SOAP_OK;
    int laterRc = SOAP_OK;
    int outsideRc = SOAP_OK;
    const int rc = CallEndingWithin(service, &wait, [&] {
        const int first = Select(service.Url());
        workCancelled = CWsSettlingCalls::WorkCancelled();
        {
            const CWsSettlingCalls settling;
            cancelledBefore = settling.Cancelled();
            // Goes out, is not answered either, and the user ends its wait too.
            settlingRc = Select(service.Url());
            settlingCancelled = settling.Cancelled();
            const CWsSettlingCalls within;
            laterRc = Select(service.Url());
        }
        outsideRc = Select(service.Url());
        return first;
    });
    EXPECT_EQ(rc, kWsCallCancelled);
    EXPECT_TRUE(workCancelled);
    EXPECT_FALSE(cancelledBefore);
    EXPECT_EQ(settlingRc, kWsCallCancelled);
    EXPECT_TRUE(settlingCancelled);
    EXPECT_EQ(wait.over, 2);
    // Once its own wait was ended, nothing more of the scope or the work goes out.
    EXPECT_EQ(laterRc, kWsCallCancelled);
    EXPECT_EQ(outsideRc, kWsCallCancelled);
    EXPECT_TRUE(service.Connected()) << "the settling call did not go out";
    EXPECT_FALSE(service.Connected());
}

// A worker's calls end by its stop flag, set on another thread: the call
// the service holds ends as cancelled, as does every later one without
// going out, and the work counts as ended by the user, not the service.
TEST(WatchedCallTest, AWorkersStopFlagEndsItsHeldCallAndRefusesTheNext)
{
    StalledService service;
    std::atomic<bool> stop{false};
    int laterRc = SOAP_OK;
    bool workCancelled = false;
    std::promise<int> result;
    std::future<int> done = result.get_future();
    std::thread worker([&] {
        const CWsCallsStopWhen stopped(stop);
        const int first = Select(service.Url());
        laterRc = Select(service.Url());
        workCancelled = CWsSettlingCalls::WorkCancelled();
        result.set_value(first);
    });
    // Set while the call waits on the service, as a Stop on the UI thread is.
    const int connection = service.TakeRequest();
    stop = true;
    const bool ended = done.wait_for(kEndsWithin) == std::future_status::ready;
    close(connection);
    worker.join();
    EXPECT_TRUE(ended) << "the flag did not end the call";
    EXPECT_EQ(done.get(), kWsCallCancelled);
    EXPECT_EQ(laterRc, kWsCallCancelled);
    EXPECT_TRUE(workCancelled);
    EXPECT_FALSE(service.Connected());
}

// The quitting thread's own calls (its settings writes) wait as its other
// calls do: shown by its wait, and ended by the user, not by a budget that
// would lose a slow service's answer.
TEST(WatchedCallTest, TheQuittingThreadsOwnCallsWaitAsItsOthersDo)
{
    StalledService service;
    // Past the few seconds a quit once gave its own calls.
    CancellingWait wait(7s);
    std::string cause;
    bool abandonedHere = true;
    const auto began = std::chrono::steady_clock::now();
    const int rc = CallEndingWithin(service, &wait, [&] {
        AbandonWsCalls();
        abandonedHere = WsCallsAbandonedForThisThread();
        const int own = Select(service.Url());
        cause = LastWsCallFailure();
        return own;
    });
    // Its own call is not cut off: it waits until the user ends it.
    EXPECT_FALSE(abandonedHere);
    EXPECT_EQ(rc, kWsCallCancelled);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 7s);
    EXPECT_GT(wait.asked, 1);
    EXPECT_NE(cause.find("ended the wait"), std::string::npos) << cause;
    EXPECT_TRUE(WsCallsAbandonedForThisThread());
    ResumeWsCalls();
}

namespace
{
// A service that answers one connection with `reply` and closes it: after
// the whole request, or (a TLS greeting it cannot read) after its first bytes.
class CannedService
{
public:
    CannedService(std::string reply, bool wholeRequest) : m_reply(std::move(reply))
    {
        m_thread = std::thread([this, wholeRequest] {
            const int connection = wholeRequest ? m_service.TakeRequest() : m_service.TakeConnection();
            if (connection < 0)
                return;
            char greeting[512];
            if (!wholeRequest)
                (void)!read(connection, greeting, sizeof greeting);
            (void)!write(connection, m_reply.data(), m_reply.size());
            close(connection);
        });
    }
    ~CannedService() { m_thread.join(); }
    std::string Url(const char* scheme) const
    {
        std::string url = m_service.Url();
        return scheme + url.substr(url.find(':'));
    }

private:
    StalledService m_service;
    std::string m_reply;
    std::thread m_thread;
};
}  // namespace

TEST(WatchedCallTest, AFailedCallNamesItsCause)
{
    struct Case
    {
        const char* name;
        const char* reply;  // null: nothing listens
        const char* scheme;
        const char* cause;
    };
    const Case cases[] = {
        {"a web page, not the service", "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n<p>no</p>",
         "http", "HTTP status 404"},
        {"a page with status 200", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n<p>no</p>",
         "http", "not the service's SOAP message"},
        {"no TLS where https is asked", "HTTP/1.1 400 Bad Request\r\n\r\n", "https", "TLS"},
        {"nothing listening", nullptr, "http", "connection to the service failed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string url;
        std::unique_ptr<CannedService> service;
        if (c.reply)
        {
            service = std::make_unique<CannedService>(c.reply, std::string(c.scheme) == "http");
            url = service->Url(c.scheme);
        }
        else
        {
            // A port just freed: nothing listens there.
            url = StalledService().Url();
        }
        EXPECT_NE(Select(url.c_str()), SOAP_OK);
        const std::string cause = LastWsCallFailure();
        EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
    }
}

// Whether any byte of a call's request left, read on the calling thread
// after the call: false only where the service cannot have run it. The
// cases alternate, so a record left over from the call before would show.
TEST(WatchedCallTest, ACallTellsWhetherItsRequestLeft)
{
    const std::string answer = SoapReply(
        "<k:WS_ExecuteSelectResponse><k:WS_ExecuteSelectResult><k:m_strXML>x</k:m_strXML>"
        "</k:WS_ExecuteSelectResult></k:WS_ExecuteSelectResponse>");
    struct Case
    {
        const char* name;
        std::function<int()> call;
        bool answered;
        bool left;
    };
    const Case cases[] = {
        {"answered", [&] {
             CannedService service(answer, true);
             return Select(service.Url("http").c_str());
         },
         true, true},
        {"nothing listening", [] {
             // A port just freed.
             const std::string url = StalledService().Url();
             return Select(url.c_str());
         },
         false, false},
        {"a web page answers", [] {
             CannedService service("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true);
             return Select(service.Url("http").c_str());
         },
         false, true},
        {"TLS refused", [] {
             CannedService service("HTTP/1.1 400 Bad Request\r\n\r\n", false);
             return Select(service.Url("https").c_str());
         },
         false, false},
        {"request taken, connection closed unanswered", [] {
             CannedService service("", true);
             return Select(service.Url("http").c_str());
         },
         false, true},
        {"the work's wait was ended before the call", [] {
             StalledService service;
             CancelPressedWait wait;
             wait.Press();
             const ScopedCallWait watched(&wait);
             const int rc = Select(service.Url());
             EXPECT_FALSE(service.Connected());
             return rc;
         },
         false, false},
        {"connection closed before anything was read", [] {
             StalledService service;
             std::thread closer([&] { close(service.TakeConnection()); });
             const int rc = Select(service.Url());
             closer.join();
             return rc;
         },
         false, true},
        {"abandoned as the program quits", [] {
             StalledService service;
             std::thread([] { AbandonWsCalls(); }).join();
             const int rc = Select(service.Url());
             ResumeWsCalls();
             EXPECT_FALSE(service.Connected());
             return rc;
         },
         false, false},
        {"the user ended the wait for the answer", [] {
             StalledService service;
             CancellingWait wait(200ms);
             const ScopedCallWait watched(&wait);
             int connection = -1;
             std::thread taker([&] { connection = service.TakeRequest(); });
             const int rc = Select(service.Url());
             taker.join();
             close(connection);
             return rc;
         },
         false, true},
    };
    // One thread for all: the record, the waits and the quit are per thread.
    std::thread caller([&] {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const int rc = c.call();
            EXPECT_EQ(rc == SOAP_OK, c.answered) << rc;
            EXPECT_EQ(WsLastRequestLeft(), c.left);
        }
    });
    caller.join();
}
