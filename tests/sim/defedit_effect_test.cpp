// The effect editor, answered directly from a script: each row's type, sub-questions and
// fields, the prompt of each pass, and what a cancel or an immediate Done leaves.

#include "question_script.h"

#include "defs/gamedef.h"
#include "sim/defedit.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class DefeditEffectTest : public QUESTIONTEST
{
};

constexpr int DONE = 11;

// One row answered on a new effect, then Done.
struct EFFECTCASE
{
    int row;
    int level;
    std::vector<int> subAnswers; // the sub-questions' rows, in order
    std::vector<std::string> subPrompts;
    int type;
    int amount;
    int duration;
    int element;
    int distribution;
};

TEST_F(DefeditEffectTest, EachRowSetsItsTypeAndFields)
{
    // Amount rows: 0 x0.1, 1 x0.5, 2 x1, 3 x1.5, 4 x2. Duration rows: 3 "Long time" x2,
    // 5 "Almost forever" x30. Element rows count from element 1.
    const EFFECTCASE cases[] = {
        {0, 1, {}, {}, 0, 0, 0, 0, 0},
        // p = 40: int(40 x 1.5 x 0.5) = 30.
        {1,
         2,
         {3, 1},
         {"How much will this heal?", "How consistent are these heals?"},
         1,
         30,
         0,
         0,
         1},
        // p = 20: int(20 x 2 x 0.2) = 8, element "acid".
        {2,
         0,
         {4, 3, 2},
         {"How much will this hurt?", "How consistent is the damage?", "choose_element."},
         8,
         8,
         0,
         3,
         3},
        // p = 30: int(30 x 0.1 x 0.5) = 1.
        {3,
         1,
         {0, 0},
         {"How much mana will this restore?", "How consistent is the restoration?"},
         2,
         1,
         0,
         0,
         0},
        // p = 50: int(50 x 1 x 0.2) = 10.
        {4,
         3,
         {2, 2},
         {"How much mana will this drain?", "How consistent is the draining?"},
         3,
         10,
         0,
         0,
         2},
        {5,
         9,
         {0, 1},
         {"How much food will this create?", "How consistent is the creation?"},
         4,
         10,
         0,
         0,
         1},
        {6,
         9,
         {3, 0},
         {"How much food will this consume?", "How consistent is the consumption?"},
         5,
         150,
         0,
         0,
         0},
        {7, 1, {3}, {"How long will the poison last?"}, 6, 0, 20, 0, 0},
        {8, 1, {}, {}, 7, 0, 0, 0, 0},
        {9, 1, {5, 0}, {"How long will the resistance last?", "choose_element."}, 9, 0, 1500, 1, 0},
        {10,
         1,
         {0, 3},
         {"How long will the vulnerability last?", "choose_element."},
         10,
         0,
         5,
         4,
         0},
    };
    for (const EFFECTCASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        script = QUESTION_SCRIPT();
        script.choose(c.row);
        for (int answer : c.subAnswers)
            script.choose(answer);
        script.choose(DONE);
        int count = GAMEDEF::getNumEffect();
        EFFECT_NAMES effect = defedit_editEffect(EFFECT_NONE, c.level, true);
        ASSERT_EQ(effect, count);
        ASSERT_EQ(GAMEDEF::getNumEffect(), count + 1);
        ASSERT_EQ(script.asked(), int(c.subAnswers.size()) + 2);
        for (size_t i = 0; i < c.subPrompts.size(); i++)
            EXPECT_EQ(script.prompt(int(i) + 1), c.subPrompts[i]);
        EXPECT_EQ(script.defaultRow(int(c.subAnswers.size()) + 1), c.row);
        const EFFECT_DEF *def = GAMEDEF::effectdef(effect);
        EXPECT_EQ(def->type, c.type);
        EXPECT_EQ(def->amount, c.amount);
        EXPECT_EQ(def->duration, c.duration);
        EXPECT_EQ(def->element, c.element);
        EXPECT_EQ(def->distribution, c.distribution);
    }
}

