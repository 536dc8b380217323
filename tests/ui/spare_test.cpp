// The spare screens: duration text, the command chooser, the spell list and price questions.

#include "keys_fixture.h"

#include "console/chooser.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/inventory.h"
#include "ui/redraw.h"
#include "ui/spare.h"
#include "world/room.h"

#include <climits>

namespace {

// Copies the rows glbChooser holds at the moment of the call, in order. The chooser is global and
// keeps the rows of its last fill, so call this right after the code that fills it.
std::vector<std::string>
rows()
{
    std::vector<std::string> out;
    for (int i = 0; i < glbChooser->myChoices.entries(); i++)
        out.push_back(glbChooser->myChoices(i));
    return out;
}

TEST(SpareTimeTest, DurationTexts)
{
    const struct
    {
        // 61234 ms is one minute and 1234 ms, hence "1m1.234s": the milliseconds are padded to
        // three digits, the seconds after the minutes are not. Below 60000 the minutes are left
        // out.
        int ms;
        const char *text;
    } cases[] = {
        {61234, "1m1.234s"}, {5007, "5.007s"},    {42, "0.042s"},
        {0, "0.000s"},       {60000, "1m0.000s"}, {3599999, "59m59.999s"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(mstotime(c.ms).buffer(), c.text) << c.ms;
}

TEST(SparePriceTest, PricesArePositiveIntsOnly)
{
    // The int limit is tried from both sides: 2147483647 is taken and 2147483648 refused. Leading
    // blanks, a plus sign and text after the number are accepted, while zero, negative, empty and
    // null input are refused.
    const struct
    {
        const char *text;
        bool ok;
        int price;
    } cases[] = {
        {"25", true, 25},         {"  7 gold", true, 7},
        {"+3", true, 3},          {"2147483647", true, INT_MAX},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0},
        {"0", false, 0},          {"-5", false, 0},
        {"gold", false, 0},       {"", false, 0},
        {nullptr, false, 0},
    };
    for (const auto &c : cases) {
        // No accepted price is -1, so a success that leaves the variable unset fails the
        // comparison below.
        int price = -1;
        EXPECT_EQ(spare_parsePrice(c.text, price), c.ok) << (c.text ? c.text : "(null)");
        if (c.ok) {
            EXPECT_EQ(price, c.price);
        }
    }
}

class SpareScreenTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        myAvatar = publishRoom();
        avatar();
        // The last spell cast is global and decides which row buildZapList selects, so each test
        // starts from 0.
        glbLastSpell = 0;
    }

    MOB *myAvatar = nullptr;
};

TEST_F(SpareScreenTest, EmptyCommandListReturnsTheDefaultAtOnce)
{
    PTRLIST<COMMAND> commands;
    PTRLIST<int> keys;
    glbChooser->clear();
    // With no rows to choose from, the default must come back whole; dw is its last value, 4. No
    // key is queued, because none should be asked for.
    COMMAND chosen = runMenuSelection(commands, COMMAND{ACTION_SEARCH, 1, 2, 3, 4}, keys);
    EXPECT_EQ(chosen.action, ACTION_SEARCH);
    EXPECT_EQ(chosen.dw, 4);
    EXPECT_FALSE(glbChooserActive);
    EXPECT_EQ(myFeed.myFlushes, 0); // nothing was shown
}

TEST_F(SpareScreenTest, CommandChosenByEnterOrByItsKey)
{
    PTRLIST<COMMAND> commands;
    PTRLIST<int> keys;
    glbChooser->clear();
    for (int i = 0; i < 3; i++) {
        glbChooser->appendChoice("row");
        // Each command carries its row number in dx, so the dx of the result tells which row was
        // chosen: Down from row 0 gives 1, and "c", the key 'a' + 2, gives 2.
        commands.append(COMMAND{ACTION_BUMP, i, 0, 0, 0});
        keys.append('a' + i);
    }
    glbChooser->setChoice(0);
    pressKey(TCODK_DOWN);
    pressKey(TCODK_ENTER);
    EXPECT_EQ(runMenuSelection(commands, COMMAND{}, keys).dx, 1);
    type("c");
    EXPECT_EQ(runMenuSelection(commands, COMMAND{}, keys).dx, 2);
    pressKey(TCODK_ESCAPE);
    EXPECT_EQ(runMenuSelection(commands, COMMAND{}, keys).action, ACTION_NONE);
    EXPECT_FALSE(glbChooserActive);
}

