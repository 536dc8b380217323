// The text-entry reader on any bytes, and the expansion of its entries. The input is a text
// variable's value (a creature's name, which the world file may make anything), a zero
// byte, then the entries file. Every entry read is found again, an entry without variables
// shows its body unchanged, and an entry that names the variable shows its value as it is,
// never expanded a second time. No entry holds a byte that no text file holds.

#include "fuzz_support.h"

#include "core/readfile.h"
#include "core/text.h"

#include <cstring>
#include <sstream>
#include <string>

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    return 0;
}

// Whether entry i is the first of its name, the one that a lookup finds.
static bool
fuzz_firstOfKey(int i)
{
    for (int j = 0; j < i; j++)
        if (!strcmp(glbTextKey(j), glbTextKey(i)))
            return false;
    return true;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    size_t cut = bytes.find('\0');
    std::string value = cut == std::string::npos ? std::string() : bytes.substr(0, cut);
    std::istringstream file(cut == std::string::npos ? bytes : bytes.substr(cut + 1));
    text_registervariable("MOBNAME", value.c_str());

    text_readstream(file);
    for (int i = 0; i < glbTextKey.entries(); i++) {
        fuzz_require(text_hasentry(glbTextKey(i)), "an entry read is not found");
        fuzz_require(readfile_findDamage(glbTextKey(i)) == std::string::npos &&
                         readfile_findDamage(glbTextEntry(i)) == std::string::npos,
                     "an entry holds a damaged byte");
        // A null text is the empty one, as everywhere.
        BUF body = text_lookup(glbTextKey(i));
        std::string shown = body.buffer() ? body.buffer() : "";
        if (fuzz_firstOfKey(i) && !strstr(glbTextEntry(i), "$("))
            fuzz_require(shown == glbTextEntry(i), "an entry without variables changes");
    }

    text_shutdown();

    std::istringstream probe("fuzz::probe\n    [$(MOBNAME)]\n");
    text_readstream(probe);
    BUF shown = text_lookup("fuzz::probe");
    std::string expect = "[" + std::string(value.c_str()) + "]";
    fuzz_require(shown.buffer() && expect == shown.buffer(),
                 "a variable's value is not shown as it is");
    text_shutdown();
    return 0;
}
