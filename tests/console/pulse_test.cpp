// The pulse of the pulsing colours against a noise generator made the same way as the
// console layer's: one dimension, hurst 0.5, lacunarity 2, from the same random state.

#include "console_fixture.h"

#include <cstdint>
#include <memory>

namespace {

typedef CONSOLETEST PulseTest;

TEST_F(PulseTest, ThePulseIsTwiceTheWaveletTurbulenceOfTheMinuteClockPlusOne)
{
    // Both generators draw their tables from the default random generator: each starts from
    // the same state, also when the tables are made on the first use.
    TCODRandom *random = TCODRandom::getInstance();
    std::unique_ptr<TCODRandom> start(random->save());
    gfx_init();
    random->restore(start.get());
    TCODNoise noise(1, 0.5f, 2.0f);
    std::unique_ptr<TCODRandom> firstUse(random->save());

    const int64_t times[] = {0, 1, 999, 1234, 7000, 31500, 59999, 60000, 61234, 3600000 + 45678};
    bool first = true;
    for (int64_t ms : times) {
        SCOPED_TRACE(ms);
        setTime(ms);
        gfx_updatepulsetime();
        if (first)
            random->restore(firstUse.get());
        float t = float(ms % 60000) / 1000.0f;
        float expected = 2 * noise.getTurbulence(&t, 6, TCOD_NOISE_WAVELET) + 1;
        first = false;
        EXPECT_FLOAT_EQ(glbPulseVal, expected);
    }
    gfx_shutdown();
}

} // namespace
