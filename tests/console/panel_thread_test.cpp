#include "console/panel.h"
#include "console_fixture.h"

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

// The message log is appended to by the engine thread while the UI thread draws it.
TEST_F(CONSOLETEST, PanelWrittenFromASecondThreadWhileDrawn)
{
    PANEL panel(40, 5, false);
    panel.myMore = false;
    panel.move(20, 20);
    std::atomic<bool> done{false};
    std::atomic<int> draws{0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto writer = std::async(std::launch::async, [&] {
        // Start once the drawing runs, so that the two overlap.
        while (!draws && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        for (int i = 0; i < 500; i++)
            panel.appendText(("line " + std::to_string(i) + " with some words to wrap\n").c_str(),
                             0);
        done = true;
    });
    do {
        panel.redraw();
        draws++;
    } while (!done && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(writer.wait_until(deadline), std::future_status::ready);
    panel.redraw();
    EXPECT_GT(draws, 0);
    EXPECT_EQ(row(23), "                    line 499 with some words to wrap");
    EXPECT_EQ(panel.myCursorLine, 4);
}
