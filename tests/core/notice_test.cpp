/*
 * Lines said through printf-style calls must both reach stderr and stay in a list until a take
 * hands it over and empties it, from one thread or two at once. The list outlives a single test,
 * so a take comes first to drop what earlier code left.
 */
#include "core/notice.h"

#include <gtest/gtest.h>

#include <thread>

TEST(NoticeTest, KeepsEveryLineInOrderUntilTaken)
{
    notice_take();
    testing::internal::CaptureStderr();
    notice_say("the world file \"%s\" %s", "../save/Default.txt", "is a folder");
    notice_say("%d%%", 50);
    // An empty text still counts as a line: a bare newline on stderr and an empty string in the
    // list.
    notice_say("%s", "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "the world file \"../save/Default.txt\" is a folder\n50%\n\n");
    EXPECT_EQ(notice_take(), (std::vector<std::string>{
                                 "the world file \"../save/Default.txt\" is a folder", "50%", ""}));
    EXPECT_TRUE(notice_take().empty());
}

TEST(NoticeTest, LongLinesAndOtherThreadsLoseNothing)
{
    notice_take();
    std::string longText(5000, 'x');
    testing::internal::CaptureStderr();
    std::thread other([] {
        for (int i = 0; i < 100; i++)
            notice_say("other %d", i);
    });
    for (int i = 0; i < 100; i++)
        notice_say("%s", longText.c_str());
    other.join();
    testing::internal::GetCapturedStderr();
    std::vector<std::string> kept = notice_take();
    ASSERT_EQ(kept.size(), 200u);
    int others = 0;
    // The threads may interleave in any way, so only the order within the other thread's lines is
    // checked: others is the number the next one must carry.
    for (const std::string &line : kept) {
        if (line == longText)
            continue;
        EXPECT_EQ(line, "other " + std::to_string(others));
        others++;
    }
    EXPECT_EQ(others, 100);
}
