#pragma once
// A fixture tree in a fresh temporary folder. The test runs with its working directory in
// "<root>/run", one level below the root, as the game does, so "../rooms" is "<root>/rooms".
// The roots of one test program (and of the children it starts) lie in one folder of the
// system's temporary folder, removed as the program ends: nothing stays behind, not even the
// trees of a death test's child, which ends without its destructors.

#include <string>

class TMPTREE
{
public:
    TMPTREE();
    ~TMPTREE();
    TMPTREE(const TMPTREE &) = delete;
    TMPTREE &operator=(const TMPTREE &) = delete;

    // Path of a file or folder relative to the root.
    std::string path(const std::string &rel) const;
    // Writes a file (folders created as needed), relative to the root.
    void write(const std::string &rel, const std::string &content) const;
    // Reads a whole file relative to the root; empty when missing.
    std::string read(const std::string &rel) const;
    bool exists(const std::string &rel) const;
    void mkdir(const std::string &rel) const;
    // The number of entries in a folder relative to the root, links and folders included.
    int entries(const std::string &rel) const;

    std::string myRoot;
    std::string myOldCwd;
};

// Path of a file of the source tree, such as "text.txt" or "rooms".
std::string orb_sourcePath(const std::string &rel);
