/*
 * Gives the fuzz targets their global state, scratch files and property check. Start-up runs its
 * body once, however often it is called. The scratch folder is made by the first request for a
 * path and shared by later ones, while failed set-up, writes and properties all end in
 * fuzz_require, which aborts.
 */
#include "fuzz_support.h"

#include "core/rand.h"
#include "core/readfile.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void
fuzz_initGame()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GAMEDEF::reset(true);
    glbConfig = new CONFIG;
    glbWordList = new WORDLIST(9, 9);
    for (const char *word : {"education", "auctioned", "cautioned", "labyrinth"})
        glbWordList->addWord(word);
    ITEM::initSystem();
    rand_setseed(1);
    msg_registerpanel(nullptr);
}

namespace {

// The scratch folder of this process, removed when the process ends normally.
struct SCRATCH
{
    SCRATCH()
    {
        const char *tmp = getenv("TMPDIR");
        // mkdtemp replaces the six X's in place, so myPath holds the real folder name afterwards.
        myPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/orbfuzz.XXXXXX";
        fuzz_require(mkdtemp(myPath.data()) != nullptr, "cannot make a scratch folder");
    }
    ~SCRATCH()
    {
        std::error_code ec;
        // The error_code form reports failure without throwing, as a destructor must not throw.
        std::filesystem::remove_all(myPath, ec);
    }
    std::string myPath;
};

} // namespace

std::string
fuzz_scratchPath(const char *name)
{
    // abort skips static destructors, so a failed property leaves this folder behind.
    static SCRATCH scratch;
    return scratch.myPath + "/" + name;
}

void
fuzz_writeFile(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *fp = fopen(path.c_str(), "wb");
    fuzz_require(fp != nullptr, "cannot write a scratch file");
    bool ok = fwrite(data, 1, size, fp) == size;
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports errors in flushing buffered bytes.
    ok = fclose(fp) == 0 && ok;
    fuzz_require(ok, "cannot write a scratch file");
}

void
fuzz_writeFile(const std::string &path, const std::string &bytes)
{
    fuzz_writeFile(path, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

std::string
fuzz_readFile(const std::string &path)
{
    std::ifstream is(path, std::ios::binary);
    std::ostringstream os;
    os << is.rdbuf();
    return os.str();
}

uint32_t
fuzz_hash(const uint8_t *data, size_t size)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

unsigned char
fuzz_damagedByte(uint8_t pick)
{
    unsigned char damaged[32];
    int n = 0;
    for (int c = 0; c < 0x80; c++)
        if (readfile_isDamage((unsigned char)c))
            damaged[n++] = (unsigned char)c;
    return damaged[pick % n];
}

size_t
fuzz_place(const uint8_t *data, size_t size)
{
    // data must hold three bytes, whatever size is. Bytes 5, 1, 0 make 261; with size 10 the place
    // is 261 % 11 = 8.
    return (data[0] | size_t(data[1]) << 8 | size_t(data[2]) << 16) % (size + 1);
}

void
fuzz_removeScratch(const char *prefix)
{
    std::filesystem::path folder = std::filesystem::path(fuzz_scratchPath("x")).parent_path();
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            std::filesystem::remove(entry.path());
}

void
fuzz_require(bool ok, const char *what)
{
    if (ok)
        return;
    fprintf(stderr, "fuzz: property failed: %s\n", what);
    abort();
}
