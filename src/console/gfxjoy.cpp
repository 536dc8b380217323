// The joystick: its stick and buttons cooked into keys, with auto-repeat on the wall clock.

#include "console/gfxengine.h"

#include "core/wallclock.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdio>
#include <libtcod.hpp>

int glbJoyStickNum = 0;
SDL_Joystick *glbJoyStick = nullptr;
int glbJoyDelay = 100;
int glbJoyRepeat = 60;
int glbButtonRepeat = 300;

namespace {
const int JOY_BUTTONS = 16;

// The cell seen at the last poll (4 is the centre) and the time it was entered or last repeated.
struct STICKSTATE
{
    int cell = 4;
    int64_t time = 0;
    bool repeating = false;
};

// The time is that of the last firing; a release leaves it alone.
struct BUTTONSTATE
{
    bool pressed = false;
    int64_t time = 0;
};

STICKSTATE glbStick;
BUTTONSTATE glbButtons[JOY_BUTTONS];

// The stick's cells, column + 3 * row: the diagonals match those of gfx_cookDir.
const int glbStickKeys[9] = {GFX_KEYHOME,  GFX_KEYUP,  GFX_KEYPAGEUP, GFX_KEYLEFT,    0,
                             GFX_KEYRIGHT, GFX_KEYEND, GFX_KEYDOWN,   GFX_KEYPAGEDOWN};
// The buttons after the tenth hold 0 and give no key.
const int glbButtonKeys[JOY_BUTTONS] = {'f', ' ', '+', '-', '/', '*', '/', '*', 'v', 'O'};

int
axisPlace(int value)
{
    if (value <= -16384)
        return 0;
    return value > 16384 ? 2 : 1;
}

// A new cell gives its key at once, a held one again after more than glbJoyDelay ms, then after
// more than glbJoyRepeat ms each time. Stick up is column 1, row 0, so cell 1: GFX_KEYUP. A
// missing axis counts as centred.
int
stickKey(int64_t now)
{
    int axes = SDL_JoystickNumAxes(glbJoyStick);
    int column = axes >= 1 ? axisPlace(SDL_JoystickGetAxis(glbJoyStick, 0)) : 1;
    int row = axes >= 2 ? axisPlace(SDL_JoystickGetAxis(glbJoyStick, 1)) : 1;
    int cell = column + 3 * row;
    if (cell != glbStick.cell) {
        glbStick = {cell, now, false};
        return glbStickKeys[cell];
    }
    int wait = glbStick.repeating ? glbJoyRepeat : glbJoyDelay;
    if (now - glbStick.time <= wait)
        return 0;
    glbStick.time = now;
    glbStick.repeating = true;
    return glbStickKeys[cell];
}

int
buttonKey(int64_t now)
{
    int buttons = std::min(JOY_BUTTONS, SDL_JoystickNumButtons(glbJoyStick));
    for (int b = 0; b < buttons; b++) {
        BUTTONSTATE &state = glbButtons[b];
        bool down = SDL_JoystickGetButton(glbJoyStick, b);
        bool fire = false;
        // Any change is recorded, but only a press fires; this is also how a release re-arms the
        // button.
        if (down != state.pressed) {
            state.pressed = down;
            fire = down;
        } else if (down && now - state.time > glbButtonRepeat) {
            fire = true;
        }
        if (!fire)
            continue;
        state.time = now;
        // Returning here leaves the later buttons' states untouched, so a press among them still
        // counts as new at the next poll.
        if (glbButtonKeys[b])
            return glbButtonKeys[b];
    }
    return 0;
}
} // namespace

void
gfx_init()
{
    // Lets gfx_init run again without leaking the noise; deleting null does nothing.
    delete glbPulseNoise;
    glbPulseNoise = new TCODNoise(1, 0.5f, 2.0f);
    glbPulseVal = 1.0f;
    glbStick = STICKSTATE();
    std::fill(glbButtons, glbButtons + JOY_BUTTONS, BUTTONSTATE());
    glbJoyStick = nullptr;
    if (SDL_NumJoysticks() > glbJoyStickNum) {
        glbJoyStick = SDL_JoystickOpen(glbJoyStickNum);
        if (!glbJoyStick)
            std::printf("Failed to open joystick %d!\n", glbJoyStickNum);
    }
}

void
gfx_shutdown()
{
    if (glbJoyStick)
        SDL_JoystickClose(glbJoyStick);
    glbJoyStick = nullptr;
}

int
cookJoyKeys()
{
    if (!glbJoyStick)
        return 0;
    // Refreshes the values that the axis and button calls below return.
    SDL_JoystickUpdate();
    int64_t now = wallclock_millis();
    int key = stickKey(now);
    // The stick goes first; while it gives a key the buttons are not looked at, and a button still
    // held is found at a later poll.
    return key ? key : buttonKey(now);
}
