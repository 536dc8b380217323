#pragma once
// The standard descriptors of a POSIX program. A program started with 0, 1 or 2 closed would
// hand those numbers to the first files it opens, and whatever it then prints on stderr would
// land in them (the game's own files included).

// Opens /dev/null on each of 0, 1 and 2 that is closed; call it before anything is opened.
// POSIX only.
void stdfds_fill();
