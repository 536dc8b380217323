/*
 * Checks how key events become the game's key codes, from single events through cookKey to queued
 * ones through gfx_getKey. Some keys give their code on the key-down, while letters and digits of
 * the main block wait for a TEXT event. Keypad keys and space can send both, so the queue tests
 * make sure that each press arrives once. The last test turns key codes into directions with
 * gfx_cookDir.
 */
#include "console_fixture.h"

#include <cstring>
#include <vector>

namespace {
struct COOKCASE
{
    TCOD_keycode_t vk;
    int key;
};

class GFXKEYS : public CONSOLETEST
{
protected:
    // Every key that the queued events give, one gfx_getKey poll each.
    std::vector<int> drain()
    {
        std::vector<int> keys;
        // Closing first gives the loop its end: the feed must not report closed until its queued
        // events are used up.
        myFeed.close();
        while (!myFeed.isClosed())
            if (int key = gfx_getKey(false))
                keys.push_back(key);
        return keys;
    }
};

TCOD_key_t
keyDown(TCOD_keycode_t vk, char c = 0)
{
    // Value initialisation clears the modifiers and the text, so a case differs only in what it
    // sets.
    TCOD_key_t key{};
    key.vk = vk;
    key.c = c;
    key.pressed = true;
    return key;
}
} // namespace

TEST_F(GFXKEYS, CooksEveryKeyDownOfTheTable)
{
    // Keys without a character get codes from 257 up, clear of the character range, with F1 to F12
    // running from 265 to 276. Insert shares '0' with keypad 0, and keys without a use give 0.
    const COOKCASE cases[] = {
        {TCODK_ESCAPE, 27},  {TCODK_BACKSPACE, 8},   {TCODK_TAB, 9},        {TCODK_ENTER, 10},
        {TCODK_KPENTER, 10}, {TCODK_PAGEUP, 261},    {TCODK_PAGEDOWN, 262}, {TCODK_END, 264},
        {TCODK_HOME, 263},   {TCODK_UP, 257},        {TCODK_LEFT, 258},     {TCODK_RIGHT, 259},
        {TCODK_DOWN, 260},   {TCODK_INSERT, '0'},    {TCODK_KP0, '0'},      {TCODK_KP1, '1'},
        {TCODK_KP5, '5'},    {TCODK_KP9, '9'},       {TCODK_KPADD, '+'},    {TCODK_KPSUB, '-'},
        {TCODK_KPDIV, '/'},  {TCODK_KPMUL, '*'},     {TCODK_KPDEC, '.'},    {TCODK_F1, 265},
        {TCODK_F6, 270},     {TCODK_F12, 276},       {TCODK_SPACE, 32},     {TCODK_DELETE, 0},
        {TCODK_SHIFT, 0},    {TCODK_CONTROL, 0},     {TCODK_ALT, 0},        {TCODK_PAUSE, 0},
        {TCODK_CAPSLOCK, 0}, {TCODK_PRINTSCREEN, 0}, {TCODK_LWIN, 0},       {TCODK_RWIN, 0},
        {TCODK_APPS, 0},     {TCODK_NUMLOCK, 0},     {TCODK_SCROLLLOCK, 0}, {TCODK_NONE, 0},
    };
    for (const COOKCASE &c : cases)
        EXPECT_EQ(cookKey(keyDown(c.vk)), c.key) << "vk " << c.vk;
}

TEST_F(GFXKEYS, CharacterKeyDownsWaitForTheirText)
{
    // The key-down carries the unshifted character; only the TEXT event counts.
    EXPECT_EQ(cookKey(keyDown(TCODK_CHAR, 'w')), 0);
    // Digits of the main block follow the same rule as letters, with or without a character in the
    // event.
    EXPECT_EQ(cookKey(keyDown(TCODK_7, '7')), 0);
    EXPECT_EQ(cookKey(keyDown(TCODK_0, 0)), 0);
    // Escape cooks to 27 when pressed, so the 0 here comes from the release alone.
    TCOD_key_t released = keyDown(TCODK_ESCAPE);
    released.pressed = false;
    EXPECT_EQ(cookKey(released), 0);
}

TEST_F(GFXKEYS, TextEventsGiveOnePrintableCharacter)
{
    // Only a single printable ASCII character counts. Two characters, a control character, a
    // two-byte UTF-8 sequence and an empty text all give 0.
    const struct
    {
        const char *text;
        int key;
    } cases[] = {{"W", 'W'}, {"?", '?'}, {"~", '~'},      {" ", ' '},
                 {"ab", 0},  {"\t", 0},  {"\xc3\xa9", 0}, {"", 0}};
    for (const auto &c : cases) {
        TCOD_key_t key = keyDown(TCODK_TEXT);
        strcpy(key.text, c.text);
        EXPECT_EQ(cookKey(key), c.key) << c.text;
    }
}

TEST_F(GFXKEYS, TypedCharactersArriveOnceAsThemselves)
{
    // Space also cooks from its own key-down, so it would come twice if both of its events
    // counted.
    myFeed.type("W?<>+a9 !");
    EXPECT_EQ(drain(), (std::vector<int>{'W', '?', '<', '>', '+', 'a', '9', ' ', '!'}));
}

