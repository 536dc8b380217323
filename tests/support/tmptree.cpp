#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

TMPTREE::TMPTREE()
{
    // A fresh folder of our own: create_directory fails when the name is taken.
    std::random_device seed;
    std::mt19937 gen(seed());
    std::error_code ec;
    for (int tries = 0; tries < 100 && myRoot.empty(); tries++) {
        fs::path candidate = fs::temp_directory_path() / ("orb" + std::to_string(gen()));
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
    fs::permissions(myRoot, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto &entry : fs::recursive_directory_iterator(myRoot, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(myRoot, ec);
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

std::string
orb_sourcePath(const std::string &rel)
{
    return (fs::path(ORB_SOURCE_DIR) / rel).string();
}
