// Key cooking, direction keys and the key readers.

#include "console/gfxengine.h"

namespace {
struct KEYCOOK
{
    TCOD_keycode_t vk;
    int key;
};

const KEYCOOK glbKeyTable[] = {
    {TCODK_ESCAPE, GFX_KEYESCAPE},
    {TCODK_BACKSPACE, GFX_KEYBACKSPACE},
    {TCODK_TAB, GFX_KEYTAB},
    {TCODK_ENTER, GFX_KEYENTER},
    {TCODK_KPENTER, GFX_KEYENTER},
    {TCODK_PAGEUP, GFX_KEYPAGEUP},
    {TCODK_PAGEDOWN, GFX_KEYPAGEDOWN},
    {TCODK_END, GFX_KEYEND},
    {TCODK_HOME, GFX_KEYHOME},
    {TCODK_UP, GFX_KEYUP},
    {TCODK_LEFT, GFX_KEYLEFT},
    {TCODK_RIGHT, GFX_KEYRIGHT},
    {TCODK_DOWN, GFX_KEYDOWN},
    {TCODK_INSERT, '0'},
    {TCODK_KPADD, '+'},
    {TCODK_KPSUB, '-'},
    {TCODK_KPDIV, '/'},
    {TCODK_KPMUL, '*'},
    {TCODK_KPDEC, '.'},
    {TCODK_SPACE, GFX_KEYSPACE},
};

struct DIRKEY
{
    int mask;
    int keys[3];
    int dx, dy;
};

const int HV = GFX_COOKDIR_HORIZONTAL | GFX_COOKDIR_VERTICAL;
const DIRKEY glbDirKeys[] = {
    {HV, {'1', 'b', GFX_KEYEND}, -1, 1},
    {HV, {'3', 'n', GFX_KEYPAGEDOWN}, 1, 1},
    {HV, {'7', 'y', GFX_KEYHOME}, -1, -1},
    {HV, {'9', 'u', GFX_KEYPAGEUP}, 1, -1},
    {GFX_COOKDIR_HORIZONTAL, {'4', 'h', GFX_KEYLEFT}, -1, 0},
    {GFX_COOKDIR_HORIZONTAL, {'6', 'l', GFX_KEYRIGHT}, 1, 0},
    {GFX_COOKDIR_VERTICAL, {'2', 'j', GFX_KEYDOWN}, 0, 1},
    {GFX_COOKDIR_VERTICAL, {'8', 'k', GFX_KEYUP}, 0, -1},
    {GFX_COOKDIR_STAY, {'5', '.', GFX_KEYSPACE}, 0, 0},
};

// The character that the TEXT event right after a keypad key or Space repeats.
int glbEchoText = 0;

bool
isPrintable(int key)
{
    return key >= 32 && key < 127;
}

int
cookText(const char *text)
{
    unsigned char c = text[0];
    return isPrintable(c) && !text[1] ? c : 0;
}

// Cooks one event of the stream, dropping the TEXT event that repeats the key before it.
int
cookEvent(const TCOD_key_t &event)
{
    int echo = glbEchoText;
    glbEchoText = 0;
    int key = cookKey(event);
    if (event.vk == TCODK_TEXT)
        return key == echo ? 0 : key;
    if (isPrintable(key))
        glbEchoText = key;
    return key;
}

// Reads pending events until one cooks to a key; 0 when none does.
int
readKeyEvent()
{
    TCOD_key_t event;
    while (gfx_window()->pollKey(event)) {
        int key = cookEvent(event);
        if (key)
            return key;
    }
    return 0;
}
} // namespace

int
cookKey(const TCOD_key_t &key)
{
    if (key.vk == TCODK_TEXT)
        return cookText(key.text);
    if (!key.pressed)
        return 0;
    if (key.vk >= TCODK_KP0 && key.vk <= TCODK_KP9)
        return '0' + (key.vk - TCODK_KP0);
    if (key.vk >= TCODK_F1 && key.vk <= TCODK_F12)
        return GFX_KEYF1 + (key.vk - TCODK_F1);
    for (const KEYCOOK &entry : glbKeyTable)
        if (entry.vk == key.vk)
            return entry.key;
    return 0;
}

int
gfx_pollKey()
{
    int key = readKeyEvent();
    return key ? key : cookJoyKeys();
}

int
gfx_getKey(bool wait)
{
    do {
        gfx_window()->flush();
        int key = gfx_pollKey();
        if (key || !wait)
            return key;
    } while (!gfx_isWindowClosed());
    return 0;
}

void
gfx_clearKeyBuf()
{
    // One flush for them all: a full ring of typeahead would otherwise take a frame a key.
    gfx_window()->flush();
    while (gfx_pollKey()) {
    }
}

bool
gfx_cookDir(int &key, int &dx, int &dy, int mask)
{
    if (!key)
        return false;
    for (const DIRKEY &dir : glbDirKeys) {
        if ((mask & dir.mask) != dir.mask)
            continue;
        for (int k : dir.keys) {
            if (k != key)
                continue;
            dx = dir.dx;
            dy = dir.dy;
            key = 0;
            return true;
        }
    }
    return false;
}
