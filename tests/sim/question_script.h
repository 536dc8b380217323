#pragma once
// Answers definition questions the way the UI would, from a script, and keeps every question
// asked. QUESTION_SCRIPT answers direct questions on the test's own thread (DIRECT_ANSWERS);
// QUESTION_ENGINE runs code on the thread of a fresh engine, so that queued questions reach
// the script through the engine's real channel.

#include "sim_fixture.h"

#include "sim/engine.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Adds a text entry for every prompt key of the group "query": its key, then the variable
// that names the thing asked about, as in "mob_hp of $(MOBNAME).". A suite loads them in
// SetUpTestSuite and drops them in TearDownTestSuite, so that suites reading the shipped
// entries find theirs.
void question_loadPrompts();
void question_dropPrompts();

class QUESTION_SCRIPT
{
public:
    // The answers, used in order; once they run out every question is cancelled.
    QUESTION_SCRIPT &choose(int row);
    QUESTION_SCRIPT &type(const char *text);
    QUESTION_SCRIPT &cancel();

    ENGINE::Response answer(const ENGINE::Question &q);
    ENGINE::ANSWERER answerer();

    // The prompt, rows, default and type of the n-th question asked.
    std::string prompt(int n) const;
    std::vector<std::string> rows(int n) const;
    int defaultRow(int n) const { return myAsked.at(n).defaultChoice; }
    int questionType(int n) const { return myAsked.at(n).type; }
    int asked() const { return int(myAsked.size()); }
    int unused() const { return int(myAnswers.size()); }

    std::deque<ENGINE::Response> myAnswers;
    std::vector<ENGINE::Question> myAsked;
};

// Makes the script the answerer of direct questions for its life.
class DIRECT_ANSWERS
{
public:
    explicit DIRECT_ANSWERS(QUESTION_SCRIPT &script);
    ~DIRECT_ANSWERS();
    DIRECT_ANSWERS(const DIRECT_ANSWERS &) = delete;
    DIRECT_ANSWERS &operator=(const DIRECT_ANSWERS &) = delete;
};

// A fresh engine without a level, glbEngine for its life.
class QUESTION_ENGINE
{
public:
    static constexpr int TIMEOUT_MS = 30000;

    QUESTION_ENGINE();
    ~QUESTION_ENGINE();
    QUESTION_ENGINE(const QUESTION_ENGINE &) = delete;
    QUESTION_ENGINE &operator=(const QUESTION_ENGINE &) = delete;

    // Runs the code on the engine thread, answering its questions from the script; false
    // when it did not finish in time.
    bool run(const std::function<void()> &code, QUESTION_SCRIPT &script);
    // The same with questions disallowed, as while a level is built.
    bool runWhileBuilding(const std::function<void()> &code, QUESTION_SCRIPT &script);
    // Sets the cool-down (between runs, while the engine waits).
    void setCoolDown(int turns) { myEngine->myQuestionCoolDown = turns; }
    int coolDown() const { return myEngine->myQuestionCoolDown; }

    ENGINE *myEngine = nullptr;

private:
    bool post(const std::function<void()> &code, QUESTION_SCRIPT &script, bool building);
};

// The fixture of the question tests: the prompts for the suite, the built-in definitions for
// each test (restored afterwards, since other suites build levels from them), and the script
// as the answerer of direct questions.
class QUESTIONTEST : public SIMTEST
{
protected:
    static void SetUpTestSuite() { question_loadPrompts(); }
    static void TearDownTestSuite() { question_dropPrompts(); }
    void SetUp() override;
    void TearDown() override;

    QUESTION_SCRIPT script;
    std::unique_ptr<DIRECT_ANSWERS> answers;
};

// Puts back what the question and yell tests change for the whole program: the built-in
// definitions, the identification tables and the game clock.
void question_restoreGlobals();