TEST_F(GFXKEYS, KeypadKeysArriveOnceWithOrWithoutTheirText)
{
    // NumLock on: key-down then TEXT; NumLock off: the key-down alone.
    myFeed.push(keyDown(TCODK_KP8, '8'));
    myFeed.pushText("8");
    myFeed.push(keyDown(TCODK_KP8, '8'));
    myFeed.push(keyDown(TCODK_KPADD, '+'));
    myFeed.pushText("+");
    myFeed.push(keyDown(TCODK_SPACE, ' '));
    myFeed.pushText(" ");
    myFeed.push(keyDown(TCODK_KPENTER));
    myFeed.push(keyDown(TCODK_UP));
    // Nine events give six keys: the three TEXT events that directly follow their key-down are
    // dropped, while the second keypad 8 has none and still counts.
    EXPECT_EQ(drain(), (std::vector<int>{'8', '8', '+', ' ', 10, GFX_KEYUP}));
}

TEST_F(GFXKEYS, OnlyTheTextRightAfterAKeypadKeyIsDropped)
{
    // NumLock off: keypad 0 sends no TEXT; the 0 typed next must still arrive.
    myFeed.push(keyDown(TCODK_KP0, '0'));
    myFeed.type("0");
    // Insert also gives '0', so comparing the typed character with the last key would wrongly
    // swallow the 0 that follows.
    myFeed.push(keyDown(TCODK_INSERT));
    myFeed.type("0");
    EXPECT_EQ(drain(), (std::vector<int>{'0', '0', '0', '0'}));
}

TEST_F(GFXKEYS, ADigitKeyWithoutCharacterIsNoKey)
{
    // The key-down gives nothing itself and no TEXT follows it, so the press is lost.
    myFeed.push(keyDown(TCODK_5, 0));
    EXPECT_EQ(drain(), std::vector<int>{});
}

TEST_F(GFXKEYS, PollWithoutInputGivesNothingAfterOneFrame)
{
    EXPECT_EQ(gfx_getKey(false), 0);
    // A poll that doesn't wait shows one frame and returns, rather than looping until a key comes.
    EXPECT_EQ(myFeed.myFlushes, 1);
}

TEST_F(GFXKEYS, WaitingEndsWithAKeyOrAClosedWindow)
{
    myFeed.type("q");
    EXPECT_EQ(gfx_getKey(true), 'q');
    // The queue is empty by now, so only the closed window can end the wait; it reports 0, as for
    // no key.
    myFeed.close();
    EXPECT_EQ(gfx_getKey(true), 0);
}

TEST_F(GFXKEYS, ClearKeyBufDropsEveryPendingKey)
{
    myFeed.type("abc");
    myFeed.pushKey(TCODK_DOWN);
    gfx_clearKeyBuf();
    EXPECT_TRUE(myFeed.myEvents.empty());
    // Polling again also shows that no key was kept outside the queue.
    EXPECT_EQ(gfx_getKey(false), 0);
}

TEST_F(GFXKEYS, CookDirHonoursTheMask)
{
    const int H = GFX_COOKDIR_HORIZONTAL, V = GFX_COOKDIR_VERTICAL, S = GFX_COOKDIR_STAY;
    // Diagonals pass with mask 7 but are refused with H or V alone. The same key can pass or fail
    // by mask: 'h' is used with H and refused with V.
    const struct
    {
        int key, mask;
        bool used;
        int dx, dy;
    } cases[] = {
        {'1', 7, true, -1, 1},     {'b', 7, true, -1, 1},         {GFX_KEYEND, 7, true, -1, 1},
        {'3', 7, true, 1, 1},      {'n', 7, true, 1, 1},          {GFX_KEYPAGEDOWN, 7, true, 1, 1},
        {'7', 7, true, -1, -1},    {'y', 7, true, -1, -1},        {GFX_KEYHOME, 7, true, -1, -1},
        {'9', 7, true, 1, -1},     {'u', 7, true, 1, -1},         {GFX_KEYPAGEUP, 7, true, 1, -1},
        {'4', H, true, -1, 0},     {'h', H, true, -1, 0},         {GFX_KEYLEFT, H, true, -1, 0},
        {'6', H, true, 1, 0},      {'l', H, true, 1, 0},          {GFX_KEYRIGHT, H, true, 1, 0},
        {'2', V, true, 0, 1},      {'j', V, true, 0, 1},          {GFX_KEYDOWN, V, true, 0, 1},
        {'8', V, true, 0, -1},     {'k', V, true, 0, -1},         {GFX_KEYUP, V, true, 0, -1},
        {'5', S, true, 0, 0},      {'.', S, true, 0, 0},          {' ', S, true, 0, 0},
        {'h', V, false, 0, 0},     {GFX_KEYLEFT, V, false, 0, 0}, {GFX_KEYUP, H, false, 0, 0},
        {'1', H, false, 0, 0},     {'y', V, false, 0, 0},         {GFX_KEYHOME, V, false, 0, 0},
        {'5', H | V, false, 0, 0}, {'x', 7, false, 0, 0},         {0, 7, false, 0, 0},
    };
    for (const auto &c : cases) {
        // 99 is no valid step, so a used key that left dx or dy unset would fail the comparison.
        int key = c.key, dx = 99, dy = 99;
        bool used = gfx_cookDir(key, dx, dy, c.mask);
        EXPECT_EQ(used, c.used) << "key " << c.key << " mask " << c.mask;
        if (used) {
            EXPECT_EQ(key, 0);
            EXPECT_EQ(dx, c.dx) << "key " << c.key;
            EXPECT_EQ(dy, c.dy) << "key " << c.key;
        } else {
            // A refused key stays in place, so that the caller can still treat it as something
            // else, such as a command.
            EXPECT_EQ(key, c.key);
        }
    }
}
