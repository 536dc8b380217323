// The line editor.

#include "console/gfxengine.h"

// Each pass shows the typed text through gfx_frameKey and applies at most one key. The buffer is
// terminated after every change, so leaving at any pass keeps a valid string.
void
gfx_getString(int x, int y, ATTR_NAMES attr, char *buffer, int length)
{
    if (length <= 0) {
        if (buffer)
            buffer[0] = 0;
        return;
    }
    int len = 0;
    buffer[0] = 0;
    auto showTyped = [&] {
        for (int i = 0; i < len; i++)
            gfx_printchar(x + i, y, u8(buffer[i]), attr);
    };
    while (!gfx_isWindowClosed()) {
        int key = gfx_frameKey(showTyped);
        if (key == GFX_KEYENTER || key == GFX_KEYESCAPE)
            return;
        if (key == GFX_KEYBACKSPACE && len > 0) {
            buffer[--len] = 0;
            gfx_printchar(x + len, y, ' ', attr);
        } else if (key >= 32 && key < 127) {
            // Once the field is full, the last cell takes each further character.
            if (len < length)
                len++;
            // With length 3, typing a, b, c, d leaves "abd"; len never exceeds length, so the
            // terminator always fits.
            buffer[len - 1] = char(key);
            buffer[len] = 0;
        }
    }
}
