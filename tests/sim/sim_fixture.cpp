/*
 * Gives each test the same starting state and leaves no message panel registered after it.
 */
#include "sim_fixture.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "world/fixture.h"

void
SIMTEST::SetUp()
{
    fix_init(1234);
    GAMEDEF::reset(true);
    ITEM::initSystem();
    msg_registerpanel(nullptr);
}

void
SIMTEST::TearDown()
{
    msg_registerpanel(nullptr);
}
