#pragma once
// The program's assertion: on in every build (NDEBUG does not remove it). A failed check is a
// programming error; it names the file, the line and the condition, then ends the program.

#define ORB_ASSERT(cond) \
    ((cond) ? (void)0 : orb_assertFailed(__FILE__, __LINE__, #cond))

[[noreturn]] void orb_assertFailed(const char *file, int line, const char *condition);
