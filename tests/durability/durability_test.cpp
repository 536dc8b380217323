// Kills the game (SIGKILL) at random moments while its shut-down writes its files, round
// after round in one tree, and checks after every kill that each file is whole: the old
// contents or the new, never a mix, never gone, and a saved game left behind loads at the
// next start. The child (child/shutdown_child.cpp) leaves the new contents in "expect/"
// before it starts writing, and the kill lands in the window of the writes, which uncut
// rounds measure.

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using CLOCK = std::chrono::steady_clock;

namespace {
constexpr int KILLS = 150;
constexpr int MAX_ROUNDS = 3 * KILLS;
// The first rounds make the files and measure the write window; later ones renew it.
constexpr int UNCUT_ROUNDS = 2;
constexpr int REMEASURE_EVERY = 10;
constexpr size_t WINDOW_SAMPLES = 7;
constexpr int COMMANDS = 20;
constexpr int WAIT_MS = 30000;
// Kills land uniformly over this much of the measured write window, so that some rounds
// finish and every phase gets its share.
constexpr double KILL_SPAN = 1.3;

const char *const SETTINGS = "orbelline.cfg";
const char *const WORLD = "save/Default.txt";
const char *const SAVED = "save/Default.sav";
const char *const EXPECT_SETTINGS = "expect/orbelline.cfg";
const char *const EXPECT_WORLD = "expect/world.txt";

// How far the shut-down writes got before the kill.
enum PHASE_NAMES
{
    PHASE_NONE,
    PHASE_SETTINGS,
    PHASE_WORLD,
    PHASE_ALL,
    NUM_PHASES
};

struct FILESTATE
{
    bool exists = false;
    ino_t inode = 0;
    std::string bytes;
};

struct CHILD
{
    pid_t pid = -1;
    int out = -1;
    std::string errPath;
};

// What the child said before it started writing.
struct READY
{
    bool loaded = false;
    bool willSave = false;
    // A saved game was on disk before the writes.
    bool kept = false;
};

struct TALLY
{
    int phases[NUM_PHASES] = {};
    int finished = 0;
    int uncut = 0;
    int temporaries = 0;
};

double
msSince(CLOCK::time_point start)
{
    return std::chrono::duration<double, std::milli>(CLOCK::now() - start).count();
}

FILESTATE
fileState(const TMPTREE &tree, const char *rel)
{
    FILESTATE state;
    struct stat st;
    if (stat(tree.path(rel).c_str(), &st) != 0)
        return state;
    state.exists = true;
    state.inode = st.st_ino;
    state.bytes = tree.read(rel);
    return state;
}

// The data the game reads, copied so that nothing in the tree points into the sources.
void
buildTree(const TMPTREE &tree)
{
    fs::copy(orb_sourcePath("rooms"), tree.path("rooms"), fs::copy_options::recursive);
    tree.mkdir("wordlist");
    fs::copy(orb_sourcePath("wordlist/wordlist.txt"), tree.path("wordlist/wordlist.txt"));
    fs::copy(orb_sourcePath("text.txt"), tree.path("text.txt"));
    tree.mkdir("save");
    tree.mkdir("expect");
}

// What killed atomic writes left ("<file>.orbtmp-XXXXXX"), relative to the root; the next
// start-up removes them. Fails on a saved game that start-up set aside as damaged.
void
findTemporaries(const TMPTREE &tree, const char *folder, std::vector<std::string> &found)
{
    static const char *const names[] = {"orbelline.cfg.orbtmp-", "Default.txt.orbtmp-",
                                        "Default.sav.orbtmp-"};
    for (const fs::directory_entry &entry : fs::directory_iterator(tree.path(folder))) {
        std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with(".bad")) << "damaged file: " << name;
        for (const char *prefix : names)
            if (name.size() == strlen(prefix) + 6 && name.starts_with(prefix))
                found.push_back(std::string(folder) + "/" + name);
    }
}

std::vector<std::string>
findTemporaries(const TMPTREE &tree)
{
    std::vector<std::string> found;
    findTemporaries(tree, ".", found);
    findTemporaries(tree, "save", found);
    return found;
}

// The temporaries that the last round left are gone once the child has started. (The child
// may be writing new ones already: mkstemp never gives those the old names.)
void
expectSwept(const TMPTREE &tree, const std::vector<std::string> &left)
{
    for (const std::string &rel : left)
        EXPECT_FALSE(tree.exists(rel)) << "start-up left the temporary " << rel;
}

