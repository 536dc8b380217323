// The message formatter: markup, capitals, sentence ends, the turn prompt and hostile names.

#include "sim_fixture.h"

#include "console/panel.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/fixture.h"
#include "world/map.h"

#include <memory>
#include <string>

namespace {

// Holds one actor for each way a name is built: the rat shows its kind's name with an article, the
// orc its own name without one, the arrows a count of 3, and the resistance an element. None of
// them stands in a level.
class MsgTest : public SIMTEST
{
protected:
    void SetUp() override
    {
        SIMTEST::SetUp();
        GAMEDEF::mobdef(MOB_ONE)->name = "rat";
        rat.reset(MOB::create(MOB_ONE));
        orc.reset(MOB::create(MOB_TWO));
        orc->myName.strcpy("Grishnak");
        arrows.reset(ITEM::create(ITEM_GOLD, 0));
        // The item already exists when its kind is renamed, and the tables still expect "3
        // arrows", so the name is read from the kind while formatting.
        GAMEDEF::itemdef(ITEM_GOLD)->name = "arrow";
        arrows->setStackCount(3);
        resist.reset(ITEM::create(ITEM_RESIST, 0));
        resist->setElement(ELEMENT_ACID);
    }

    std::unique_ptr<MOB> rat, orc;
    std::unique_ptr<ITEM> arrows, resist;
};

std::string
expand(const char *fmt, MOB *subject, ITEM *subjectItem, const char *subjectText, const char *verb,
       MOB *object, ITEM *objectItem, const char *objectText)
{
    // The text is copied into a std::string because the buffer belongs to a local that ends with
    // this function.
    BUF text =
        msg_expand(fmt, subject, subjectItem, subjectText, verb, object, objectItem, objectText);
    return text.buffer();
}

// Verbs agree with the subject, the first letter of a sentence is raised even after digits or a
// quote, and a template ending in a finished sentence gains two blanks. In "50%% off%x%<be>" the
// doubled sign prints one, the unknown %x prints nothing, and %< prints a plain "<", so "be>" is
// no longer a verb. A missing object becomes "no tea" and a missing element "nothing".
TEST_F(MsgTest, MarkupAcrossSubjects)
{
    MOB *r = rat.get(), *o = orc.get();
    ITEM *a = arrows.get(), *res = resist.get();
    struct CASE
    {
        const char *fmt;
        MOB *subject;
        ITEM *subjectItem;
        const char *subjectText;
        // Used only by %v, which conjugates it as if it stood in angle brackets.
        const char *verb;
        MOB *object;
        ITEM *objectItem;
        const char *objectText;
        const char *expect;
    } cases[] = {
        {"%S <be> poisoned!", r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         "A rat is poisoned!  "},
        {"%S <miss> %O.", r, nullptr, nullptr, nullptr, o, nullptr, nullptr,
         "A rat misses Grishnak.  "},
        {"%S <hit> %O.", r, nullptr, nullptr, nullptr, r, nullptr, nullptr, "A rat hits itself.  "},
        {"%S <pick> up %O.", o, nullptr, nullptr, nullptr, nullptr, a, nullptr,
         "Grishnak picks up 3 arrows.  "},
        {"%S <look at> %o.", r, nullptr, nullptr, nullptr, nullptr, nullptr, "the moon",
         "A rat looks at the moon.  "},
        {"%r backpack is out of room!", r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         "Its backpack is out of room!  "},
        // An item stack is singular.
        {"%S <hit> %O.", nullptr, a, nullptr, nullptr, r, nullptr, nullptr,
         "3 Arrows hits a rat.  "},
        {"%S <be> here.", nullptr, nullptr, "goblins", nullptr, nullptr, nullptr, nullptr,
         "Goblins are here.  "},
        {"%r turn.", nullptr, nullptr, "goblins", nullptr, nullptr, nullptr, nullptr,
         "Their turn.  "},
        {"%S <see> %O.", r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         "A rat sees a no tea.  "},
        {"%S %v %O.", r, nullptr, nullptr, "bite", o, nullptr, nullptr, "A rat bites Grishnak.  "},
        {"%S <resist> %E!", r, nullptr, nullptr, nullptr, nullptr, res, nullptr,
         "A rat resists acid!  "},
        {"%S <feel> %E.", r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         "A rat feels nothing.  "},
        {"%S <yell>: \"%o\"", r, nullptr, nullptr, nullptr, nullptr, nullptr, "help me",
         "A rat yells: \"Help me\"  "},
        {"%S <see> ", r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "A rat sees "},
        {"%S <be> hit. %S <die>.", r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         "A rat is hit. A rat dies.  "},
        {"50%% off%x%<be>", nullptr, nullptr, "a", nullptr, nullptr, nullptr, nullptr,
         "50% Off<be>"},
        {"", r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const CASE &c : cases) {
        EXPECT_EQ(expand(c.fmt, c.subject, c.subjectItem, c.subjectText, c.verb, c.object,
                         c.objectItem, c.objectText),
                  c.expect)
            << c.fmt;
    }
}

// The second person needs the real avatar of a level, so this test builds one. With the avatar on
// both sides the object turns into "yourself", as the rat's became "itself".
TEST_F(MsgTest, MarkupWithTheAvatar)
{
    MAP *map = fix_emptyLevel();
    fix_room(map, {"####", "#@.#", "####"});
    MOB *you = map->myAvatar;
    struct CASE
    {
        const char *fmt;
        MOB *subject;
        MOB *object;
        const char *expect;
    } cases[] = {
        {"%S <miss> %O.", rat.get(), you, "A rat misses you.  "},
        {"%S <miss> %O.", you, rat.get(), "You miss a rat.  "},
        {"%S <hit> %O!", you, you, "You hit yourself!  "},
        {"%r backpack is full.", you, nullptr, "Your backpack is full.  "},
        {"%S <be> poisoned!", you, nullptr, "You are poisoned!  "},
        {"%S <have> it.", you, nullptr, "You have it.  "},
        {"%S <have> it.", rat.get(), nullptr, "A rat has it.  "},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(expand(c.fmt, c.subject, nullptr, nullptr, nullptr, c.object, nullptr, nullptr),
                  c.expect)
            << c.fmt;
    // The rat is in no level and belongs to the fixture, so deleting the map does not touch it.
    delete map;
}

// Markup that is cut short prints as it stands: a "<" without its ">" and a "%" at the very end
// both stay. A %v without a verb leaves nothing, so the blank before it ends the line.
TEST_F(MsgTest, TemplatesFromTheWorldFileNeverStopTheProgram)
{
    struct CASE
    {
        const char *fmt;
        const char *expect;
    } cases[] = {
        {"%S <be> %v", "A rat is "},     {"%S <be", "A rat <be"},
        {"%S gets 5%", "A rat gets 5%"}, {"%", "%"},
        {"%S <be> <", "A rat is <"},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(expand(c.fmt, rat.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  c.expect)
            << c.fmt;
}

// Names passed as arguments are inserted without being read as markup. A name pasted into the
// template itself would be read, unless msg_escape prepares it first; both ways must give the same
// sentence.
TEST_F(MsgTest, HostileNamesShowLiterally)
{
    const char *names[] = {"50% off", "%v", "%S", "<be>", "a<b", "x%", "$(MOBNAME)"};
    for (const char *name : names) {
        // The formatter adds the two blanks after the full stop, so they appear here but not in
        // the pasted template.
        std::string expect = std::string("You see ") + name + ".  ";
        EXPECT_EQ(
            expand("You see %o.", rat.get(), nullptr, nullptr, nullptr, nullptr, nullptr, name),
            expect);
        std::string pasted = std::string("You see ") + msg_escape(name).buffer() + ".";
        EXPECT_EQ(
            expand(pasted.c_str(), rat.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            expect);

        // A creature the player named, as subject and as object.
        orc->myName.strcpy(name);
        std::string asObject = expand("%S <see> %o.", rat.get(), nullptr, nullptr, nullptr,
                                      orc.get(), nullptr, nullptr);
        EXPECT_EQ(asObject, std::string("A rat sees ") + name + ".  ");
        std::string asSubject =
            expand("%S <wave>.", orc.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Only the ending is compared, because a name at the start of a sentence may have a letter
        // raised, "a<b" becoming "A<b".
        EXPECT_NE(asSubject.find("waves.  "), std::string::npos) << name;

        // Pasted raw into a template, the name still ends no program.
        std::string raw = std::string("You see ") + name + ".";
        // The result is ignored on purpose: unescaped markup may change the text, and the check is
        // just that the call returns.
        expand(raw.c_str(), rat.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

// Adds a real panel to the actors, since the functions tested here write to the registered panel
// instead of returning text.
class MsgLogTest : public MsgTest
{
protected:
    void SetUp() override
    {
        MsgTest::SetUp();
        panel = std::make_unique<PANEL>(60, 5, false);
        msg_registerpanel(panel.get());
    }

    std::string row(int i) const { return panel->myLines[i]; }

    std::unique_ptr<PANEL> panel;
};

TEST_F(MsgLogTest, MessagesOfOneTurnRunOnAfterThePrompt)
{
    EXPECT_FALSE(panel->myMore);
    msg_newturn();
    // A second new turn with nothing said in between must not add another prompt, so the cursor
    // stays on row 0.
    msg_newturn();
    EXPECT_EQ(row(0), "> ");
    EXPECT_EQ(panel->myCursorLine, 0);
    msg_format("%S <be> poisoned!", rat.get());
    // Formatting does not end the line. The two blanks after the first sentence are what separates
    // it from the second.
    msg_format("%S <die>.", rat.get());
    EXPECT_EQ(row(0), "> A rat is poisoned!  A rat dies.  ");
    // Now the row holds text, so the prompt moves to the next one.
    msg_newturn();
    EXPECT_EQ(row(1), "> ");
    EXPECT_EQ(panel->myCursorLine, 1);
}

TEST_F(MsgLogTest, ReportAddsTwoBlanksAfterASentence)
{
    msg_report("You see a gold coin.");
    // Without a closing mark no blanks are added, so the row ends right after "Done".
    msg_report("Done");
    EXPECT_EQ(row(0), "You see a gold coin.  Done");
}

} // namespace