TEST_F(DefeditEffectTest, PromptShowsThePrefixAndTheCurrentEffect)
{
    BUF prefix;
    prefix.strcpy("What extra thing happens when you eat a gnoll corpse?");
    // "Poison", "Long time", Done.
    script.choose(7).choose(3).choose(DONE);
    EFFECT_NAMES effect = defedit_editEffect(prefix, EFFECT_NONE, 1, true);
    ASSERT_NE(effect, EFFECT_NONE);
    EXPECT_EQ(GAMEDEF::effectdef(effect)->type, EFFECTCLASS_POISON);
    EXPECT_EQ(GAMEDEF::effectdef(effect)->duration, 20);
    EXPECT_EQ(script.prompt(0), "What extra thing happens when you eat a gnoll corpse?\n\n"
                                "edit_effect.Current Effect: None");
    EXPECT_EQ(script.rows(0),
              (std::vector<std::string>{"Nothing", "Heal", "Damage", "Gain mana", "Lose mana",
                                        "Gain food", "Lose food", "Poison", "Cure",
                                        "Resist element", "Vulnerable to element", "Done"}));
    EXPECT_EQ(script.defaultRow(0), DONE);
    EXPECT_EQ(script.prompt(2), "What extra thing happens when you eat a gnoll corpse?\n\n"
                                "edit_effect.Current Effect: Poisons for 20 turns");

    // Without a prefix the prompt starts with the entry.
    script = QUESTION_SCRIPT();
    script.choose(DONE);
    EXPECT_EQ(defedit_editEffect(effect, 1, true), effect);
    EXPECT_EQ(script.prompt(0), "edit_effect.Current Effect: Poisons for 20 turns");
}

TEST_F(DefeditEffectTest, DoneOrCancelAtOnceCreatesNothing)
{
    int count = GAMEDEF::getNumEffect();
    script.choose(DONE);
    EXPECT_EQ(defedit_editEffect(EFFECT_NONE, 1, true), EFFECT_NONE);
    script.cancel();
    EXPECT_EQ(defedit_editEffect(EFFECT_NONE, 1, true), EFFECT_NONE);
    EXPECT_EQ(GAMEDEF::getNumEffect(), count);
}

TEST_F(DefeditEffectTest, CancelledSubQuestionsKeepTheirDefaults)
{
    EFFECT_NAMES effect = EFFECT_NAMES(GAMEDEF::createNewEffectDef());
    EFFECT_DEF *def = GAMEDEF::effectdef(effect);
    def->distribution = DISTRIBUTION_BIMODAL;
    def->duration = 7;
    def->element = ELEMENT_ACID;
    // "Heal" with both sub-questions cancelled: the amount factor 1, the distribution kept;
    // the question starts on the current distribution. Then the editor is cancelled.
    script.choose(1).cancel().cancel().cancel();
    EXPECT_EQ(defedit_editEffect(effect, 2, true), effect);
    EXPECT_EQ(script.defaultRow(2), DISTRIBUTION_BIMODAL);
    EXPECT_EQ(def->type, EFFECTCLASS_HEAL);
    EXPECT_EQ(def->amount, 20);
    EXPECT_EQ(def->distribution, DISTRIBUTION_BIMODAL);
    EXPECT_EQ(def->duration, 7);
    EXPECT_EQ(def->element, ELEMENT_ACID);

    // "Resist element" with the element cancelled: no element.
    script = QUESTION_SCRIPT();
    script.choose(9).choose(2).cancel().choose(DONE);
    defedit_editEffect(effect, 2, true);
    EXPECT_EQ(def->type, EFFECTCLASS_RESIST);
    EXPECT_EQ(def->duration, 50);
    EXPECT_EQ(def->element, ELEMENT_NONE);
    EXPECT_EQ(def->amount, 20);
}

} // namespace
