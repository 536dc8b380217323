#pragma once
// What the fuzz targets share: the game's start-up as far as the readers need it, a scratch
// folder of the process for the readers that take a path, and the check of a property.

#include <cstddef>
#include <cstdint>
#include <string>

// Once per process: the built-in definitions, the settings, a small word list, empty
// identification tables, a seeded generator and no message log.
void fuzz_initGame();

// A path in the process's own scratch folder (made on first use, removed at exit).
std::string fuzz_scratchPath(const char *name);

// Writes the bytes to the file; a failure ends the run, since no input could be tried.
void fuzz_writeFile(const std::string &path, const uint8_t *data, size_t size);
void fuzz_writeFile(const std::string &path, const std::string &bytes);
// The whole file, empty when it cannot be read.
std::string fuzz_readFile(const std::string &path);

// A hash of the bytes (FNV-1a), to pick inputs for a costly check the same way every run.
uint32_t fuzz_hash(const uint8_t *data, size_t size);

// A byte that no text file of the game holds (readfile_isDamage), chosen by `pick`.
unsigned char fuzz_damagedByte(uint8_t pick);
// A place in a text of `size` bytes (0 to size), chosen by the first three bytes of `data`.
size_t fuzz_place(const uint8_t *data, size_t size);
// Removes the scratch files whose names start with `prefix` (set-aside and kept copies).
void fuzz_removeScratch(const char *prefix);

// A property that every input must keep: when it fails, the run stops here with the
// message, and libFuzzer keeps the input as a crash.
void fuzz_require(bool ok, const char *what);
