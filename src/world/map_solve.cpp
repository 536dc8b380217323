// The disarming of a face: accepted words kill the face's monsters, credited to the avatar.

#include "world/map.h"

#include "sim/mob.h"

bool
MAP::attemptSolution(int face, const char *word)
{
    if (!acceptSolution(face, word))
        return false;
    while (MOB *victim = findBoundVictim(face))
        victim->kill(myAvatar);
    return true;
}
