// Start-up's refusal of a window that would be shown nowhere.

#include "ui/startup.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupDriverTest, OnlyAnUnaskedInvisibleDriverIsRefused)
{
    struct CASE
    {
        const char *driver;
        const char *asked; // SDL_VIDEODRIVER, null when unset
        bool refused;
    } cases[] = {
        {"offscreen", nullptr, true},      {"dummy", nullptr, true},  {"offscreen", "", true},
        {"offscreen", "offscreen", false}, {"dummy", "dummy", false}, {"x11", nullptr, false},
        {"wayland", nullptr, false},       {"x11", "x11", false},     {nullptr, nullptr, false},
        {"offscreen2", nullptr, false},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(startup_showsNothing(c.driver, c.asked), c.refused)
            << (c.driver ? c.driver : "(none)") << " asked " << (c.asked ? c.asked : "(unset)");
}

} // namespace
