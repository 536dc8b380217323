#pragma once
// ENGINE_HARNESS plays the UI for engine tests: it starts an engine (glbEngine for its life)
// in a fresh temporary tree with a message log, posts commands, answers the engine's
// questions from a script, waits with a timeout until the engine is parked, and reads the
// published snapshots. Every wait fails the test instead of hanging when time runs out.

#include "sim/engine.h"
#include "support/tmptree.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class MAP;
class MOB;
class PANEL;

class ENGINE_HARNESS
{
public:
    static constexpr int TIMEOUT_MS = 30000;

    // Sets up the built-in definitions and a test word list (fix_init), then starts the
    // engine with the seed.
    explicit ENGINE_HARNESS(long seed = 1);
    // Stops and joins the engine, then drops the snapshot and the log.
    ~ENGINE_HARNESS();
    // Stops and drops the engine, as when the player quits; startEngine starts a new one
    // with the seed in the same tree, as when the game starts again.
    void stopEngine();
    void startEngine(long seed);
    ENGINE_HARNESS(const ENGINE_HARNESS &) = delete;
    ENGINE_HARNESS &operator=(const ENGINE_HARNESS &) = delete;

    void post(int action, int dx = 0, int dy = 0, int dz = 0);
    // Posts the command and waits until the engine is parked.
    bool run(int action, int dx = 0, int dy = 0, int dz = 0);
    bool waitIdle();
    // ACTION_RESTART at the depth, then waits: the ready value, or -1 on a timeout. Called
    // while the engine is parked, values of earlier restarts are dropped first; the same
    // holds for save.
    int restart(int depth = 1);
    // ACTION_SAVE, then waits: the save-done value, or -2 on a timeout.
    int save();

    // Answers used in order; when the script is used up, questions get empty answers.
    void scriptText(const char *text);
    void scriptChoice(int choice);
    // Answers every question with the function instead of the script.
    void setAnswerer(ENGINE::ANSWERER answerer) { myAnswerer = std::move(answerer); }
    // Answers the question as the UI would: by the answerer, else by the script.
    ENGINE::Response answer(const ENGINE::Question &q);

    // The newest snapshot; the harness keeps the reference until the next call or its end.
    MAP *snapshot();
    // The avatar of the newest snapshot, or null.
    MOB *avatar();
    // The log's text from the oldest kept row to the cursor row, rows joined by '\n'.
    std::string log();
    // The log's cursor row.
    std::string cursorLine();

    TMPTREE myTree;
    std::unique_ptr<PANEL> myLog;
    ENGINE *myEngine = nullptr;
    // Every question answered, in order.
    std::vector<ENGINE::Question> myAsked;
    std::deque<ENGINE::Response> myScript;
    ENGINE::ANSWERER myAnswerer;
    MAP *mySnapshot = nullptr;
};