CHILD
spawnChild(const TMPTREE &tree, long seed)
{
    CHILD child;
    child.errPath = tree.path("child.err");
    int fds[2];
    if (pipe(fds) != 0)
        return child;
    std::string seedText = std::to_string(seed), commands = std::to_string(COMMANDS);
    child.pid = fork();
    if (child.pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return child;
    }
    if (child.pid == 0) {
        int err = open(child.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(fds[1], 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        close(fds[0]);
        execl(ORB_SHUTDOWN_CHILD, ORB_SHUTDOWN_CHILD, tree.myRoot.c_str(), seedText.c_str(),
              commands.c_str(), (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    child.out = fds[0];
    return child;
}

// Reads the child's next line; false when none came within the time.
bool
readLine(const CHILD &child, std::string &line, int timeoutMs)
{
    CLOCK::time_point start = CLOCK::now();
    line.clear();
    while (line.empty() || line.back() != '\n') {
        int left = timeoutMs - int(msSince(start));
        if (left <= 0)
            return false;
        struct pollfd pfd = {child.out, POLLIN, 0};
        int ready = poll(&pfd, 1, left);
        if (ready < 0 && errno != EINTR)
            return false;
        char c;
        if (ready > 0 && read(child.out, &c, 1) != 1)
            return false;
        if (ready > 0)
            line += c;
    }
    return true;
}

// Reaps the child; false when it has not ended within the time.
bool
reap(pid_t pid, int &status, int timeoutMs)
{
    CLOCK::time_point start = CLOCK::now();
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (msSince(start) > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Ends a child that hangs; the test fails with what it said on stderr.
void
killHung(const TMPTREE &tree, const CHILD &child, const char *what)
{
    kill(child.pid, SIGKILL);
    int status;
    reap(child.pid, status, WAIT_MS);
    close(child.out);
    ADD_FAILURE() << what << "; the child's stderr:\n" << tree.read("child.err");
}

bool
parseReady(const std::string &line, READY &ready)
{
    int loaded, save, kept;
    if (sscanf(line.c_str(), "ready loaded=%d save=%d kept=%d", &loaded, &save, &kept) != 3)
        return false;
    ready.loaded = loaded == 1;
    ready.willSave = save == 1;
    ready.kept = kept == 1;
    return true;
}

// Starts a round and waits until the child is about to write; false (after a failure) when
// it did not get there.
bool
startRound(const TMPTREE &tree, long seed, CHILD &child, READY &ready)
{
    child = spawnChild(tree, seed);
    if (child.pid < 0) {
        ADD_FAILURE() << "cannot start " << ORB_SHUTDOWN_CHILD;
        return false;
    }
    std::string line;
    if (!readLine(child, line, WAIT_MS)) {
        killHung(tree, child, "no ready line came in time");
        return false;
    }
    if (!parseReady(line, ready)) {
        killHung(tree, child, ("an unexpected line: " + line).c_str());
        return false;
    }
    // A saved game is resumed once: start-up has taken it.
    EXPECT_FALSE(ready.kept) << "a saved game is still there after start-up";
    return true;
}

// Checks how the child ended: killed, or exited with success. True when it finished.
bool
checkEnd(const TMPTREE &tree, const CHILD &child, int status)
{
    close(child.out);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child ended with status " << status << "; its stderr:\n"
        << tree.read("child.err");
    return true;
}

// A file after the round: a new file (a rename happened) holds exactly the new contents,
// an untouched one exactly the old. Gives whether it was replaced.
bool
checkReplaced(const TMPTREE &tree, const FILESTATE &before, const char *rel, const char *expectRel)
{
    FILESTATE after = fileState(tree, rel);
    EXPECT_TRUE(after.exists) << rel << " is gone";
    bool replaced = after.exists && (!before.exists || after.inode != before.inode);
    if (replaced)
        EXPECT_TRUE(after.bytes == tree.read(expectRel)) << rel << " is not the new file";
    else
        EXPECT_TRUE(after.bytes == before.bytes) << rel << " changed in place";
    return replaced;
}

// The state on disk after a round, checked against the order of the writes: settings, then
// the world file, then the saved game (when the avatar lives).
PHASE_NAMES
checkFiles(const TMPTREE &tree, const FILESTATE &settings, const FILESTATE &world,
           const READY &ready)
{
    bool settingsNew = checkReplaced(tree, settings, SETTINGS, EXPECT_SETTINGS);
    bool worldNew = checkReplaced(tree, world, WORLD, EXPECT_WORLD);
    bool saved = tree.exists(SAVED);
    EXPECT_TRUE(!saved || ready.willSave) << "a saved game of a dead avatar";
    EXPECT_TRUE(!worldNew || settingsNew) << "the world file came before the settings";
    EXPECT_TRUE(!saved || worldNew) << "the saved game came before the world file";
    if (saved || (worldNew && !ready.willSave))
        return PHASE_ALL;
    return worldNew ? PHASE_WORLD : settingsNew ? PHASE_SETTINGS : PHASE_NONE;
}

class DurabilityTest : public ::testing::Test
{
protected:
    void SetUp() override { buildTree(myTree); }

    // One round; a negative killAfterMs lets it finish. True when it finished (false also
    // after a failure, which ends the test).
    bool round(int index, double killAfterMs);
    // Lets the child finish its writes (keeping the time they took) or kills it after
    // killAfterMs, then reaps it; false (after a failure) when it hangs.
    bool awaitEnd(const CHILD &child, double killAfterMs, int &status);
    // An uncut round, whose time from the ready line to the end of the writes renews the
    // window.
    void measure(int index);
    std::string summary() const;

    TMPTREE myTree;
    TALLY myTally;
    // Whether the last round left a saved game, and the temporaries it left.
    bool mySaved = false;
    std::vector<std::string> myLeftovers;
    // How long the writes took in the latest uncut rounds, and their median, which follows
    // the machine's load without jumping at one slow round.
    std::deque<double> mySamplesMs;
    double myWindowMs = 0;
};

bool
DurabilityTest::round(int index, double killAfterMs)
{
    long seed = 1000 + index;
    SCOPED_TRACE("round " + std::to_string(index) + ", child seed " + std::to_string(seed) +
                 ", kill after " + std::to_string(killAfterMs) + " ms");
    FILESTATE settings = fileState(myTree, SETTINGS), world = fileState(myTree, WORLD);
    CHILD child;
    READY ready;
    if (!startRound(myTree, seed, child, ready))
        return false;
    EXPECT_EQ(ready.loaded, mySaved) << "start-up did not load exactly the saved game left";
    expectSwept(myTree, myLeftovers);
    int status = 0;
    if (!awaitEnd(child, killAfterMs, status))
        return false;
    bool finished = checkEnd(myTree, child, status);
    PHASE_NAMES phase = checkFiles(myTree, settings, world, ready);
    myLeftovers = findTemporaries(myTree);
    myTally.temporaries += int(myLeftovers.size());
    mySaved = myTree.exists(SAVED);
    // A round that failed is no kill survived.
    if (HasFailure())
        return false;
    if (finished)
        EXPECT_EQ(phase, PHASE_ALL) << "a finished round left its writes undone";
    else
        myTally.phases[phase]++;
    myTally.finished += finished;
    return finished;
}

bool
DurabilityTest::awaitEnd(const CHILD &child, double killAfterMs, int &status)
{
    if (killAfterMs < 0) {
        std::string done;
        double tookMs;
        if (!readLine(child, done, WAIT_MS) || sscanf(done.c_str(), "done %lf", &tookMs) != 1) {
            killHung(myTree, child, "the writes did not end in time");
            return false;
        }
        mySamplesMs.push_back(tookMs);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(killAfterMs));
        kill(child.pid, SIGKILL);
    }
    if (!reap(child.pid, status, WAIT_MS)) {
        killHung(myTree, child, "the child did not end in time");
        return false;
    }
    return true;
}

void
DurabilityTest::measure(int index)
{
    round(index, -1);
    myTally.uncut++;
    if (mySamplesMs.size() > WINDOW_SAMPLES)
        mySamplesMs.pop_front();
    std::vector<double> sorted(mySamplesMs.begin(), mySamplesMs.end());
    std::sort(sorted.begin(), sorted.end());
    myWindowMs = sorted.empty() ? 0 : sorted[sorted.size() / 2];
}

std::string
DurabilityTest::summary() const
{
    const int *p = myTally.phases;
    char line[400];
    snprintf(line, sizeof line,
             "durability: %d kills survived (%d before any write, %d after the settings, "
             "%d after the world file, %d after every write), %d rounds finished (%d uncut), "
             "%d temporaries left (removed at the next start); the writes took %.1f ms",
             p[0] + p[1] + p[2] + p[3], p[0], p[1], p[2], p[3], myTally.finished, myTally.uncut,
             myTally.temporaries, myWindowMs);
    return line;
}

TEST_F(DurabilityTest, KilledShutDownKeepsEveryFileWhole)
{
    int kills = 0;
    for (int i = 0; i < MAX_ROUNDS && kills < KILLS && !HasFailure(); i++) {
        if (i < UNCUT_ROUNDS || i % REMEASURE_EVERY == 0) {
            measure(i);
            continue;
        }
        std::mt19937 rng(uint32_t(1000 + i));
        std::uniform_real_distribution<double> when(0, KILL_SPAN * myWindowMs);
        if (!round(i, when(rng)))
            kills++;
    }
    printf("%s\n", summary().c_str());
    fflush(stdout);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(kills, KILLS) << "too many rounds finished before the kill";
    int phasesHit = int(std::count_if(std::begin(myTally.phases), std::end(myTally.phases),
                                      [](int n) { return n > 0; }));
    EXPECT_GT(phasesHit, 1) << "every kill landed in one phase: the timing is off";
}
} // namespace
