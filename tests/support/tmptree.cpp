#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
long
processId()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

void
removeTree(const std::string &root)
{
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto &entry : fs::recursive_directory_iterator(root, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
}

// The folder that holds the trees of this test program and of every process it starts,
// which inherit it through the environment. A death test's child ends without running its
// destructors, so its trees stay behind until the program that made the folder removes it
// as it ends.
class TREEBASE
{
public:
    TREEBASE()
    {
        const char *inherited = getenv(VARIABLE);
        if (inherited && *inherited) {
            myPath = inherited;
            return;
        }
        std::error_code ec;
        myPath = (fs::temp_directory_path(ec) / ("orb" + std::to_string(processId()))).string();
        myOwner = processId();
#ifdef _WIN32
        _putenv_s(VARIABLE, myPath.c_str());
#else
        setenv(VARIABLE, myPath.c_str(), 1);
#endif
    }
    // Not in a forked child that ends through exit(): the folder is its parent's.
    ~TREEBASE()
    {
        if (myOwner == processId())
            removeTree(myPath);
    }

    static constexpr const char *VARIABLE = "ORB_TMPTREE_BASE";
    std::string myPath;
    long myOwner = -1;
};

// Made before main, so that a child started before the first tree still inherits it.
TREEBASE theBase;
} // namespace

TMPTREE::TMPTREE()
{
    // A fresh folder of our own: create_directory fails when the name is taken.
    std::random_device seed;
    std::mt19937 gen(seed());
    std::error_code ec;
    fs::create_directories(theBase.myPath, ec);
    for (int tries = 0; tries < 100 && myRoot.empty(); tries++) {
        fs::path candidate = fs::path(theBase.myPath) / ("orb" + std::to_string(gen()));
        if (fs::create_directory(candidate, ec))
            myRoot = candidate.string();
    }
    if (myRoot.empty())
        ADD_FAILURE() << "cannot make a temporary folder";
    myOldCwd = fs::current_path().string();
    fs::create_directories(path("run"));
    fs::current_path(path("run"));
}

TMPTREE::~TMPTREE()
{
    std::error_code ec;
    fs::current_path(myOldCwd, ec);
    removeTree(myRoot);
}

std::string
TMPTREE::path(const std::string &rel) const
{
    return (fs::path(myRoot) / rel).string();
}

void
TMPTREE::write(const std::string &rel, const std::string &content) const
{
    fs::path p = path(rel);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string
TMPTREE::read(const std::string &rel) const
{
    std::ifstream in(path(rel), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool
TMPTREE::exists(const std::string &rel) const
{
    return fs::exists(path(rel));
}

void
TMPTREE::mkdir(const std::string &rel) const
{
    fs::create_directories(path(rel));
}

int
TMPTREE::entries(const std::string &rel) const
{
    int n = 0;
    for ([[maybe_unused]] auto &entry : fs::directory_iterator(path(rel)))
        n++;
    return n;
}

std::string
orb_sourcePath(const std::string &rel)
{
    return (fs::path(ORB_SOURCE_DIR) / rel).string();
}
