#include "random_play.h"

#include "defs/gamedef.h"
#include "sim/mob.h"

int
rplay_pick(std::mt19937 &rng, int lo, int hi)
{
    return lo + int(rng() % unsigned(hi - lo + 1));
}

ENGINE::Response
rplay_answer(std::mt19937 &rng, const ENGINE::Question &q)
{
    ENGINE::Response r;
    if (rng() % 4 == 0)
        return r;
    if (q.type == QUESTION_TEXT) {
        static const char *texts[] = {"Grue", "7", "-3", "x", "%s%n$(NAME)", "Aardvark of Doom"};
        r.type = 1;
        r.text.strcpy(texts[rng() % 6]);
    } else if (q.type == QUESTION_LIST && q.choices.entries()) {
        r.type = 2;
        r.choice = int(rng() % unsigned(q.choices.entries()));
    }
    return r;
}

namespace {

// What a command of a band carries besides its action.
enum RPLAY_ARGS
{
    RPLAY_NONE,
    RPLAY_DIRECTION,
    RPLAY_ITEM,        // one of the item actions, on a pack index
    RPLAY_THROW,       // a direction and a pack index
    RPLAY_SPELL,       // a direction and a spell, some out of range
    RPLAY_ITEMKIND,    // an item kind, some out of range
    RPLAY_FACE,        // a face, some out of range
    RPLAY_RESTARTKIND, // how the game restarts
    RPLAY_ANYTHING,    // an action the engine must refuse, with any arguments
};

// A roll of 0..99 picks the first band whose bound lies above it.
struct RPLAY_BAND
{
    int myBelow;
    int myAction;
    RPLAY_ARGS myArgs;
};

const RPLAY_BAND rplay_bands[] = {
    {40, ACTION_BUMP, RPLAY_DIRECTION},      {45, ACTION_PASSTIME, RPLAY_NONE},
    {48, ACTION_REST, RPLAY_NONE},           {50, ACTION_STOPREST, RPLAY_NONE},
    {53, ACTION_SEARCH, RPLAY_NONE},         {55, ACTION_MEDITATE, RPLAY_NONE},
    {58, ACTION_CLIMB, RPLAY_NONE},          {60, ACTION_FIRE, RPLAY_DIRECTION},
    {70, ACTION_NONE, RPLAY_ITEM},           {73, ACTION_THROW, RPLAY_THROW},
    {76, ACTION_CAST, RPLAY_SPELL},          {80, ACTION_CREATEITEM, RPLAY_ITEMKIND},
    {84, ACTION_HEAL, RPLAY_NONE},           {86, ACTION_ROTATE, RPLAY_FACE},
    {87, ACTION_TIMEOUT, RPLAY_NONE},        {88, ACTION_SAVE, RPLAY_NONE},
    {89, ACTION_RESTART, RPLAY_RESTARTKIND}, {100, ACTION_NONE, RPLAY_ANYTHING},
};

} // namespace

COMMAND
rplay_command(std::mt19937 &rng)
{
    static const int dirs[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int *d = dirs[rng() % 8];
    int index = rplay_pick(rng, -1, MOB_MAXPACK + 1);
    int roll = rplay_pick(rng, 0, 99);
    const RPLAY_BAND *band = rplay_bands;
    while (roll >= band->myBelow)
        band++;
    int action = band->myAction;
    switch (band->myArgs) {
    case RPLAY_NONE:
        return {action, 0, 0, 0, 0};
    case RPLAY_DIRECTION:
        return {action, d[0], d[1], 0, 0};
    case RPLAY_ITEM: {
        static const int itemActions[] = {ACTION_DROP, ACTION_BREAK, ACTION_QUAFF, ACTION_EAT,
                                          ACTION_WEAR};
        return {itemActions[rng() % 5], index, 0, 0, 0};
    }
    case RPLAY_THROW:
        return {action, d[0], d[1], index, 0};
    case RPLAY_SPELL:
        return {action, d[0], d[1], rplay_pick(rng, -1, GAMEDEF::getNumSpell()), 0};
    case RPLAY_ITEMKIND:
        return {action, rplay_pick(rng, -2, GAMEDEF::getNumItem() + 2), 0, 0, 0};
    case RPLAY_FACE:
        return {action, rplay_pick(rng, -3, 5), 0, 0, 0};
    case RPLAY_RESTARTKIND:
        return {action, rplay_pick(rng, 1, 3), 0, 0, 0};
    case RPLAY_ANYTHING:
        break;
    }
    static const int others[] = {ACTION_NONE, 8, ACTION_EXAMINE, NUM_ACTIONS, -1, 77};
    return {others[rng() % 6], d[0], d[1], index, index};
}
