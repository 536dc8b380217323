// Every screen that redraws while open, run under the new-snapshot seam: each key it reads
// comes after a newer snapshot was published and the one before released, so a screen that
// held a pointer into an older snapshot reads freed memory.

#include "snapshot_seam.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "defs/worldname.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "support/tmptree.h"
#include "ui/defedit_ask.h"
#include "ui/editor.h"
#include "ui/examine.h"
#include "ui/inventory.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/redraw.h"
#include "ui/spare.h"
#include "world/map.h"

#include <memory>

namespace {

// The pack of the inventory cases: gold on row 0, a potion on row 1.
constexpr int POTION_ROW = 1;

// The order of the two calls puts the potion on POTION_ROW. The item returned belongs to the
// current snapshot, so it may be used only until the first key is read.
ITEM *
packPotion(SEAMTEST &t)
{
    t.give(ITEM_GOLD);
    return t.give(SEAMTEST::newKind(ITEMCLASS_POTION));
}

// The one command posted.
COMMAND
onlyCommand(SEAMTEST &t)
{
    std::vector<COMMAND> got = t.commands();
    EXPECT_EQ(got.size(), 1u);
    // With nothing posted, an empty command lets the caller's checks fail instead of reading past
    // the vector's end.
    return got.empty() ? COMMAND{} : got[0];
}

// Where the pack row is expected depends on the action: a drop or quaff has it in dx, while a
// throw has the direction in dx and dy and the row in dz. A cast has its spell in dz.
void
expectCommand(SEAMTEST &t, int action, int dx, int dy = 0, int dz = 0)
{
    COMMAND got = onlyCommand(t);
    EXPECT_EQ(got.action, action);
    EXPECT_EQ(got.dx, dx);
    EXPECT_EQ(got.dy, dy);
    EXPECT_EQ(got.dz, dz);
}

// A monster of kind 2 two squares west and one north of the avatar, on the published level.
MOB *
neighbour(SEAMTEST &t)
{
    // The avatar stands at (3, 2), so this square is reached by 'h' to (2, 2) and then 'y' to (1,
    // 1), as ExamineCreature does.
    return fix_mob(t.hero()->getMap()->myRooms(0), 1, 1, MOB_NAMES(2));
}

// The price the question stores for the shopkeeper's or the avatar's item.
int
askedPrice(SEAMTEST &t, MOB *keeper, ITEM *item, void (*query)(COMMAND &))
{
    // The redraw makes glbMap the level that holds both. The command names them by UID, which
    // stays good in later snapshots when the pointers do not.
    t.hero();
    COMMAND command{ACTION_BUMP, 0, keeper->getUID(), item->getUID(), 0};
    query(command);
    return command.dw;
}

// Three choices let two steps down reach the last one, index 2.
ENGINE::Question
listQuestion()
{
    ENGINE::Question q;
    q.type = QUESTION_LIST;
    q.text.reference("Which?");
    for (const char *text : {"first", "second", "third"}) {
        BUF row;
        row.reference(text);
        q.choices.append(row);
    }
    return q;
}

// The name of a case of a table, for the test's name.
template <typename CASE>
std::string
caseName(const ::testing::TestParamInfo<CASE> &info)
{
    return info.param.name;
}

// The keys are queued before run is called, so run only opens the screen and checks the outcome.
// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct SEAMCASE
{
    const char *name;
    const char *keys;
    void (*run)(SEAMTEST &t);
};

// A script must hold exactly the keys its screen reads: one left over makes the final count differ
// from the number queued, and one too few leaves the screen waiting.
const SEAMCASE theCases[] = {
    {"InventoryLetter", "<down>d",
     [](SEAMTEST &t) {
         packPotion(t);
         inventoryMenu();
         expectCommand(t, ACTION_DROP, POTION_ROW);
     }},
    {"InventoryActionMenu", "<down><enter><down><down><enter>",
     [](SEAMTEST &t) {
         packPotion(t);
         inventoryMenu();
         expectCommand(t, ACTION_QUAFF, POTION_ROW);
     }},
    {"InventoryExamine", "<down><enter>x<esc><esc>",
     [](SEAMTEST &t) {
         packPotion(t);
         inventoryMenu();
         // Looking at an item is no action, so nothing is posted, and the two escapes must leave
         // no chooser open.
         EXPECT_TRUE(t.commands().empty());
         EXPECT_TRUE(t.shown("Done"));
         EXPECT_FALSE(glbChooserActive);
     }},
    {"InventoryThrow", "<down>tl",
     [](SEAMTEST &t) {
         packPotion(t);
         inventoryMenu();
         expectCommand(t, ACTION_THROW, 1, 0, POTION_ROW);
     }},
    {"ActionMenuExamine", "<down>x<esc>",
     [](SEAMTEST &t) {
         ITEM *potion = packPotion(t);
         // The result tells whether a command was posted: false after a mere look, true after the
         // throw in the next action menu case.
         EXPECT_FALSE(useItem(t.hero(), potion));
         EXPECT_TRUE(t.shown("Done"));
         EXPECT_TRUE(t.commands().empty());
     }},
    {"ActionMenuThrow", "<down>tl",
     [](SEAMTEST &t) {
         ITEM *potion = packPotion(t);
         EXPECT_TRUE(useItem(t.hero(), potion));
         expectCommand(t, ACTION_THROW, 1, 0, POTION_ROW);
     }},
    {"Throw", "l",
     [](SEAMTEST &t) {
         packPotion(t);
         t.hero();
         EXPECT_TRUE(doThrow(POTION_ROW));
         expectCommand(t, ACTION_THROW, 1, 0, POTION_ROW);
     }},
    {"Cast", "l",
     [](SEAMTEST &t) {
         // The spell must need a direction, or the 'l' of the script would never be read. TearDown
         // restores the definition.
         GAMEDEF::spelldef(SPELL_DISARMLEVEL)->needsdir = true;
         t.hero();
         EXPECT_TRUE(doCast());
         expectCommand(t, ACTION_CAST, 1, 0, SPELL_DISARMLEVEL);
     }},
    {"ExamineCursor", "llk5",
     [](SEAMTEST &t) {
         neighbour(t);
         t.hero();
         doExamine();
         EXPECT_EQ(glbInvertX, -1);
         EXPECT_TRUE(t.commands().empty());
     }},
    {"ExamineCreature", "hyx<esc>",
     [](SEAMTEST &t) {
         neighbour(t);
         t.hero();
         doExamine();
         EXPECT_TRUE(t.shown("Done"));
     }},
    {"ExamineItem", "l<enter><esc>",
     [](SEAMTEST &t) {
         // The gold lies at (4, 2), one square east of the avatar, so a single 'l' puts the cursor
         // on it.
         fix_item(t.hero()->getMap()->myRooms(0), 4, 2, ITEM_GOLD);
         t.hero();
         doExamine();
         EXPECT_TRUE(t.shown("Done"));
     }},
    {"TextPopup", "x",
     [](SEAMTEST &t) {
         t.hero();
         // The popup returns the key that closed it.
         EXPECT_EQ(popupText("Hello", 0), 'x');
         EXPECT_TRUE(t.shown("Hello"));
     }},
    {"QuestionPopup", "Bob<enter>",
     [](SEAMTEST &t) {
         t.hero();
         EXPECT_STREQ(popupQuestion("Name it?").buffer(), "Bob");
     }},
    {"OptionsMenu", "<home><enter>x<esc>",
     [](SEAMTEST &t) {
         t.hero();
         EXPECT_FALSE(optionsMenu());
         EXPECT_FALSE(glbPopUpActive);
     }},
    {"DefinitionList", "<down><down><enter>",
     [](SEAMTEST &t) {
         t.hero();
         ENGINE::Response r = defedit_askQuestion(listQuestion());
         // A list answer has type 2 and a choice counted from 0; a text answer, in the next case,
         // has type 1 and the typed text.
         EXPECT_EQ(r.type, 2);
         EXPECT_EQ(r.choice, 2);
     }},
    {"DefinitionText", "club<enter>",
     [](SEAMTEST &t) {
         t.hero();
         ENGINE::Question q;
         q.type = QUESTION_TEXT;
         q.text.reference("What?");
         ENGINE::Response r = defedit_askQuestion(q);
         EXPECT_EQ(r.type, 1);
         EXPECT_STREQ(r.text.buffer(), "club");
     }},
    {"AttackEditor", "<home><enter>club<enter><end><enter>",
     [](SEAMTEST &t) {
         t.hero();
         // This creature belongs to the test and to no snapshot, so renewals cannot free it. The
         // edit is looked for in the shared definition.
         std::unique_ptr<MOB> mob(MOB::create(MOB_NAMES(2)));
         ATTACK_NAMES attack = ATTACK_NAMES(mob->defn()->melee_attack);
         editAttack(BUF(), mob.get(), nullptr, attack);
         EXPECT_STREQ(GAMEDEF::attackdef(attack)->noun, "club");
     }},
    {"SpellEditor", "<up><enter><end><enter>",
     [](SEAMTEST &t) {
         t.hero();
         // The old value is kept first, so the check holds whichever way the flag was set.
         bool directed = GAMEDEF::spelldef(SPELL_DISARMLEVEL)->needsdir;
         editSpell(BUF(), SPELL_DISARMLEVEL);
         EXPECT_NE(GAMEDEF::spelldef(SPELL_DISARMLEVEL)->needsdir, directed);
     }},
    {"RangeEditor", "<home><down><enter><home><down><enter><end><enter>",
     [](SEAMTEST &t) {
         t.hero();
         std::unique_ptr<MOB> mob(MOB::create(MOB_NAMES(2)));
         editRangeAttack(mob.get());
         EXPECT_EQ(mob->defn()->range_range, 3);
     }},
    {"LookEditor", "<home><enter>Zap<enter><esc>",
     [](SEAMTEST &t) {
         t.hero();
         BUF name;
         name.reference("Bolt");
         u8 symbol = '*';
         editLook("spell", name, symbol, ATTR_NAMES(GAMEDEF::createNewAttrDef()));
         // The editor writes through the variable passed in, and the typed text replaces "Bolt"
         // rather than extending it.
         EXPECT_STREQ(name.buffer(), "Zap");
     }},
    {"WorldChooser", "<down><esc>",
     [](SEAMTEST &t) {
         TMPTREE tree;
         tree.mkdir("save");
         char *name = glbWorldName;
         t.hero();
         EXPECT_FALSE(selectWorld());
         EXPECT_STREQ(glbWorldName, name);
     }},
    {"PurchasePrice", "12<enter>",
     [](SEAMTEST &t) {
         MOB *keeper = neighbour(t);
         ITEM *ware = ITEM::create(ITEM_GOLD, 1);
         keeper->addItem(ware);
         EXPECT_EQ(askedPrice(t, keeper, ware, queryPurchasePrice), 12);
     }},
    {"OfferPrice", "7<enter>",
     [](SEAMTEST &t) {
         MOB *keeper = neighbour(t);
         // The potion goes into the avatar's pack on the same level as the keeper, since no key
         // has been read between the two calls.
         EXPECT_EQ(askedPrice(t, keeper, packPotion(t), queryOfferPrice), 7);
     }},
    {"SpellList", "<down><up><enter>",
     [](SEAMTEST &t) {
         PTRLIST<SPELL_NAMES> spells;
         buildZapList(t.hero(), spells);
         // Stops the case here when the list is empty, as spells(0) below needs an entry.
         ASSERT_GT(spells.entries(), 0);
         EXPECT_EQ(runMenuSelection(spells, SPELL_NAMES(-1), PTRLIST<int>()), spells(0));
     }},
    {"CastAnySpell", "h",
     [](SEAMTEST &t) {
         GAMEDEF::spelldef(SPELL_DISARMLEVEL)->needsdir = true;
         castSpell(t.hero(), SPELL_DISARMLEVEL);
         expectCommand(t, ACTION_CAST, -1, 0, SPELL_DISARMLEVEL);
     }},
    {"MonsterKindEditor", "<up><up><up><up><up><up><up><up><enter><enter><esc>",
     [](SEAMTEST &t) {
         // The creature of the snapshot shown, as the examine screen would hand it over.
         MOB *shown = neighbour(t);
         t.hero();
         // Starting from false makes true the only passing result. The check goes through mobdef
         // because the creature's snapshot may be freed by the time editMob returns.
         shown->defn()->set_hp = false;
         editMob(shown);
         EXPECT_TRUE(GAMEDEF::mobdef(2)->set_hp);
     }},
};

template <typename CASE>
class SEAMTABLE : public SEAMTEST, public ::testing::WithParamInterface<CASE>
{
};

using SnapshotSeamTest = SEAMTABLE<SEAMCASE>;

TEST_P(SnapshotSeamTest, ScreenReadsOnlyLiveSnapshots)
{
    // All keys are queued before the screen opens, because the screen reads its keys inside run
    // and returns only when it closes.
    script(GetParam().keys);
    GetParam().run(*this);
    EXPECT_FALSE(glbChooserActive);
    EXPECT_FALSE(glbPopUpActive);
    // Every key was read, each after a new snapshot.
    EXPECT_EQ(myRenewals, myQueued);
}

// The case names give tests such as Screens/SnapshotSeamTest.ScreenReadsOnlyLiveSnapshots/Cast, so
// a single screen can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Screens, SnapshotSeamTest, ::testing::ValuesIn(theCases),
                         caseName<SEAMCASE>);