TEST_F(SpareScreenTest, ZapListShowsTheSpellsWithoutBooks)
{
    glbLastSpell = SPELL_DISARMLEVEL;
    PTRLIST<SPELL_NAMES> spells;
    buildZapList(myAvatar, spells);
    std::vector<std::string> expected;
    // The expected rows are worked out from the spell definitions in index order, so the test
    // still holds when built-in spells are added.
    for (int s = 1; s < GAMEDEF::getNumSpell(); s++) {
        if (!GAMEDEF::spelldef(s)->item)
            expected.push_back(std::string("Cast ") + GAMEDEF::spelldef(s)->name.get());
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(rows(), expected);
    ASSERT_EQ(spells.entries(), int(expected.size()));
    EXPECT_EQ(spells(0), SPELL_DISARMLEVEL);
    EXPECT_EQ(glbChooser->getChoice(), 0);
    EXPECT_TRUE(glbChooserActive);

    // A spell whose book the creature carries is listed too, and the last one is selected.
    int spell = GAMEDEF::createNewSpellDef();
    GAMEDEF::spelldef(spell)->name = "Glow";
    // The avatar has no gold yet, so the new spell must not add a row. Once gold is in the pack,
    // "Cast Glow" comes last, and its index equals the old number of rows.
    GAMEDEF::spelldef(spell)->item = ITEM_GOLD;
    buildZapList(myAvatar, spells);
    EXPECT_EQ(rows().size(), expected.size());
    myAvatar->addItem(ITEM::create(ITEM_GOLD, 1));
    glbLastSpell = spell;
    buildZapList(myAvatar, spells);
    EXPECT_EQ(rows().back(), "Cast Glow");
    EXPECT_EQ(glbChooser->getChoice(), int(expected.size()));
    // The definitions are global; without the reset the added spell would stay for later tests.
    GAMEDEF::reset(true);
}

TEST_F(SpareScreenTest, ZapListWithoutCreatureOrSpells)
{
    PTRLIST<SPELL_NAMES> spells;
    buildZapList(nullptr, spells);
    EXPECT_EQ(rows(), std::vector<std::string>{"The dead can cast nothing."});
    // The message row has its own SPELL_NONE entry, so the spell list stays parallel to the rows
    // and choosing the message casts nothing.
    ASSERT_EQ(spells.entries(), 1);
    EXPECT_EQ(spells(0), SPELL_NONE);

    // Tying each spell to an item the avatar does not carry empties the list.
    for (int s = 1; s < GAMEDEF::getNumSpell(); s++)
        GAMEDEF::spelldef(s)->item = ITEM_GOLD;
    buildZapList(myAvatar, spells);
    EXPECT_EQ(rows(), std::vector<std::string>{"You know no magic spells."});
    EXPECT_EQ(spells(0), SPELL_NONE);
    GAMEDEF::reset(true);
}

TEST_F(SpareScreenTest, PurchasePriceIsAskedAndRangeChecked)
{
    MOB *keeper = fix_mob(myLevel->myRooms(0), 1, 1, MOB_NAMES(2));
    ITEM *item = ITEM::create(ITEM_GOLD, 1);
    keeper->addItem(item);
    // The third and fourth values name the seller and the item. The last one, dw, starts at 0 and
    // receives the price typed.
    COMMAND buy{ACTION_BUMP, 0, keeper->getUID(), item->getUID(), 0};

    type("25");
    pressKey(TCODK_ENTER);
    queryPurchasePrice(buy);
    EXPECT_EQ(buy.action, ACTION_BUMP);
    EXPECT_EQ(buy.dw, 25);

    // 99999999999 is above INT_MAX, so the purchase is cancelled by setting the action to
    // ACTION_NONE.
    type("99999999999");
    pressKey(TCODK_ENTER);
    queryPurchasePrice(buy);
    EXPECT_EQ(buy.action, ACTION_NONE);

    // No such item: cancelled without a question.
    COMMAND missing{ACTION_BUMP, 0, keeper->getUID(), item->getUID() + 1000, 0};
    // A question would have to be drawn, so an unchanged flush count shows that none was asked.
    int flushes = myFeed.myFlushes;
    queryPurchasePrice(missing);
    EXPECT_EQ(missing.action, ACTION_NONE);
    EXPECT_EQ(myFeed.myFlushes, flushes);
}

TEST_F(SpareScreenTest, ShopPostsNothing)
{
    MOB *keeper = fix_mob(myLevel->myRooms(0), 1, 1, MOB_NAMES(2));
    for (int id : {keeper->getUID(), -1, 0})
        runShop(id);
    EXPECT_TRUE(commands().empty());
}

} // namespace
