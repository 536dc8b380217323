// The duration text and the music hooks.

#include "ui/spare.h"

// Splits the time by integer division: 125007 gives s 125 and f 7, then m 2 and r 5, so
// "2m5.007s".
BUF
mstotime(int ms)
{
    int s = ms / 1000, f = ms - 1000 * s;
    int m = s / 60, r = s - 60 * m;
    BUF text;
    if (m)
        text.sprintf("%dm%d.%03ds", m, r, f);
    else if (r)
        text.sprintf("%d.%03ds", r, f);
    else
        text.sprintf("0.%03ds", f);
    return text;
}

void
startMusic()
{
}

void
stopMusic(bool)
{
}

void
setMusicVolume(int)
{
}

void
endOfMusic()
{
}
