/*
 * Feeds a virtual SDL joystick into the console layer and checks which keys come out, and when. A
 * test attaches a device, sets axes or buttons, then moves the fake clock and polls once with
 * keyAt. Repeat timing depends on the previous polls, so the order of the steps within a test
 * matters.
 */
#include "console_fixture.h"

#include <SDL2/SDL.h>

namespace {
// A virtual joystick opened by gfx_init, moved by the test on the fake clock.
class GFXJOY : public CONSOLETEST
{
protected:
    void SetUp() override
    {
        CONSOLETEST::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        // gfx_shutdown goes first, while the device that gfx_init opened is still attached; the
        // joystick subsystem closes after both.
        gfx_shutdown();
        if (myDevice >= 0)
            SDL_JoystickDetachVirtual(myDevice);
        glbJoyStickNum = 0;
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        CONSOLETEST::TearDown();
    }

    void attach(int axes, int buttons)
    {
        myDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
        ASSERT_GE(myDevice, 0) << SDL_GetError();
        // gfx_init opens the device with this number, so it must be set before the call.
        glbJoyStickNum = myDevice;
        gfx_init();
        ASSERT_NE(glbJoyStick, nullptr);
    }
    void stick(int x, int y)
    {
        SDL_JoystickSetVirtualAxis(glbJoyStick, 0, Sint16(x));
        if (SDL_JoystickNumAxes(glbJoyStick) > 1)
            SDL_JoystickSetVirtualAxis(glbJoyStick, 1, Sint16(y));
    }
    void button(int b, bool down) { SDL_JoystickSetVirtualButton(glbJoyStick, b, down); }
    int keyAt(int64_t ms)
    {
        setTime(ms);
        return cookJoyKeys();
    }

    int myDevice = -1;
};

struct STEP
{
    int64_t ms;
    int key;
};
} // namespace

TEST_F(GFXJOY, NoJoystickGivesNoKeys)
{
    // One past the last valid device index, so there is nothing to open.
    glbJoyStickNum = SDL_NumJoysticks();
    gfx_init();
    EXPECT_EQ(glbJoyStick, nullptr);
    EXPECT_EQ(cookJoyKeys(), 0);
}

TEST_F(GFXJOY, HeldStickRepeatsAfterTheDelayThenAtTheRepeatRate)
{
    attach(2, 16);
    stick(32767, 0);
    // The first repeat needs more than 100 ms, later ones more than 60: 0, then 101, then 101 + 61
    // = 162 and 162 + 61 = 223.
    const STEP steps[] = {{0, GFX_KEYRIGHT},   {50, 0},  {100, 0},
                          {101, GFX_KEYRIGHT}, {150, 0}, {161, 0},
                          {162, GFX_KEYRIGHT}, {222, 0}, {223, GFX_KEYRIGHT}};
    for (const STEP &s : steps)
        EXPECT_EQ(keyAt(s.ms), s.key) << "at " << s.ms;
    // Centring the stick ends the repeat, so the next push gives its key at once, only 8 ms after
    // the last one.
    stick(0, 0);
    EXPECT_EQ(keyAt(230), 0);
    stick(32767, 0);
    EXPECT_EQ(keyAt(231), GFX_KEYRIGHT);
    EXPECT_EQ(keyAt(232), 0);
}

TEST_F(GFXJOY, StickCellsGiveTheDirectionKeys)
{
    attach(2, 0);
    const struct
    {
        int x, y, key;
    } cases[] = {
        {-32768, -32768, GFX_KEYHOME}, {0, -16384, GFX_KEYUP},  {16385, -20000, GFX_KEYPAGEUP},
        {-16384, 0, GFX_KEYLEFT},      {16384, 0, 0},           {32767, 100, GFX_KEYRIGHT},
        {-20000, 16385, GFX_KEYEND},   {0, 32767, GFX_KEYDOWN}, {32767, 32767, GFX_KEYPAGEDOWN},
    };
    int64_t now = 0;
    for (const auto &c : cases) {
        stick(c.x, c.y);
        // Every case is a new cell, so its key comes at once.
        EXPECT_EQ(keyAt(now += 1000), c.key) << c.x << "," << c.y;
    }
}

TEST_F(GFXJOY, StickWithOneAxisReadsOnlyThatAxis)
{
    attach(1, 0);
    stick(-32768, 0);
    EXPECT_EQ(keyAt(0), GFX_KEYLEFT);
}

TEST_F(GFXJOY, HeldButtonRepeatsEveryButtonRepeat)
{
    attach(2, 16);
    button(0, true);
    // A held button repeats after more than 300 ms, with no longer first delay: 1000, 1301, 1602.
    const STEP steps[] = {{1000, 'f'}, {1200, 0}, {1300, 0}, {1301, 'f'}, {1601, 0}, {1602, 'f'}};
    for (const STEP &s : steps)
        EXPECT_EQ(keyAt(s.ms), s.key) << "at " << s.ms;
    button(0, false);
    EXPECT_EQ(keyAt(2000), 0);
    button(0, true);
    EXPECT_EQ(keyAt(2001), 'f');
}

TEST_F(GFXJOY, ButtonsGiveTheirKeysAndTheFirstOneWins)
{
    attach(2, 16);
    const int keys[16] = {'f', ' ', '+', '-', '/', '*', '/', '*', 'v', 'O', 0, 0, 0, 0, 0, 0};
    int64_t now = 0;
    for (int b = 0; b < 16; b++) {
        button(b, true);
        EXPECT_EQ(keyAt(now += 10), keys[b]) << "button " << b;
        button(b, false);
        EXPECT_EQ(keyAt(now += 10), 0);
    }
    // With both held, the lower number answers first. 10 ms later button 3 is still waiting for
    // its repeat, so button 8 gets its turn.
    button(3, true);
    button(8, true);
    EXPECT_EQ(keyAt(now += 10), '-');
    EXPECT_EQ(keyAt(now += 10), 'v');
}

TEST_F(GFXJOY, JoystickKeysReachGetKeyWhenTheKeyboardIsQuiet)
{
    attach(2, 16);
    stick(0, 32767);
    EXPECT_EQ(gfx_getKey(false), GFX_KEYDOWN);
    // The clock hasn't moved, so the held stick has no repeat due when the character is read.
    myFeed.type("x");
    EXPECT_EQ(gfx_getKey(false), 'x');
}
