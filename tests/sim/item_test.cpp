// Items: names, stacking, timers and the random loot of new levels.

#include "sim_fixture.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"

#include <memory>

namespace {

// Checks items directly, without an engine: what create takes from a definition, how names are put
// together, when stacks merge, how timers run out and what random loot yields. The tests set up
// kinds in the shared GAMEDEF tables, often new ones, then create items from them and read the
// results. Random loot can itself add kinds to these tables, so the loot tests note the table
// sizes first and compare against them.
typedef SIMTEST ItemTest;

// Builds an item and then overrides what the kind gave it. The timer's default is -2 and not -1,
// because -1 is a real value, an item without a timer; -2 leaves the kind's own timer in place.
std::unique_ptr<ITEM>
makeItem(ITEM_NAMES kind, int count = 1, int timer = -2)
{
    std::unique_ptr<ITEM> item(ITEM::create(kind, 0));
    item->setStackCount(count);
    if (timer != -2)
        item->setTimer(timer);
    return item;
}

// Adds a kind and returns its index as an int, so callers cast it to ITEM_NAMES where they create
// items from it.
int
newKind(ITEMCLASS_NAMES itemclass, const char *name)
{
    int kind = GAMEDEF::createNewItemDef();
    GAMEDEF::itemdef(kind)->itemclass = itemclass;
    GAMEDEF::itemdef(kind)->name = name;
    return kind;
}

TEST_F(ItemTest, CreateTakesTheDefinitionsStartValues)
{
    int kind = GAMEDEF::createNewItemDef();
    ITEM_DEF *def = GAMEDEF::itemdef(kind);
    def->startstack = 5;
    def->timer = 12;
    def->startsbroken = true;
    // Read before create, since the new item takes the counter's present value as its id.
    int before = glbUniqueId.load();
    std::unique_ptr<ITEM> item(ITEM::create(ITEM_NAMES(kind), 3));
    EXPECT_EQ(item->getStackCount(), 5);
    EXPECT_EQ(item->getTimer(), 12);
    EXPECT_TRUE(item->isBroken());
    EXPECT_EQ(item->getUID(), before);
    EXPECT_EQ(item->myReserved, -1);
    EXPECT_FALSE(item->getPos().valid());

    // The two ways to duplicate differ in identity: copy keeps the id, as for the same item, while
    // createCopy gives a new id to a separate item. The stack count of 5 comes along.
    std::unique_ptr<ITEM> same(item->copy());
    std::unique_ptr<ITEM> split(item->createCopy());
    EXPECT_EQ(same->getUID(), item->getUID());
    EXPECT_NE(split->getUID(), item->getUID());
    EXPECT_EQ(split->getStackCount(), 5);
}

TEST_F(ItemTest, NamesAsATable)
{
    // Each row sets the state of an item and gives its name with and without an article. A count
    // other than 1 takes the plural and goes first, 0 reading "no". "broken" comes before the
    // noun, and a timer of 0 or more is shown in brackets, except for the resistance, which names
    // its element instead. Counted, timed and proper names take no article.
    struct CASE
    {
        ITEM_NAMES kind;
        MOB_NAMES corpse;
        ELEMENT_NAMES element;
        int timer;
        bool broken;
        int count;
        const char *name;
        const char *article;
    } cases[] = {
        {ITEM_CORPSE, MOB_ONE, ELEMENT_NONE, -1, false, 1, "one corpse", "a one corpse"},
        {ITEM_CORPSE, MOB_AVATAR, ELEMENT_NONE, -1, false, 1, "You body", "You body"},
        {ITEM_CORPSE, MOB_TWO, ELEMENT_NONE, -1, false, 2, "2 two corpses", "2 two corpses"},
        {ITEM_RESIST, MOB_NONE, ELEMENT_POISON, 10, false, 1, "Resist poison", "Resist poison"},
        {ITEM_POISONED, MOB_NONE, ELEMENT_NONE, 7, false, 1, "Poisoned (7)", "Poisoned (7)"},
        {ITEM_POISONED, MOB_NONE, ELEMENT_NONE, 0, false, 1, "Poisoned (0)", "Poisoned (0)"},
        {ITEM_GOLD, MOB_NONE, ELEMENT_NONE, -1, true, 3, "3 broken gold coins",
         "3 broken gold coins"},
        {ITEM_GOLD, MOB_NONE, ELEMENT_NONE, -1, false, 1, "gold coin", "a gold coin"},
        {ITEM_GOLD, MOB_NONE, ELEMENT_NONE, -1, false, 0, "no gold coins", "no gold coins"},
        {ITEM_GOLD, MOB_NONE, ELEMENT_NONE, -1, false, 3, "3 gold coins", "3 gold coins"},
        {ITEM_MACGUFFIN, MOB_NONE, ELEMENT_NONE, -1, false, 1, "MacGuffin", "MacGuffin"},
        {ITEM_SLOW, MOB_NONE, ELEMENT_NONE, 4, true, 1, "broken Slow (4)", "broken Slow (4)"},
    };
    for (const CASE &c : cases) {
        // A timer of -1 in the table is really set, since only -2 is skipped.
        std::unique_ptr<ITEM> item = makeItem(c.kind, c.count, c.timer);
        item->setCorpseMob(c.corpse);
        item->setElement(c.element);
        item->setBroken(c.broken);
        EXPECT_STREQ(item->getName().buffer(), c.name);
        EXPECT_STREQ(item->getArticleName().buffer(), c.article);
    }
}

TEST_F(ItemTest, IdentifiedPotionsAndRingsTakeTheirBaseTypeName)
{
    // Both kinds are new and have invented names, which are shown until the kind is identified.
    std::unique_ptr<ITEM> potion = makeItem(ITEM_NAMES(newKind(ITEMCLASS_POTION, "fizzy")));
    std::unique_ptr<ITEM> ring = makeItem(ITEM_NAMES(newKind(ITEMCLASS_RING, "band")));
    EXPECT_STREQ(potion->getName().buffer(), "fizzy");
    EXPECT_FALSE(potion->isMagicClassKnown());
    potion->markMagicClassKnown();
    ring->markMagicClassKnown();
    // Once known, the name comes from the magic class, here class 0, and no longer from the
    // definition.
    EXPECT_STREQ(potion->getName().buffer(), "water");
    EXPECT_STREQ(ring->getName().buffer(), "plain ring");
    EXPECT_EQ(potion->getMagicClass(), 0);
    // Kinds below the identified one were added unknown.
    EXPECT_FALSE(ITEM::isKindKnown(ITEM_GOLD));
    // Starting the system again forgets what was identified, and the invented name returns.
    ITEM::initSystem();
    EXPECT_STREQ(potion->getName().buffer(), "fizzy");
}

TEST_F(ItemTest, StackingRules)
{
    int unstackable = GAMEDEF::createNewItemDef();
    GAMEDEF::itemdef(unstackable)->unstackable = true;
    // Two items described side by side, and whether they may stack. They must agree in kind, in
    // the creature of a corpse and in being broken, and their kind must not be marked unstackable.
    struct CASE
    {
        ITEM_NAMES a, b;
        MOB_NAMES corpseA, corpseB;
        bool brokenA, brokenB;
        ELEMENT_NAMES elementA, elementB;
        bool stacks;
    } cases[] = {
        {ITEM_GOLD, ITEM_GOLD, MOB_NONE, MOB_NONE, false, false, ELEMENT_NONE, ELEMENT_NONE, true},
        {ITEM_GOLD, ITEM_MACGUFFIN, MOB_NONE, MOB_NONE, false, false, ELEMENT_NONE, ELEMENT_NONE,
         false},
        {ITEM_CORPSE, ITEM_CORPSE, MOB_ONE, MOB_TWO, false, false, ELEMENT_NONE, ELEMENT_NONE,
         false},
        {ITEM_CORPSE, ITEM_CORPSE, MOB_ONE, MOB_ONE, false, false, ELEMENT_NONE, ELEMENT_NONE,
         true},
        {ITEM_GOLD, ITEM_GOLD, MOB_NONE, MOB_NONE, true, false, ELEMENT_NONE, ELEMENT_NONE, false},
        // The element is not compared.
        {ITEM_RESIST, ITEM_RESIST, MOB_NONE, MOB_NONE, false, false, ELEMENT_ACID, ELEMENT_POISON,
         true},
        {ITEM_NAMES(unstackable), ITEM_NAMES(unstackable), MOB_NONE, MOB_NONE, false, false,
         ELEMENT_NONE, ELEMENT_NONE, false},
    };
    for (const CASE &c : cases) {
        std::unique_ptr<ITEM> a = makeItem(c.a), b = makeItem(c.b);
        a->setCorpseMob(c.corpseA);
        b->setCorpseMob(c.corpseB);
        a->setBroken(c.brokenA);
        b->setBroken(c.brokenB);
        a->setElement(c.elementA);
        b->setElement(c.elementB);
        // Printing the name tells which row failed, as the loop sets no trace.
        EXPECT_EQ(a->canStackWith(b.get()), c.stacks) << a->getName().buffer();
    }
}

TEST_F(ItemTest, MergeAddsCountsOrTimers)
{
    std::unique_ptr<ITEM> gold = makeItem(ITEM_GOLD, 3), more = makeItem(ITEM_GOLD, 4);
    // The other item is passed as a plain pointer and stays with its owner; only the receiver is
    // meant to be used afterwards.
    gold->combineItem(more.get());
    EXPECT_EQ(gold->getStackCount(), 7);

    // Timed items add their turns and not their counts: 5 and 10 make 15, still as one item. The
    // receiver keeps its own element, although the partner had another.
    std::unique_ptr<ITEM> acid = makeItem(ITEM_RESIST, 1, 5), poison = makeItem(ITEM_RESIST, 1, 10);
    acid->setElement(ELEMENT_ACID);
    poison->setElement(ELEMENT_POISON);
    acid->combineItem(poison.get());
    EXPECT_EQ(acid->getTimer(), 15);
    EXPECT_EQ(acid->getStackCount(), 1);
    EXPECT_EQ(acid->getElement(), ELEMENT_ACID);
}

TEST_F(ItemTest, MergeOfPartnersTheGameNeverMakesStaysSound)
{
    // An untimed partner adds no turns to a timed item.
    std::unique_ptr<ITEM> timed = makeItem(ITEM_POISONED, 1, 5),
                          untimed = makeItem(ITEM_POISONED, 1, -1);
    // Simply adding the partner's -1 would cost a turn and give 4.
    timed->combineItem(untimed.get());
    EXPECT_EQ(timed->getTimer(), 5);
    // A count from a damaged record never makes a stack negative.
    std::unique_ptr<ITEM> gold = makeItem(ITEM_GOLD, 2), debt = makeItem(ITEM_GOLD, -5);
    // The plain sum would be 2 - 5 = -3; the result stops at 0.
    gold->combineItem(debt.get());
    EXPECT_EQ(gold->getStackCount(), 0);
}

TEST_F(ItemTest, TimersRunToExpiry)
{
    // A timer of 2 lasts two heartbeats: 2 to 1, then 1 to 0, both reporting false. The third
    // finds it at 0 and reports expiry, and so does each later one.
    std::unique_ptr<ITEM> item = makeItem(ITEM_POISONED, 1, 2);
    EXPECT_FALSE(item->runHeartbeat());
    EXPECT_FALSE(item->runHeartbeat());
    EXPECT_EQ(item->getTimer(), 0);
    EXPECT_TRUE(item->runHeartbeat());
    EXPECT_TRUE(item->runHeartbeat());

    // No timer is passed, so the kind's own -1 applies. Such an item never expires, and its timer
    // must not be counted down either.
    std::unique_ptr<ITEM> forever = makeItem(ITEM_ENRAGED);
    for (int i = 0; i < 5; i++)
        EXPECT_FALSE(forever->runHeartbeat());
    EXPECT_EQ(forever->getTimer(), -1);
}

TEST_F(ItemTest, CorpseEffectComesFromTheMonsterKind)
{
    GAMEDEF::mobdef(MOB_ONE)->corpse_effect = EFFECT_DISARMLEVEL;
    // The corpse starts without a creature kind, so there is no effect to find yet.
    std::unique_ptr<ITEM> corpse = makeItem(ITEM_CORPSE);
    EXPECT_EQ(corpse->corpseEffect(), EFFECT_NONE);
    corpse->setCorpseMob(MOB_ONE);
    EXPECT_EQ(corpse->corpseEffect(), EFFECT_DISARMLEVEL);
    std::unique_ptr<ITEM> gold = makeItem(ITEM_GOLD);
    // Gold can carry a creature kind as well, but only a corpse may yield its effect.
    gold->setCorpseMob(MOB_ONE);
    EXPECT_EQ(gold->corpseEffect(), EFFECT_NONE);
}

// Calls at one depth; counts what came back by class and how many were null.
struct LOOT
{
    int none = 0;
    // Indexed by item class; the braces start every counter at 0.
    int byClass[NUM_BUILTIN_ITEMCLASSES] = {};
};

// The items are destroyed at the end of each pass, but kinds invented on the way stay in the
// tables, so later calls may meet them.
LOOT
drawLoot(int calls, int depth)
{
    LOOT loot;
    for (int i = 0; i < calls; i++) {
        std::unique_ptr<ITEM> item(ITEM::createRandomBalanced(depth));
        if (!item)
            loot.none++;
        else
            loot.byClass[item->getItemClass()]++;
    }
    return loot;
}

TEST_F(ItemTest, RandomLootWaitsForThePlayersDeaths)
{
    // The avatar's kill count stands for the player's deaths. With 4 of them every call yields
    // null, and no kind may be invented on the way.
    GAMEDEF::mobdef(MOB_AVATAR)->totalkillsever = 4;
    int numitem = GAMEDEF::getNumItem();
    EXPECT_EQ(drawLoot(200, 2).none, 200);
    EXPECT_EQ(GAMEDEF::getNumItem(), numitem);

    GAMEDEF::mobdef(MOB_AVATAR)->totalkillsever = 12;
    LOOT loot = drawLoot(400, 2);
    EXPECT_EQ(loot.byClass[ITEMCLASS_POTION] + loot.byClass[ITEMCLASS_SPELLBOOK], 0);
    // Empty results, weapons and armour make up all 400 calls, which also rules out the classes
    // not named here, such as rings.
    EXPECT_EQ(loot.none + loot.byClass[ITEMCLASS_WEAPON] + loot.byClass[ITEMCLASS_ARMOUR], 400);
    // About half the calls are expected to be empty, 200 of 400, with 60 either way allowed for
    // chance.
    EXPECT_GT(loot.none, 140);
    EXPECT_LT(loot.none, 260);
}

TEST_F(ItemTest, RandomLootInventsKindsWhereTooFewExist)
{
    GAMEDEF::mobdef(MOB_AVATAR)->totalkillsever = 100;
    int numitem = GAMEDEF::getNumItem();
    int numspell = GAMEDEF::getNumSpell();
    // Depth 0 never has candidates: every call makes a new kind.
    for (int i = 0; i < 5; i++) {
        std::unique_ptr<ITEM> item(ITEM::createRandomBalanced(0));
        ASSERT_TRUE(item);
        // Kinds are added at the end of the table, so the first call gets index numitem, the
        // second numitem + 1 and so on.
        EXPECT_EQ(item->getDefinition(), numitem + i);
        ITEM_DEF *def = item->defn();
        EXPECT_STREQ(def->name, "unnamed");
        EXPECT_EQ(def->depth, 0);
        EXPECT_EQ(def->symbol, GAMEDEF::itemclassdef(def->itemclass)->symbol);
    }
    // Whether any of the five kinds is a spellbook is left to chance, so the number of spells may
    // grow or stay the same.
    EXPECT_GE(GAMEDEF::getNumSpell(), numspell);

    // A spellbook made for depth 3 teaches a new spell of mana 10.
    std::unique_ptr<ITEM> book;
    for (int i = 0; i < 100 && !book; i++) {
        std::unique_ptr<ITEM> item(ITEM::createRandomBalanced(3));
        // The lower limit on the index skips the kinds that existed before the test, whose spells
        // were not made for depth 3.
        if (item && item->isSpellbook() && item->getDefinition() >= numitem)
            book = std::move(item);
    }
    ASSERT_TRUE(book);
    SPELL_DEF *spell = GAMEDEF::spelldef(book->defn()->spell);
    EXPECT_EQ(book->defn()->depth, 3);
    EXPECT_EQ(spell->mana, 10);
    // The link runs both ways: the book names its spell, and the spell names the book's kind.
    EXPECT_EQ(spell->item, book->getDefinition());
}

TEST_F(ItemTest, RandomLootChoosesExistingKindsOfTheDepth)
{
    GAMEDEF::mobdef(MOB_AVATAR)->totalkillsever = 100;
    // Three melee kinds at depth 2 leave no room for new melee kinds there.
    for (int i = 0; i < 3; i++)
        GAMEDEF::itemdef(newKind(ITEMCLASS_WEAPON, "sword"))->depth = 2;
    // Counted after the three swords, so that they are below the limit and anything invented later
    // is at or above it.
    int numitem = GAMEDEF::getNumItem();
    int melee = 0;
    for (int i = 0; i < 200; i++) {
        std::unique_ptr<ITEM> item(ITEM::createRandomBalanced(2));
        if (item && item->isMelee()) {
            // Other classes may still get new kinds in these draws; only a melee item has to come
            // from the known ones.
            EXPECT_LT(item->getDefinition(), numitem);
            melee++;
        }
    }
    // Makes sure that the check inside the loop really ran, and more than 20 times.
    EXPECT_GT(melee, 20);
}

} // namespace

namespace {

// GoogleTest runs suites whose names end in DeathTest before the others, which is why these tests
// have a suite of their own.
typedef SIMTEST ItemDeathTest;

TEST_F(ItemDeathTest, CreateRefusesKindsOutsideTheList)
{
    // The kind one past the end and the kind just below ITEM_NONE are both refused. Each call dies
    // in a child process, so the test goes on. The expected text is a regular expression, hence
    // the escaped brackets.
    EXPECT_DEATH(ITEM::create(ITEM_NAMES(GAMEDEF::getNumItem()), 0),
                 "item >= ITEM_NONE && item < GAMEDEF::getNumItem\\(\\)");
    EXPECT_DEATH(ITEM::create(ITEM_NAMES(-1), 0), "item >= ITEM_NONE");
}

} // namespace
