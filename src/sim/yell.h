#pragma once
// The pacing of emotes, shared by every creature: one emote by anyone holds back all others
// for 16 game ticks and 10 seconds of wall clock. The yells themselves are members of MOB.

#include <cstdint>

struct SPEECH_PACING
{
    // The game tick and the wall-clock milliseconds of the last emote; the start values
    // let the first emote come once the clocks pass tick 5 and 9990 ms.
    int myTick = -10;
    int64_t myMillis = -10;
};

// Engine thread only. Assigning SPEECH_PACING() starts the pacing afresh.
extern SPEECH_PACING glbSpeechPacing;
