// The small choosers, the element chooser with its editor, and what typed text becomes.

#include "question_script.h"

#include "defs/gamedef.h"
#include "sim/defedit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the value choosers, the element chooser with its editor, and the cleaning of typed text,
// and compares prompts, rows, start rows and results. The simple choosers share one table in which
// a lambda asks each question. The element chooser can open the editor and then ask again, so its
// script queues the answers for both in the order they are needed. Assigning a new QUESTION_SCRIPT
// clears the queue and restarts the numbering of the recorded questions.
class DefeditChooseTest : public QUESTIONTEST
{
};

// rows and values run in parallel: choosing row i must return values[i].
struct CHOOSERCASE
{
    const char *prompt;
    // Returns double so that whole numbers, fractions and enum values fit in one table.
    std::function<double()> ask;
    std::vector<std::string> rows;
    int defaultRow;
    std::vector<double> values;
    // Kept apart from the default row because the two can differ: the range question starts on
    // "Normal", worth 6, but gives 5 when cancelled.
    double cancelled;
};

TEST_F(DefeditChooseTest, ChoosersGiveTheRowsValueOrTheirCancelValue)
{
    const CHOOSERCASE cases[] = {
        {"How long to recharge?",
         [] { return defedit_chooseRecharge(true); },
         {"Instant", "Brief", "Normal", "Long", "Almost forever"},
         1,
         {0, 2, 5, 10, 100},
         5},
        {"How long of a range?",
         [] { return defedit_chooseRange(true); },
         {"None", "Short", "Normal", "Long"},
         2,
         {0, 3, 6, 10},
         5},
        {"How big of an area do you wish to affect?",
         [] { return defedit_chooseAreaEffect(true); },
         {"Single target", "Small blast", "Large blast", "Huge blast"},
         0,
         {1, 2, 3, 4},
         1},
        {"How long?",
         [] { return defedit_chooseDuration("How long?", true); },
         {"Just a second", "Just a minute", "Normal", "Long time", "Quite a long time",
          "Almost forever"},
         2,
         {0.1, 0.5, 1, 2, 4, 30},
         1},
        {"How much?",
         [] { return defedit_chooseAmount("How much?", true); },
         {"Negligible amount", "Below average", "Average", "Above average", "Huge amount"},
         2,
         {0.1, 0.5, 1, 1.5, 2},
         1},
        {"How steady?",
         [] { return defedit_chooseDistribution("How steady?", DISTRIBUTION_BIMODAL, true); },
         {"Always Same", "Usually Similar", "Widely Spread", "Either BIG or small"},
         3,
         {0, 1, 2, 3},
         3},
    };
    for (const CHOOSERCASE &c : cases) {
        SCOPED_TRACE(c.prompt);
        for (int row = 0; row < int(c.rows.size()); row++) {
            script = QUESTION_SCRIPT();
            script.choose(row);
            // Both sides are narrowed to float because fractions such as 0.1 differ between float
            // and double.
            EXPECT_FLOAT_EQ(float(c.ask()), float(c.values[row])) << "row " << row;
            EXPECT_EQ(script.prompt(0), c.prompt);
            EXPECT_EQ(script.rows(0), c.rows);
            EXPECT_EQ(script.defaultRow(0), c.defaultRow);
        }
        script = QUESTION_SCRIPT();
        script.cancel();
        EXPECT_FLOAT_EQ(float(c.ask()), float(c.cancelled));
    }
}

TEST_F(DefeditChooseTest, ElementChooserListsEveryElementButNone)
{
    const std::vector<std::string> rows = {"physical", "poison", "acid", "light", "Edit Elements"};
    // The current element is selected first; none selects the first row.
    const struct
    {
        ELEMENT_NAMES current;
        int defaultRow;
    } defaults[] = {{ELEMENT_NONE, 0},
                    {ELEMENT_PHYSICAL, 0},
                    {ELEMENT_ACID, 2},
                    {ELEMENT_LIGHT, 3},
                    {ELEMENT_NAMES(40), 0}};
    // None has no row, so the start row is the element's number less one: acid, number 3, starts
    // on row 2. Number 40 has no row either and falls back to 0.
    for (const auto &d : defaults) {
        script = QUESTION_SCRIPT();
        script.choose(1);
        EXPECT_EQ(defedit_chooseElement(d.current, true), ELEMENT_POISON);
        EXPECT_EQ(script.prompt(0), "choose_element.");
        EXPECT_EQ(script.rows(0), rows);
        EXPECT_EQ(script.defaultRow(0), d.defaultRow) << "current " << d.current;
    }
    script = QUESTION_SCRIPT();
    script.cancel();
    // A cancel gives none; it does not keep the acid that was passed in.
    EXPECT_EQ(defedit_chooseElement(ELEMENT_ACID, true), ELEMENT_NONE);
}

