// Row notices: posted on any thread, handed to the receivers on the thread
// that drains the mailbox, in order; receivers come and go in any order.
#include "Common/Session/PrintRowNotices.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
struct Seen
{
    std::vector<wxString> numbers;
    std::vector<std::thread::id> threads;
};

std::unique_ptr<CPrintRowNoticeReceiver> Receiver(Seen& seen)
{
    return std::make_unique<CPrintRowNoticeReceiver>([&seen](const CPrintRowNotice& notice) {
        seen.numbers.push_back(notice.adNumber);
        seen.threads.push_back(std::this_thread::get_id());
    });
}

void Post(const wxString& number)
{
    CPrintRowNotice notice;
    notice.adNumber = number;
    PostPrintRowNotice(notice);
}
}  // namespace

TEST(PrintRowNoticesTest, NoticesFromAnotherThreadReachEveryReceiverWhereTheMailboxIsDrained)
{
    PrintRowNoticeMailbox().Drain();
    Seen first, second;
    auto a = Receiver(first);
    auto b = Receiver(second);
    std::thread plugin([] {
        Post("A1");
        Post("A2");
    });
    plugin.join();
    EXPECT_TRUE(first.numbers.empty());  // nothing before the drain
    PrintRowNoticeMailbox().Drain();
    EXPECT_EQ(first.numbers, (std::vector<wxString>{"A1", "A2"}));
    EXPECT_EQ(second.numbers, first.numbers);
    for (std::thread::id id : first.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(PrintRowNoticesTest, EachReceiverRemovesOnlyItselfInAnyOrder)
{
    PrintRowNoticeMailbox().Drain();
    Seen first, second, third;
    auto a = Receiver(first);
    auto b = Receiver(second);
    a.reset();  // the older one goes first
    auto c = Receiver(third);
    Post("A1");
    PrintRowNoticeMailbox().Drain();
    b.reset();
    Post("A2");
    PrintRowNoticeMailbox().Drain();
    c.reset();
    Post("A3");  // no receiver: dropped
    PrintRowNoticeMailbox().Drain();
    EXPECT_TRUE(first.numbers.empty());
    EXPECT_EQ(second.numbers, std::vector<wxString>{"A1"});
    EXPECT_EQ(third.numbers, (std::vector<wxString>{"A1", "A2"}));
}

TEST(PrintRowNoticesTest, AReceiverMayCloseAnotherWhileANoticeIsApplied)
{
    PrintRowNoticeMailbox().Drain();
    Seen second;
    std::unique_ptr<CPrintRowNoticeReceiver> b;
    auto a = std::make_unique<CPrintRowNoticeReceiver>([&b](const CPrintRowNotice&) { b.reset(); });
    b = Receiver(second);
    Post("A1");
    PrintRowNoticeMailbox().Drain();
    EXPECT_TRUE(second.numbers.empty());
}