// The pack changes under the open inventory: from the first newer snapshot on, the gold
// (row 0) or the potion (row 1) is gone. The command names the potion's row in the newest
// snapshot, or nothing is posted when the potion is gone.
struct PACKCASE
{
    // With the gold gone the potion moves from row 1 to row 0, so the drop and quaff cases expect
    // dx 0. A throw expects dx 1, the direction of 'l', and the row 0 in dz.
    const char *name;
    const char *keys;
    bool potionGone;
    int action; // ACTION_NONE: refused
    int dx;
    int dz;
};

const PACKCASE thePackCases[] = {
    {"DropMoved", "<down>d", false, ACTION_DROP, 0, 0},
    {"QuaffMoved", "<down><enter><down><down><enter>", false, ACTION_QUAFF, 0, 0},
    {"ThrowMoved", "<down>tl", false, ACTION_THROW, 1, 0},
    {"DropGone", "<down>d", true, ACTION_NONE, 0, 0},
    {"QuaffGone", "<down><enter><down><down><enter>", true, ACTION_NONE, 0, 0},
    {"ThrowGone", "<down>tl", true, ACTION_NONE, 0, 0},
};

using SnapshotSeamPackTest = SEAMTABLE<PACKCASE>;

TEST_P(SnapshotSeamPackTest, CommandsNameTheItemInTheNewestSnapshot)
{
    const PACKCASE &c = GetParam();
    ITEM *gold = give(ITEM_GOLD);
    ITEM *potion = give(newKind(ITEMCLASS_POTION));
    // The UID is taken now and captured by value, since each snapshot holds its own copy of the
    // item and these pointers die with the first one.
    int gone = c.potionGone ? potion->getUID() : gold->getUID();
    myChange = [gone](MAP *map) {
        MOB *avatar = map->myAvatar;
        ITEM *item = avatar->getItemFromId(gone);
        // Snapshots are copied from the newest one, so the item is found only in the first
        // renewal; later ones already lack it.
        if (item) {
            // Removing the item only detaches it from the pack, so the lambda has to delete it.
            avatar->removeItem(item, true);
            delete item;
        }
    };
    script(c.keys);
    inventoryMenu();
    EXPECT_EQ(myRenewals, myQueued);
    EXPECT_FALSE(glbChooserActive);
    // A refused command leaves only a message in the log, so there is no command to compare below.
    if (c.action == ACTION_NONE) {
        EXPECT_TRUE(commands().empty());
        EXPECT_NE(log().find("You no longer carry that."), std::string::npos) << log();
        return;
    }
    COMMAND got = onlyCommand(*this);
    EXPECT_EQ(got.action, c.action);
    EXPECT_EQ(got.dx, c.dx);
    EXPECT_EQ(got.dz, c.dz);
}

INSTANTIATE_TEST_SUITE_P(Pack, SnapshotSeamPackTest, ::testing::ValuesIn(thePackCases),
                         caseName<PACKCASE>);

} // namespace
