// The worker-to-UI hand-over: order across threads, a step that drains
// again from inside (a box's event loop), and a wake-up that outlives its
// mailbox.
#include "Common/Base/WorkerMailbox.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(WorkerMailbox, RunsStepsInPostedOrderOnlyWhenDrained)
{
    CWorkerMailbox mailbox;
    std::vector<std::string> ran;
    std::thread worker([&] {
        mailbox.Post([&] { ran.push_back("guard start"); });
        mailbox.Post([&] { ran.push_back("guard end"); });
        mailbox.Post([&] { ran.push_back("results"); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());

    mailbox.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"guard start", "guard end", "results"}));
}

TEST(WorkerMailbox, AnInnerDrainLeavesTheRestToTheOuterOneInOrder)
{
    CWorkerMailbox mailbox;
    std::vector<int> ran;
    mailbox.Post([&] {
        ran.push_back(1);
        mailbox.Post([&] { ran.push_back(3); });
        mailbox.Drain();  // a modal box pumping events meanwhile
        ran.push_back(2);
    });
    mailbox.Post([&] { ran.push_back(4); });

    mailbox.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4, 3}));
}

TEST(WorkerMailbox, TheApplicationDrainsOnItsNextEventsAndSkipsAMailboxThatIsGone)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    ASSERT_NE(app, nullptr);
    int ran = 0;
    {
        CWorkerMailbox mailbox;
        mailbox.Post([&] { ++ran; });
        app->ProcessPendingEvents();
        EXPECT_EQ(ran, 1);

        mailbox.Post([&] { ++ran; });
    }
    app->ProcessPendingEvents();
    EXPECT_EQ(ran, 1);
}

TEST(WorkerMailbox, AStepThatThrowsLeavesTheRestForTheNextDrain)
{
    CWorkerMailbox mailbox;
    std::vector<int> ran;
    mailbox.Post([&] { ran.push_back(1); });
    mailbox.Post([] { throw std::runtime_error("step failed"); });
    mailbox.Post([&] { ran.push_back(2); });

    EXPECT_THROW(mailbox.Drain(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    // The mailbox drains again: what was left, then what came since.
    mailbox.Post([&] { ran.push_back(3); });
    mailbox.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// However many steps wait, the application runs a batch of them per turn and
// leaves the rest for its next idle moment, after the input that came.
TEST(WorkerMailbox, TheApplicationRunsABatchPerTurnAndTheRestWhenIdleAgain)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    ASSERT_NE(app, nullptr);
    app->ProcessPendingEvents();  // what earlier cases left
    while (app->ProcessIdle())
    {
    }
    constexpr size_t kBatch = CWorkerMailbox::kBatchSteps;
    const size_t total = 3 * kBatch + 2;
    CWorkerMailbox mailbox;
    size_t ran = 0;
    for (size_t i = 0; i < total; ++i)
        mailbox.Post([&] { ++ran; });
    app->ProcessPendingEvents();
    EXPECT_EQ(ran, kBatch);
    for (size_t turn = 2; turn <= 4; ++turn)
    {
        const bool more = app->ProcessIdle();
        EXPECT_EQ(ran, std::min(total, turn * kBatch));
        EXPECT_EQ(more, ran < total);
    }
    EXPECT_EQ(ran, total);
    EXPECT_FALSE(app->ProcessIdle());
}
