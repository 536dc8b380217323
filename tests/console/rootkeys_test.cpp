// The root window's keys under SDL's dummy video driver (the offscreen one loads graphics
// libraries that LeakSanitizer finds leaking at exit): every poll empties SDL's queue into a
// ring of fixed size, whose events come out in order and cook as they always did, so that
// keys arriving faster than the game reads them cost no memory.

#include "console/gfxengine.h"
#include "console/gfxwindow.h"
#include "console/keyfifo.h"
#include "support/heapuse.h"
#include "support/tmptree.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <libtcod.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class RootKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        TCODConsole::setCustomFont(orb_sourcePath("terminal.png").c_str(),
                                   TCOD_FONT_LAYOUT_ASCII_INCOL);
        TCODConsole::initRoot(80, 25, "Orbelline", false);
        gfx_setWindow(nullptr);
        // The window's own events of its opening.
        TCOD_key_t event;
        while (gfx_window()->pollKey(event)) {
        }
        ASSERT_EQ(queued(), 0);
    }
    void TearDown() override
    {
        gfx_clearKeyBuf();
        TCOD_quit();
    }

    static int queued()
    {
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void pushText(const std::string &text)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        text.copy(event.text.text, sizeof(event.text.text) - 1);
        push(event);
    }
    // A press as SDL sends it: the key-down, its text (when it has one), the key-up.
    static void press(SDL_Keycode sym, SDL_Scancode scancode, const char *text)
    {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        push(event);
        if (text)
            pushText(text);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        push(event);
    }
    // Each character pressed on a US keyboard, digits on the keypad.
    static void type(const std::string &keys)
    {
        for (char c : keys) {
            const char text[2] = {c, 0};
            if (c >= 'a' && c <= 'z')
                press(c, SDL_Scancode(SDL_SCANCODE_A + (c - 'a')), text);
            else if (c == '0')
                press(SDLK_KP_0, SDL_SCANCODE_KP_0, text);
            else if (c >= '1' && c <= '9')
                press(SDLK_KP_1 + (c - '1'), SDL_Scancode(SDL_SCANCODE_KP_1 + (c - '1')), text);
            else
                press(SDLK_SPACE, SDL_SCANCODE_SPACE, text);
        }
    }
    // The cooked keys still to be read, at most `most` of them.
    static std::string readKeys(size_t most)
    {
        std::string keys;
        while (keys.size() < most) {
            int key = gfx_pollKey();
            if (!key)
                break;
            keys += char(key);
        }
        return keys;
    }
};

// Letters, keypad digits and Space, whose TEXT events repeat their key-downs.
std::string
typeahead(int presses)
{
    const std::string keys = "hjkl 5yubn19 qwertz";
    std::string text;
    for (int i = 0; i < presses; i++)
        text += keys[i % keys.size()];
    return text;
}

TEST_F(RootKeysTest, OnePollEmptiesSdlsQueueAndTheKeysComeOutInOrder)
{
    const std::string keys = typeahead(200);
    type(keys);
    ASSERT_EQ(queued(), 3 * 200);
    EXPECT_EQ(readKeys(1), keys.substr(0, 1));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(readKeys(keys.size()), keys.substr(1));
}

TEST_F(RootKeysTest, EventsPastTheCapacityAreDropped)
{
    const int pushed = GFX_KEYFIFO::CAPACITY + 50;
    for (int i = 0; i < pushed; i++)
        pushText(std::to_string(i));
    std::vector<std::string> texts;
    TCOD_key_t event;
    while (texts.size() < size_t(pushed) && gfx_window()->pollKey(event))
        texts.push_back(event.text);
    EXPECT_EQ(queued(), 0);
    ASSERT_EQ(texts.size(), size_t(GFX_KEYFIFO::CAPACITY));
    for (int i = 0; i < GFX_KEYFIFO::CAPACITY; i++)
        EXPECT_EQ(texts[i], std::to_string(i));
    // Room again once read.
    type("a");
    EXPECT_EQ(readKeys(2), "a");
}

TEST_F(RootKeysTest, ClearKeyBufEmptiesTheRing)
{
    type(typeahead(300));
    EXPECT_EQ(readKeys(1), "h");
    gfx_clearKeyBuf();
    TCOD_key_t event;
    EXPECT_FALSE(gfx_window()->pollKey(event));
    EXPECT_EQ(queued(), 0);
}

// A game that reads one key a frame while three arrive: SDL keeps every queue entry it ever
// allocated, so its queue must not grow, and the ring never does.
TEST_F(RootKeysTest, KeysFasterThanTheGameReadsLeaveTheHeapAsItWas)
{
    auto frames = [this](int count) {
        for (int i = 0; i < count; i++) {
            type("h5 ");
            gfx_pollKey();
        }
    };
    // Long enough to fill the ring.
    frames(GFX_KEYFIFO::CAPACITY);
    size_t before = heap_inUse();
    frames(3000);
    EXPECT_EQ(heap_inUse(), before);
    EXPECT_EQ(queued(), 0);
}

// libtcod keeps a close for the rest of the process: this test comes last.
TEST_F(RootKeysTest, KeysTypedBeforeACloseAreDropped)
{
    ASSERT_FALSE(gfx_isWindowClosed());
    type("abc");
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    push(quit);
    type("de");
    EXPECT_EQ(readKeys(1), "d");
    EXPECT_TRUE(gfx_isWindowClosed());
    EXPECT_EQ(readKeys(10), "e");
}

} // namespace
