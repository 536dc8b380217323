#pragma once
// Shared pieces of the monster AI: the running choice among candidates and the level's
// avatar as a creature sees it.
//
// A running choice examines candidates in a fixed order; the k-th acceptable one replaces
// the choice when rand_choice(k) is 0. Every acceptable candidate is equally likely, and the
// draws follow the candidate order, so seeded games replay exactly.

#include "core/rand.h"
#include "world/pos.h"

#include <initializer_list>

class MOB;

class AI_CHOICE
{
public:
    void offer(int value)
    {
        myCount++;
        if (!rand_choice(myCount))
            myValue = value;
    }
    bool chosen() const { return myCount > 0; }
    int value() const { return myValue; }

private:
    int myCount = 0;
    int myValue = -1;
};

// A uniform choice among the acceptable angles of the first group that has one; angles are
// taken modulo 8. -1 when no group has an acceptable angle.
template <typename ACCEPT>
int
ai_chooseAngle(std::initializer_list<std::initializer_list<int>> groups, ACCEPT accept)
{
    for (const std::initializer_list<int> &group : groups) {
        AI_CHOICE choice;
        for (int angle : group) {
            if (accept(angle & 7))
                choice.offer(angle & 7);
        }
        if (choice.chosen())
            return choice.value();
    }
    return -1;
}

// The step of an angle.
inline void
ai_step(int angle, int &dx, int &dy)
{
    rand_angletodir(angle, dx, dy);
}

// Walks the chosen angle of a path search; with none (-1), the avatar is told that no path
// leads there and nothing happens.
bool ai_walkChosen(MOB *mob, int angle);

// The avatar of the creature's level; null without a level.
MOB *ai_avatar(const MOB *mob);
// True when the avatar exists and is dead: nothing is worth chasing or fleeing from.
bool ai_avatarDead(const MOB *mob);
// Same room, column and row; the frame does not count.
bool ai_sameSquare(POS a, POS b);
