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

COMMAND
rplay_command(std::mt19937 &rng)
{
    static const int dirs[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int *d = dirs[rng() % 8];
    int index = rplay_pick(rng, -1, MOB_MAXPACK + 1);
    int roll = rplay_pick(rng, 0, 99);
    if (roll < 40)
        return {ACTION_BUMP, d[0], d[1], 0, 0};
    if (roll < 45)
        return {ACTION_PASSTIME, 0, 0, 0, 0};
    if (roll < 48)
        return {ACTION_REST, 0, 0, 0, 0};
    if (roll < 50)
        return {ACTION_STOPREST, 0, 0, 0, 0};
    if (roll < 53)
        return {ACTION_SEARCH, 0, 0, 0, 0};
    if (roll < 55)
        return {ACTION_MEDITATE, 0, 0, 0, 0};
    if (roll < 58)
        return {ACTION_CLIMB, 0, 0, 0, 0};
    if (roll < 60)
        return {ACTION_FIRE, d[0], d[1], 0, 0};
    if (roll < 70) {
        static const int itemActions[] = {ACTION_DROP, ACTION_BREAK, ACTION_QUAFF, ACTION_EAT,
                                          ACTION_WEAR};
        return {itemActions[rng() % 5], index, 0, 0, 0};
    }
    if (roll < 73)
        return {ACTION_THROW, d[0], d[1], index, 0};
    if (roll < 76)
        return {ACTION_CAST, d[0], d[1], rplay_pick(rng, -1, GAMEDEF::getNumSpell()), 0};
    if (roll < 80)
        return {ACTION_CREATEITEM, rplay_pick(rng, -2, GAMEDEF::getNumItem() + 2), 0, 0, 0};
    if (roll < 84)
        return {ACTION_HEAL, 0, 0, 0, 0};
    if (roll < 86)
        return {ACTION_ROTATE, rplay_pick(rng, -3, 5), 0, 0, 0};
    if (roll < 87)
        return {ACTION_TIMEOUT, 0, 0, 0, 0};
    if (roll < 88)
        return {ACTION_SAVE, 0, 0, 0, 0};
    if (roll < 89)
        return {ACTION_RESTART, rplay_pick(rng, 1, 3), 0, 0, 0};
    static const int others[] = {ACTION_NONE, 8, ACTION_EXAMINE, NUM_ACTIONS, -1, 77};
    return {others[rng() % 6], d[0], d[1], index, index};
}
