// Checks of the data files shipped at the root of the source tree.
#include "core/text.h"
#include "core/wordlist.h"

#include "support/tmptree.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Names that the entries about monsters may use. The same strings are allowed in the bodies and
// registered before the lookup, so a new variable has to be added here before the text can use it.
const std::vector<std::string> theMobVariables = {"MOBNAME", "A_MOBNAME", "MOBNAMES", "MOBDEPTH"};
const std::vector<std::string> theItemVariables = {"ITEMNAME", "A_ITEMNAME", "ITEMNAMES",
                                                   "ITEMDEPTH", "ITEMCLASS"};

struct KEY
{
    const char *name;
    std::vector<std::string> variables; // the variables the game sets before the lookup
};

// Every entry the game looks up by a fixed name.
const std::vector<KEY> &
theKeys()
{
    // A new lookup by a fixed name needs a row here with its variables, and the count in
    // EveryKeyIsPresentOnce has to follow.
    static const std::vector<KEY> keys = {
        {"game::help", {}},
        {"game::about", {}},
        {"game::victory", {"GOLD"}},
        {"game::lose", {"GOLD"}},
        {"welcome::You1", {}},
        {"welcome::Back", {}},
        {"query::mob_name", theMobVariables},
        {"query::item_name", theItemVariables},
        {"query::mob_ai", theMobVariables},
        {"query::mob_hp", theMobVariables},
        {"query::mob_rarity", theMobVariables},
        {"query::mob_corpsechance", theMobVariables},
        {"query::mob_loot", theMobVariables},
        {"query::mob_damagereduction", theMobVariables},
        {"query::mob_dodgebonus", theMobVariables},
        {"query::item_damagereduction", theItemVariables},
        {"query::mob_attackdamage", theMobVariables},
        {"query::item_attackdamage", theItemVariables},
        {"query::attack_bonustohit", {"ATTACKNAME"}},
        {"query::attack_distribution", {"ATTACKNAME"}},
        {"query::mob_attackedit", theMobVariables},
        {"query::item_attackedit", theItemVariables},
        {"query::mob_editrange", theMobVariables},
        {"query::mob_special", theMobVariables},
        {"query::edit_effect", {}},
        {"query::edit_element", {}},
        {"query::choose_element", {}},
        {"query::level_type", {"DEPTH"}},
    };
    return keys;
}

// The names of the $(NAME) variables in a body; an unclosed one is returned whole.
std::vector<std::string>
variablesIn(const std::string &body)
{
    std::vector<std::string> names;
    // Continues two characters after each "$(", so an opening inside another variable is found as
    // well. "$(GOLD) and $(X" yields "GOLD" and "$(X", and the second can match no allowed name.
    for (size_t at = body.find("$("); at != std::string::npos; at = body.find("$(", at + 2)) {
        size_t close = body.find(')', at);
        names.push_back(close == std::string::npos ? body.substr(at)
                                                   : body.substr(at + 2, close - at - 2));
    }
    return names;
}

int
entriesNamed(const char *name)
{
    int count = 0;
    // Counts through the whole list instead of stopping at the first match, because a duplicate
    // key is an error too.
    for (int i = 0; i < glbTextKey.entries(); i++)
        count += !strcmp(glbTextKey(i), name);
    return count;
}

class ShippedTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entries left by an earlier test would upset the count of one per key, so the text is
        // emptied before loading. A failed load is fatal, and the test body is then skipped.
        text_shutdown();
        ASSERT_TRUE(text_readfile(orb_sourcePath("text.txt").c_str()));
    }
    void TearDown() override { text_shutdown(); }
};

} // namespace

TEST_F(ShippedTextTest, EveryKeyIsPresentOnce)
{
    EXPECT_EQ(theKeys().size(), 28u);
    for (const KEY &key : theKeys())
        EXPECT_EQ(entriesNamed(key.name), 1) << key.name;
    // A stray empty line between entries would make an entry with an empty name.
    EXPECT_FALSE(text_hasentry(""));
}

TEST_F(ShippedTextTest, EveryKeyExpandsCleanlyWithItsVariables)
{
    for (const KEY &key : theKeys()) {
        SCOPED_TRACE(key.name);
        int idx = -1;
        // Stops at the first match, as idx is then no longer negative. The index is needed because
        // the raw body, before expansion, sits at the same place in glbTextEntry.
        for (int i = 0; i < glbTextKey.entries() && idx < 0; i++)
            idx = strcmp(glbTextKey(i), key.name) ? -1 : i;
        ASSERT_GE(idx, 0);
        std::string body = glbTextEntry(idx);
        EXPECT_TRUE(text_hasnonws(body.c_str()));
        // Popups show the text alone; question prompts may end in a paragraph break that
        // sets off what the program appends to them.
        bool popup = strncmp(key.name, "query::", 7) != 0;
        EXPECT_FALSE(popup && body.size() >= 2 && body.substr(body.size() - 2) == "\n\n")
            << "trailing empty lines";
        // Nothing clears the registered variables between keys, so one set for an earlier key
        // could still expand here. Comparing names with the key's own list finds a variable that
        // the game would not have set.
        std::set<std::string> allowed(key.variables.begin(), key.variables.end());
        for (const std::string &name : variablesIn(body))
            EXPECT_TRUE(allowed.count(name)) << "uses $(" << name << ")";

        for (const std::string &name : key.variables)
            text_registervariable(name.c_str(), ("<" + name + ">").c_str());
        std::string text = text_lookup(key.name).buffer();
        EXPECT_EQ(text.find("$("), std::string::npos) << text;
        EXPECT_NE(text.find_first_not_of(" \n"), std::string::npos);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text does not begin with the message for a missing entry.
        EXPECT_NE(text.rfind("Missing text entry: ", 0), 0u);
    }
}

TEST(ShippedWordlistTest, ManyWordsOfNineLettersAZ)
{
    std::string path = orb_sourcePath("wordlist/wordlist.txt");
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        lines++;
        // getline removes only the newline, so a carriage return would make the line ten
        // characters long and fail here, as would an empty line.
        ASSERT_EQ(line.size(), 9u) << "line " << lines << ": " << line;
        ASSERT_EQ(line.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << "line " << lines << ": " << line;
    }
    EXPECT_GT(lines, 5000);

    WORDLIST list(9, 9);
    // The list must take in as many words as there are lines, so a word it refused would show as a
    // smaller number.
    EXPECT_EQ(list.appendFile(path.c_str()), lines);
    EXPECT_TRUE(list.checkNotEmpty(path.c_str()));
}
