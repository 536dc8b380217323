/*
 * Counts game ticks and derives the phase from the count modulo 5, setting both together so that
 * they agree.
 */
#include "core/speed.h"

int glbGameMoves = 0;
int glbCurPhase = 0;
const int glbPhaseOrder[5] = {1, 0, 2, 3, 0};

namespace {

int
spd_phaseof(int moves)
{
    // A damaged saved game may hold a negative count.
    int idx = moves % 5;
    // The remainder keeps the sign of moves: -3 gives -3, hence index 2.
    return glbPhaseOrder[idx < 0 ? idx + 5 : idx];
}

} // namespace

void
spd_init()
{
    glbGameMoves = 1;
    glbCurPhase = 0;
}

void
spd_inctime()
{
    glbGameMoves++;
    glbCurPhase = spd_phaseof(glbGameMoves);
}

int
spd_gettime()
{
    return glbGameMoves;
}

void
spd_settime(int moves)
{
    glbGameMoves = moves;
    glbCurPhase = spd_phaseof(moves);
}

int
spd_getphase()
{
    return glbCurPhase;
}