TEST_F(DefeditChooseTest, ElementEditorAddsAndRenames)
{
    int added = GAMEDEF::getNumElement();
    // Edit Elements; Add New Element; rename it to blanks (kept); rename it with blanks and
    // a control character around the name; Done; choose the renamed element.
    script.choose(4)
        .choose(4)
        .choose(4)
        .type("   ")
        .choose(4)
        .type("  Fi\tre \x7f ")
        .choose(6)
        .choose(4);
    // This one call puts all eight questions: chooser, list, list, name, list, name, list,
    // chooser. A change in the number of questions would shift every answer after it.
    EXPECT_EQ(defedit_chooseElement(ELEMENT_NONE, true), ELEMENT_NAMES(added));
    ASSERT_EQ(script.asked(), 8);
    EXPECT_EQ(script.prompt(1), "edit_element.");
    EXPECT_EQ(script.rows(1), (std::vector<std::string>{"physical", "poison", "acid", "light",
                                                        "Add New Element", "Done"}));
    // Done comes last and is the start row, so it moves from 5 to 6 once an element has been
    // added.
    EXPECT_EQ(script.defaultRow(1), 5);
    EXPECT_EQ(script.rows(2)[4], "phlogiston");
    EXPECT_EQ(script.defaultRow(2), 6);
    EXPECT_EQ(script.questionType(3), QUESTION_TEXT);
    EXPECT_EQ(script.prompt(3), "What should be the new name for phlogiston?");
    // The old name appears again because the blank answer was dropped.
    EXPECT_EQ(script.prompt(5), "What should be the new name for phlogiston?");
    // The tab inside the name and the control character after it are removed, then the outer
    // blanks are trimmed.
    EXPECT_EQ(script.rows(7)[4], "Fire");
    EXPECT_STREQ(GAMEDEF::elementdef(added)->name, "Fire");
    EXPECT_EQ(GAMEDEF::getNumElement(), added + 1);
}

TEST_F(DefeditChooseTest, ElementEditorCancelEndsWithoutChanges)
{
    int count = GAMEDEF::getNumElement();
    script.cancel();
    editElements(true);
    EXPECT_EQ(GAMEDEF::getNumElement(), count);

    // A cancelled rename keeps the name; a cancel in the list ends the editor.
    script = QUESTION_SCRIPT();
    script.choose(0).cancel().cancel();
    editElements(true);
    // The three are the list, the name question and the list again, so a cancelled rename goes
    // back to the list.
    EXPECT_EQ(script.asked(), 3);
    EXPECT_STREQ(GAMEDEF::elementdef(ELEMENT_PHYSICAL)->name, "physical");
}

TEST_F(DefeditChooseTest, TypedTextIsTrimmedPrintableAscii)
{
    // One literal is split after \x1b because the c that follows would be read as another hex
    // digit. The last case shows that percent signs, angle brackets and $() are kept as typed.
    const struct
    {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"Gnoll", "Gnoll"},
        {"  Gnoll King \n", "Gnoll King"},
        {"   ", ""},
        {"", ""},
        {"\t\x01Or\x1b"
         "c\xe9",
         "Orc"},
        {"%S <die> $(MOBNAME)", "%S <die> $(MOBNAME)"},
    };
    for (const auto &c : cases) {
        BUF typed;
        typed.strcpy(c.typed);
        BUF kept = defedit_cleanTyped(typed);
        // Text that is cleaned away entirely must still leave an empty string, not a null buffer.
        ASSERT_NE(kept.buffer(), nullptr);
        EXPECT_STREQ(kept.buffer(), c.kept) << "typed \"" << c.typed << "\"";
    }
    // A BUF that was never filled gives an empty string as well.
    EXPECT_STREQ(defedit_cleanTyped(BUF()).buffer(), "");
}

} // namespace
