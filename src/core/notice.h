#pragma once
// Notices about the player's files and about a start that is refused. Each one is printed on
// stderr at once and kept, so that the window can show it too: start-up shows what was kept
// before the welcome, or in a message box when the game cannot start. Any thread.

#include <string>
#include <vector>

// Prints the formatted line and a new line on stderr (a failed write is ignored) and keeps
// the line, without the new line.
void notice_say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// The lines kept since the last call, oldest first, which are then forgotten.
std::vector<std::string> notice_take();
