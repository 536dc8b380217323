// The table of plain unit steps, one row of eight per frame.

#include "world/plainstep.h"

#include "core/rand.h"
#include "world/pos.h"

namespace {

// Works out once, during static initialisation, the room-grid offsets of the eight unit steps in
// the four frames, so that plain_steps merely hands out a row.
struct PLAINSTEPS
{
    PLAINSTEP myStep[4][8];

    PLAINSTEPS()
    {
        for (int frame = 0; frame < 4; frame++) {
            for (int angle = 0; angle < 8; angle++) {
                int dx, dy;
                rand_angletodir(angle, dx, dy);
                PLAINSTEP &s = myStep[frame][angle];
                s.ax = dx, s.ay = 0, s.bx = 0, s.by = dy;
                // In frame 1 the x part (1, 0) becomes (0, 1) and the y part (0, 1) becomes (-1,
                // 0).
                POS::rotateByAngle(frame, s.ax, s.ay);
                POS::rotateByAngle(frame, s.bx, s.by);
                s.diagonal = dx && dy;
            }
        }
    }
};

const PLAINSTEPS thePlainSteps;

} // namespace

const PLAINSTEP *
plain_steps(int angle)
{
    return thePlainSteps.myStep[angle & 3];
}
