/*
 * Turns characters and key codes into key events and queues them for the code that polls the
 * window. Every event starts out zeroed and pressed, gets its key code, character or text, and
 * joins the back of the queue, while polling takes from the front. Typed text yields two events a
 * character, so the order of pushes is the order in which a reader sees them.
 */
#include "console/gfxfeed.h"

#include <cstring>

namespace {
// The unshifted key of each shifted character of a US keyboard.
const char glbShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
const char glbUnshifted[] = "`1234567890-=[]\\;',./";

TCOD_key_t
blankKey()
{
    TCOD_key_t key;
    std::memset(&key, 0, sizeof(key));
    key.pressed = true;
    return key;
}

void
typedKeyDown(char ch, TCOD_key_t &key)
{
    // strchr also finds the string's ending zero, so a zero ch is kept from counting as shifted.
    const char *shifted = ch ? std::strchr(glbShifted, ch) : nullptr;
    if (shifted) {
        // Both strings have the same order: '?' is at index 20 in one, '/' in the other.
        ch = glbUnshifted[shifted - glbShifted];
        key.shift = true;
    } else if (ch >= 'A' && ch <= 'Z') {
        ch = ch - 'A' + 'a';
        key.shift = true;
    }
    key.c = ch;
    // Tests the unshifted character, so '!' has become '1' and gives the key code of digit 1.
    if (ch >= '0' && ch <= '9')
        key.vk = TCOD_keycode_t(TCODK_0 + (ch - '0'));
    else if (ch == ' ')
        key.vk = TCODK_SPACE;
    else
        key.vk = TCODK_CHAR;
}
} // namespace

bool
GFX_FEED::pollKey(TCOD_key_t &key)
{
    if (myEvents.empty())
        return false;
    key = myEvents.front();
    myEvents.pop_front();
    return true;
}

void
GFX_FEED::push(const TCOD_key_t &key)
{
    myEvents.push_back(key);
}

void
GFX_FEED::pushKey(TCOD_keycode_t vk)
{
    pushKeyDown(vk, 0);
}

void
GFX_FEED::pushKeyDown(TCOD_keycode_t vk, char c)
{
    TCOD_key_t key = blankKey();
    key.vk = vk;
    key.c = c;
    push(key);
}

void
GFX_FEED::pushText(const char *text)
{
    TCOD_key_t key = blankKey();
    key.vk = TCODK_TEXT;
    // The zeroed event supplies the ending zero when the text is cut.
    std::strncpy(key.text, text, sizeof(key.text) - 1);
    push(key);
}

void
GFX_FEED::type(const char *text)
{
    for (const char *p = text; *p; p++) {
        TCOD_key_t key = blankKey();
        typedKeyDown(*p, key);
        push(key);
        char one[2] = {*p, 0};
        pushText(one);
    }
}
