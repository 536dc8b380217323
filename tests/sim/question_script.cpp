/*
 * Answers the engine's definition questions from a prepared script, on the test's own thread or
 * across the engine's channel. For the second way, post() leaves a function and a flag in
 * file-level variables and posts a command that ends in runCode on the engine thread, while the
 * calling thread parks and serves answers. Each question is recorded as it arrives, so a test can
 * inspect prompts and rows afterwards. Prompt texts are appended to the global text tables and
 * must be dropped again from the same starting index.
 */
#include "question_script.h"

#include "core/speed.h"
#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/item.h"

#include <cstdlib>
#include <sstream>

namespace {

// The code that the next engine-thread command runs.
std::function<void()> theCode;
// Set together with theCode before the command is posted, and read by runCode on the engine
// thread; one run must end before the next is posted.
bool theBuilding = false;

bool
runCode(ENGINE &engine, const COMMAND &)
{
    engine.myQuestionsAllowed = !theBuilding;
    theCode();
    engine.myQuestionsAllowed = true;
    return false;
}

// A command code outside the engine's table.
constexpr int ACTION_RUNCODE = 1000;

// The first entry that question_loadPrompts added; -1 when none are loaded.
int thePromptStart = -1;

} // namespace

void
question_loadPrompts()
{
    // Without this a second load would move thePromptStart past the first batch, which would then
    // never be dropped.
    question_dropPrompts();
    thePromptStart = glbTextKey.entries();
    static const char *const keys[][2] = {{"mob_name", "MOBNAME"},
                                          {"mob_ai", "MOBNAME"},
                                          {"mob_hp", "MOBNAME"},
                                          {"mob_rarity", "MOBNAME"},
                                          {"mob_corpsechance", "MOBNAME"},
                                          {"mob_loot", "MOBNAME"},
                                          {"mob_damagereduction", "MOBNAME"},
                                          {"mob_dodgebonus", "MOBNAME"},
                                          {"mob_attackdamage", "MOBNAME"},
                                          {"mob_attackedit", "MOBNAME"},
                                          {"mob_special", "MOBNAME"},
                                          {"item_name", "ITEMNAME"},
                                          {"item_damagereduction", "ITEMNAME"},
                                          {"item_attackdamage", "ITEMNAME"},
                                          {"item_attackedit", "ITEMNAME"},
                                          {"attack_distribution", "ATTACKNAME"},
                                          {"attack_bonustohit", "ATTACKNAME"},
                                          {"edit_effect", nullptr},
                                          {"edit_element", nullptr},
                                          {"choose_element", nullptr},
                                          {"level_type", "DEPTH"}};
    std::ostringstream entries;
    for (const auto &key : keys) {
        entries << "query::" << key[0] << "\n    " << key[0];
        // A null variable leaves the bare key: edit_effect reads "edit_effect.", while mob_ai
        // reads "mob_ai of $(MOBNAME).".
        if (key[1])
            entries << " of $(" << key[1] << ")";
        entries << ".\n";
    }
    std::istringstream is(entries.str());
    text_readstream(is);
}

void
question_dropPrompts()
{
    if (thePromptStart < 0)
        return;
    // Works from the end so that the lower indices stay put, and shrinks both tables together
    // because a key and its text share an index. Entries appended after the load go too.
    while (glbTextKey.entries() > thePromptStart) {
        int last = glbTextKey.entries() - 1;
        free(glbTextKey(last));
        free(glbTextEntry(last));
        glbTextKey.removeAt(last);
        glbTextEntry.removeAt(last);
    }
    thePromptStart = -1;
}

QUESTION_SCRIPT &
QUESTION_SCRIPT::choose(int row)
{
    ENGINE::Response r;
    r.type = 2;
    r.choice = row;
    myAnswers.push_back(r);
    return *this;
}

QUESTION_SCRIPT &
QUESTION_SCRIPT::type(const char *text)
{
    ENGINE::Response r;
    r.type = 1;
    r.text.strcpy(text);
    myAnswers.push_back(r);
    return *this;
}

QUESTION_SCRIPT &
QUESTION_SCRIPT::cancel()
{
    myAnswers.push_back(ENGINE::Response());
    return *this;
}

// The question is recorded before an answer is sought, so asked() also counts those that find the
// script empty. A queued cancel() for an editor question takes on the editor's type, but an
// exhausted script returns early with a plain default response.
ENGINE::Response
QUESTION_SCRIPT::answer(const ENGINE::Question &q)
{
    myAsked.push_back(q);
    if (myAnswers.empty())
        return ENGINE::Response();
    ENGINE::Response r = myAnswers.front();
    myAnswers.pop_front();
    // The editors of the UI answer with their own type.
    if (q.type >= QUESTION_ATTACK && r.type == 0)
        r.type = q.type;
    return r;
}

// The function holds a pointer to this script, which must outlive every use of it.
ENGINE::ANSWERER
QUESTION_SCRIPT::answerer()
{
    return [this](const ENGINE::Question &q) { return answer(q); };
}

std::string
QUESTION_SCRIPT::prompt(int n) const
{
    // at() throws when fewer than n + 1 questions were asked; a null buffer becomes "" because a
    // std::string cannot be built from null.
    const char *text = myAsked.at(n).text.buffer();
    return text ? text : "";
}

std::vector<std::string>
QUESTION_SCRIPT::rows(int n) const
{
    std::vector<std::string> texts;
    const PTRLIST<BUF> &choices = myAsked.at(n).choices;
    for (int i = 0; i < choices.entries(); i++)
        texts.push_back(choices(i).buffer());
    return texts;
}

DIRECT_ANSWERS::DIRECT_ANSWERS(QUESTION_SCRIPT &script)
{
    ENGINE::setDirectAnswerer(script.answerer());
}

// Clears the answerer instead of bringing back an earlier one, so these objects must not be
// nested.
DIRECT_ANSWERS::~DIRECT_ANSWERS()
{
    ENGINE::setDirectAnswerer(nullptr);
}

QUESTION_ENGINE::QUESTION_ENGINE()
{
    myEngine = new ENGINE(nullptr, 1);
    myEngine->myUnknownCommand = runCode;
    glbEngine = myEngine;
}

QUESTION_ENGINE::~QUESTION_ENGINE()
{
    // Cleared first, so that the global never points at a deleted engine.
    glbEngine = nullptr;
    delete myEngine;
}

bool
QUESTION_ENGINE::post(const std::function<void()> &code, QUESTION_SCRIPT &script, bool building)
{
    // Both variables must be in place before postCommand, since the engine thread may take the
    // command at once.
    theCode = code;
    theBuilding = building;
    COMMAND cmd;
    cmd.action = ACTION_RUNCODE;
    myEngine->postCommand(cmd);
    return myEngine->park(script.answerer(), TIMEOUT_MS);
}

bool
QUESTION_ENGINE::run(const std::function<void()> &code, QUESTION_SCRIPT &script)
{
    return post(code, script, false);
}

bool
QUESTION_ENGINE::runWhileBuilding(const std::function<void()> &code, QUESTION_SCRIPT &script)
{
    return post(code, script, true);
}

void
question_restoreGlobals()
{
    GAMEDEF::reset(true);
    ITEM::initSystem();
    spd_init();
}

void
QUESTIONTEST::SetUp()
{
    SIMTEST::SetUp();
    answers = std::make_unique<DIRECT_ANSWERS>(script);
}

// Undoes SetUp in reverse: the answerer goes while the script it points to is still alive.
void
QUESTIONTEST::TearDown()
{
    answers.reset();
    question_restoreGlobals();
    SIMTEST::TearDown();
}
