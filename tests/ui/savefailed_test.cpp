// The failed-save screen: the reasons shown, try again or quit chosen with the keys, and a
// close that comes while it shows quits, even when the window was closed before (as when
// shut-down began with a closed window).

#include "keys_fixture.h"

#include "ui/redraw.h"
#include "ui/savefailed.h"

#include <SDL2/SDL.h>

namespace {
const char *const REASONS = "cannot write \"../save/Default.sav\": File too large\n";

// A closed window whose Nth flush brings another close, as SDL posts it; a key that would
// choose "Try again" follows much later, so that a screen deaf to the close cannot hang.
class CLOSINGFEED : public GFX_FEED
{
public:
    void flush() override
    {
        GFX_FEED::flush();
        if (myFlushes == 3) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        if (myFlushes == 2000)
            pushKey(TCODK_ENTER);
    }
};

class SaveFailedTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        publishRoom();
        avatar();
    }
};
} // namespace

TEST_F(SaveFailedTest, ShowsTheReasonsAndTakesTheChoice)
{
    pressKey(TCODK_ENTER);
    EXPECT_TRUE(savefailed_askTryAgain(REASONS));
    std::string shown = screen();
    EXPECT_NE(shown.find("Saving failed:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"../save/Default.sav\": File too large"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Quit without saving"), std::string::npos) << shown;
    EXPECT_FALSE(glbChooserActive);

    pressKey(TCODK_DOWN);
    pressKey(TCODK_ESCAPE); // no way out but a choice
    pressKey(TCODK_ENTER);
    EXPECT_FALSE(savefailed_askTryAgain(REASONS));
    EXPECT_TRUE(myFeed.myEvents.empty());
}

TEST_F(SaveFailedTest, ClosingTheWindowWhileItShowsQuits)
{
    // Open when the screen comes, closed after its first key.
    pressKey(TCODK_UP);
    myFeed.close();
    EXPECT_FALSE(savefailed_askTryAgain(REASONS));
}

TEST_F(SaveFailedTest, AnotherCloseAfterTheWindowClosedQuits)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    CLOSINGFEED feed;
    feed.close();
    gfx_setWindow(&feed);
    ASSERT_TRUE(gfx_isWindowClosed());
    EXPECT_FALSE(savefailed_askTryAgain(REASONS));
    EXPECT_LT(feed.myFlushes, 2000);
    gfx_setWindow(&myFeed);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
