// The question gates of play, asked through a real engine's queue: which gate asks under
// which cool-down, set_ flag and kill count, what the answers store, and that nothing is
// asked while a level is built.

#include "engine_harness.h"
#include "question_script.h"
#include "sim_fixture.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/map.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the ensure methods of creatures and items on a real engine's thread and checks which
// questions come out. Each test builds fresh kinds, sets kill counts, flags and a cool-down, then
// hands a lambda to run, which plays it against a script of prepared answers; a question with no
// answer left is cancelled. The script then tells what was asked, and the kind's definition tells
// what was stored. Since script and definitions outlive a single run, a test replaces the script
// before it counts questions afresh. The last test drops the fixture's engine and uses a whole
// game harness instead.
class EnsureTest : public SIMTEST
{
protected:
    // The prompts are loaded once for the whole suite, not per test, since the tests only read
    // them.
    static void SetUpTestSuite() { question_loadPrompts(); }
    static void TearDownTestSuite() { question_dropPrompts(); }

    void SetUp() override
    {
        SIMTEST::SetUp();
        engine = std::make_unique<QUESTION_ENGINE>();
    }

    void TearDown() override
    {
        // Tear-down mirrors set-up: the engine goes first, so that it is gone before the globals
        // are put back and the base fixture cleans up.
        engine.reset();
        question_restoreGlobals();
        SIMTEST::TearDown();
    }

    // A creature of a new kind "gnoll" with the kill count, on no square.
    std::unique_ptr<MOB> newMob(int kills, const char *name = "gnoll")
    {
        MOB_NAMES kind = MOB_NAMES(GAMEDEF::createNewMobDef());
        MOB_DEF *def = GAMEDEF::mobdef(kind);
        def->name = name;
        def->totalkillsever = kills;
        // The depth feeds the sizes of effects: the corpse test below works out its amount of 20
        // from this 2.
        def->depth = 2;
        return std::unique_ptr<MOB>(MOB::create(kind));
    }

    // Returns an item that the caller must place: the tests either wrap it in a unique_ptr or give
    // it to a creature with addItem. The kind is new on each call, so changing its definition
    // touches no other item.
    ITEM *newItem(ITEMCLASS_NAMES itemclass, const char *name)
    {
        ITEM_NAMES kind = ITEM_NAMES(GAMEDEF::createNewItemDef());
        ITEM_DEF *def = GAMEDEF::itemdef(kind);
        def->name = name;
        def->itemclass = itemclass;
        def->depth = 2;
        return ITEM::create(kind, 0);
    }

    // Runs the code on the engine thread with the cool-down, answering from the script.
    void run(int coolDown, const std::function<void()> &code)
    {
        // The cool-down is set before the code runs, so each run starts from a known value
        // whatever the questions of an earlier run left behind. The method returns nothing because
        // the ASSERT macros work only in void functions.
        engine->setCoolDown(coolDown);
        ASSERT_TRUE(engine->run(code, script));
    }

    // Holds the answers to give and the questions seen. Assigning a new QUESTION_SCRIPT clears
    // both.
    QUESTION_SCRIPT script;
    std::unique_ptr<QUESTION_ENGINE> engine;
};

// Turns a definition into its saved form, so that one string comparison shows whether any saved
// field changed. A field that saveData does not write would go unnoticed.
std::string
record(const MOB_DEF *def)
{
    std::ostringstream os;
    def->saveData(os);
    return os.str();
}

std::string
record(const ITEM_DEF *def)
{
    std::ostringstream os;
    def->saveData(os);
    return os.str();
}

// One row of the gate table: the state of the kind and the engine, and the question expected from
// it.
struct GATECASE
{
    // Only a label for the failure message; the method called is the one in ensure.
    const char *gate;
    // A pointer to the member function, which lets one loop call all the gates.
    void (MOB::*ensure)();
    int kills;
    // The cool-down before the call. Zero lets the gates that heed it ask, and 1 is already enough
    // to hold them back.
    int coolDown;
    // Closes the gate by its flag or undecided value (null: leave the kind new).
    void (*decide)(MOB_DEF *);
    // The first question asked ("" for one without a prompt), or null for none.
    const char *asks;
};

TEST_F(EnsureTest, CreatureGatesAskOnlyWhenOpen)
{
    // These lambdas capture nothing, so they convert to the plain function pointer that decide
    // holds.
    auto setAI = [](MOB_DEF *d) { d->set_ai = true; };
    auto setRarity = [](MOB_DEF *d) { d->set_rarity = true; };
    auto setHP = [](MOB_DEF *d) { d->set_hp = true; };
    auto setArmour = [](MOB_DEF *d) { d->set_damagereduction = true; };
    auto setSpecial = [](MOB_DEF *d) { d->set_special = true; };
    // Loot has no flag here: storing 0 is enough to count as decided, so 0 must differ from the
    // value of a new kind.
    auto setLoot = [](MOB_DEF *d) { d->loot = 0; };
    auto setCorpse = [](MOB_DEF *d) { d->set_corpsechance = true; };
    auto setRange = [](MOB_DEF *d) { d->set_range = true; };
    // A gate with a kill count gets four rows: at the threshold, one kill below it, at the
    // threshold with cool-down 1, and far above it but decided. For ai these are 5 kills, which
    // asks, then 4 kills, 5 kills with cool-down 1, and 50 kills with set_ai, which do not. Hit
    // points and corpse chance need only two rows, as they ask with no kills and a cool-down of
    // 30.
    const GATECASE cases[] = {
        {"ai", &MOB::ensureAI, 5, 0, nullptr, "mob_ai of gnoll."},
        {"ai", &MOB::ensureAI, 4, 0, nullptr, nullptr},
        {"ai", &MOB::ensureAI, 5, 1, nullptr, nullptr},
        {"ai", &MOB::ensureAI, 50, 0, setAI, nullptr},
        {"rarity", &MOB::ensureRarity, 12, 0, nullptr, "mob_rarity of gnoll."},
        {"rarity", &MOB::ensureRarity, 11, 0, nullptr, nullptr},
        {"rarity", &MOB::ensureRarity, 12, 1, nullptr, nullptr},
        {"rarity", &MOB::ensureRarity, 50, 0, setRarity, nullptr},
        // No cool-down and no kill count.
        {"hp", &MOB::ensureHitPoints, 0, 30, nullptr, "mob_hp of gnoll."},
        {"hp", &MOB::ensureHitPoints, 0, 0, setHP, nullptr},
        {"armour", &MOB::ensureDamageReduction, 7, 0, nullptr, "mob_damagereduction of gnoll."},
        {"armour", &MOB::ensureDamageReduction, 6, 0, nullptr, nullptr},
        {"armour", &MOB::ensureDamageReduction, 7, 1, nullptr, nullptr},
        {"armour", &MOB::ensureDamageReduction, 50, 0, setArmour, nullptr},
        {"special", &MOB::ensureSpecial, 10, 0, nullptr, "mob_special of gnoll."},
        {"special", &MOB::ensureSpecial, 9, 0, nullptr, nullptr},
        {"special", &MOB::ensureSpecial, 10, 1, nullptr, nullptr},
        {"special", &MOB::ensureSpecial, 50, 0, setSpecial, nullptr},
        // The death being counted already: the fourth death asks.
        {"loot", &MOB::ensureLoot, 4, 0, nullptr, "mob_loot of gnoll."},
        {"loot", &MOB::ensureLoot, 3, 0, nullptr, nullptr},
        {"loot", &MOB::ensureLoot, 4, 1, nullptr, nullptr},
        {"loot", &MOB::ensureLoot, 50, 0, setLoot, nullptr},
        {"corpse", &MOB::ensureCorpseChance, 0, 30, nullptr, "mob_corpsechance of gnoll."},
        {"corpse", &MOB::ensureCorpseChance, 0, 0, setCorpse, nullptr},
        {"range", &MOB::ensureRange, 5, 0, nullptr, ""},
        {"range", &MOB::ensureRange, 4, 0, nullptr, nullptr},
        {"range", &MOB::ensureRange, 5, 1, nullptr, nullptr},
        {"range", &MOB::ensureRange, 50, 0, setRange, nullptr},
    };
    for (const GATECASE &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gate << " kills " << c.kills << " cool-down "
                                        << c.coolDown << (c.decide ? " decided" : ""));
        // The new script has no answers, so whatever a gate asks is cancelled, and the questions
        // of the previous row are not counted again.
        script = QUESTION_SCRIPT();
        std::unique_ptr<MOB> mob = newMob(c.kills);
        if (c.decide)
            c.decide(mob->defn());
        // Taken after decide has run, so that the flag set by the row itself does not show up as a
        // change.
        std::string before = record(mob->defn());
        run(c.coolDown, [&] { (mob.get()->*c.ensure)(); });
        if (!c.asks) {
            EXPECT_EQ(script.asked(), 0);
            // A closed gate must leave the cool-down alone too, or it would delay the questions of
            // other gates.
            EXPECT_EQ(engine->coolDown(), c.coolDown);
        } else {
            // At least one rather than exactly one, since a gate may go on to further questions.
            // The assertion also protects prompt(0), which needs a recorded question.
            ASSERT_GE(script.asked(), 1);
            EXPECT_EQ(script.prompt(0), c.asks);
            // Asking puts the cool-down at 30 even though the question was cancelled. The rows
            // that start at 30 end there as well.
            EXPECT_EQ(engine->coolDown(), 30);
        }
        // Every question was cancelled: the kind is as it was.
        EXPECT_EQ(record(mob->defn()), before);
    }
}

TEST_F(EnsureTest, AnswersReachTheKindThroughTheQueue)
{
    // Five kills is just enough for the ai gate to open.
    std::unique_ptr<MOB> mob = newMob(5);
    script.choose(6);
    run(0, [&] { mob->ensureAI(); });
    EXPECT_TRUE(mob->defn()->set_ai);
    EXPECT_EQ(mob->defn()->ai, AI_COWARD);
    // Answered once, never asked again.
    script = QUESTION_SCRIPT();
    // Kills are still 5 and the cool-down is 0 again, so only set_ai can keep the gate shut.
    run(0, [&] { mob->ensureAI(); });
    EXPECT_EQ(script.asked(), 0);

    script.choose(1);
    // A cool-down of 30 does not hold this question back, which is why the answer arrives at once.
    run(30, [&] { mob->ensureHitPoints(); });
    EXPECT_TRUE(mob->defn()->set_hp);
    // The test holds the stored hit points to the range from 10 to 30, not to one value.
    EXPECT_GE(mob->defn()->max_hp, 10);
    EXPECT_LE(mob->defn()->max_hp, 30);
}

TEST_F(EnsureTest, WornArmourIsAskedAboutWithoutCoolDown)
{
    std::unique_ptr<MOB> mob = newMob(0);
    // Closes the creature's own armour question, so that the only one left to ask is about the
    // mail.
    mob->defn()->set_damagereduction = true;
    ITEM *mail = newItem(ITEMCLASS_ARMOUR, "mail");
    mob->addItem(mail);
    mail->setEquipped(true);
    script.choose(3);
    run(30, [&] { mob->ensureDamageReduction(); });
    ASSERT_EQ(script.asked(), 1);
    EXPECT_EQ(script.prompt(0), "item_damagereduction of mail.");
    EXPECT_TRUE(mail->defn()->set_damagereduction);
    // As with hit points, only a range is fixed for this answer: 4 to 6.
    EXPECT_GE(mail->defn()->damagereduction, 4);
    EXPECT_LE(mail->defn()->damagereduction, 6);

    // Armour carried but not worn is not asked about.
    ITEM *spare = newItem(ITEMCLASS_ARMOUR, "plate");
    mob->addItem(spare);
    // With the mail taken off nothing is worn. The plate's question is still open, so a gate that
    // looked at everything carried would ask here.
    mail->setEquipped(false);
    script = QUESTION_SCRIPT();
    run(30, [&] { mob->ensureDamageReduction(); });
    EXPECT_EQ(script.asked(), 0);
}

TEST_F(EnsureTest, NamingTrimsTheAnswerAndKeepsTheOldNameForBlanks)
{
    // Each row gives what is typed and the name and symbol that must result. Spaces and control
    // characters around the text are dropped, so an escape, a byte 1 and a space before "imp"
    // leave "imp". The symbol is the first character of the trimmed name; if nothing remains, the
    // old name and '?' stay.
    const struct
    {
        const char *typed; // null: the question is cancelled
        const char *name;
        char symbol;
    } cases[] = {
        {"Gnoll", "Gnoll", 'G'},      {"   kobold chief  ", "kobold chief", 'k'},
        {"    ", "unnamed", '?'},     {nullptr, "unnamed", '?'},
        {"\x1b\x01 imp", "imp", 'i'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(cancel)");
        script = QUESTION_SCRIPT();
        std::unique_ptr<MOB> mob = newMob(0, "unnamed");
        // Leaving the script empty is how a row cancels its question.
        if (c.typed)
            script.type(c.typed);
        run(30, [&] { mob->ensureNamed(); });
        // A blank or cancelled answer must not make the gate ask again within the same call.
        ASSERT_EQ(script.asked(), 1);
        EXPECT_EQ(script.questionType(0), QUESTION_TEXT);
        EXPECT_EQ(script.prompt(0), "mob_name of unnamed.");
        EXPECT_STREQ(mob->defn()->name, c.name);
        EXPECT_EQ(mob->defn()->symbol, u8(c.symbol));
    }
    // A named kind is not asked.
    script = QUESTION_SCRIPT();
    // This kind is called "gnoll" from the start. The cool-down of 0 rules out that it is what
    // keeps the question away.
    std::unique_ptr<MOB> named = newMob(0);
    run(0, [&] { named->ensureNamed(); });
    EXPECT_EQ(script.asked(), 0);
}

TEST_F(EnsureTest, ItemNamingAsksOnlyForUnnamedKinds)
{
    std::unique_ptr<ITEM> thing(newItem(ITEMCLASS_MISC, "unnamed"));
    script.type("  brass lamp ");
    run(30, [&] { thing->ensureNamed(); });
    ASSERT_EQ(script.asked(), 1);
    EXPECT_EQ(script.prompt(0), "item_name of unnamed.");
    EXPECT_STREQ(thing->defn()->name, "brass lamp");

    // The name itself is the gate: once it is no longer "unnamed", the same call asks nothing.
    script = QUESTION_SCRIPT();
    run(30, [&] { thing->ensureNamed(); });
    EXPECT_EQ(script.asked(), 0);

    // A second kind is needed, as the first one now has a name. Its answer is only spaces, so it
    // stays "unnamed" and would be open to another question.
    std::unique_ptr<ITEM> other(newItem(ITEMCLASS_MISC, "unnamed"));
    script.type("  ");
    run(30, [&] { other->ensureNamed(); });
    EXPECT_STREQ(other->defn()->name, "unnamed");
}

TEST_F(EnsureTest, SpellWithoutEffectOpensTheSpellEditor)
{
    SPELL_NAMES spell = SPELL_NAMES(GAMEDEF::createNewSpellDef());
    std::unique_ptr<MOB> mob = newMob(0);
    run(30, [&] { mob->ensureSpell(spell); });
    ASSERT_EQ(script.asked(), 1);
    // The spell editor gets its subject through the index alone: the question has no text, no
    // choices, no creature and no item.
    const ENGINE::Question &q = script.myAsked[0];
    EXPECT_EQ(q.type, QUESTION_SPELL);
    EXPECT_EQ(q.index, spell);
    EXPECT_FALSE(q.text.isstring());
    EXPECT_EQ(q.choices.entries(), 0);
    EXPECT_EQ(q.mob, nullptr);
    EXPECT_EQ(q.item, nullptr);

    script = QUESTION_SCRIPT();
    // A built-in spell brings no question even at cool-down 0, so it is the spell and not the
    // cool-down that decides.
    run(0, [&] { mob->ensureSpell(SPELL_DISARMLEVEL); });
    EXPECT_EQ(script.asked(), 0);
}

TEST_F(EnsureTest, PotionEffectIsAskedAtOnceAndStored)
{
    std::unique_ptr<ITEM> potion(newItem(ITEMCLASS_POTION, "fizz"));
    // The gate takes a kind, not an item, so the answer holds for every potion of that kind.
    ITEM_NAMES kind = potion->getDefinition();
    // "Poison", "Long time", Done.
    script.choose(7).choose(3).choose(11);
    run(30, [&] { ITEM::ensurePotionEffect(kind); });
    EXPECT_EQ(script.asked(), 3);
    EFFECT_NAMES effect = EFFECT_NAMES(potion->defn()->potion_effect);
    // Stops the test before EFFECT_NONE is used to look up a definition.
    ASSERT_NE(effect, EFFECT_NONE);
    EXPECT_EQ(GAMEDEF::effectdef(effect)->type, EFFECTCLASS_POISON);
    EXPECT_EQ(GAMEDEF::effectdef(effect)->duration, 20);

    script = QUESTION_SCRIPT();
    // The kind now has an effect, and that alone closes the gate: the first call has shown that a
    // cool-down of 30 does not.
    run(30, [&] { ITEM::ensurePotionEffect(kind); });
    EXPECT_EQ(script.asked(), 0);
}

TEST_F(EnsureTest, CorpseEffectGates)
{
    // The rows walk around the threshold: 6 kills ask, while 5 kills, a cool-down of 1 or an
    // effect already chosen each keep the gate shut.
    const struct
    {
        int kills;
        int coolDown;
        bool decided;
        bool asks;
    } cases[] = {
        {6, 0, false, true},
        {5, 0, false, false},
        {6, 1, false, false},
        {6, 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kills " << c.kills << " cool-down " << c.coolDown);
        script = QUESTION_SCRIPT();
        std::unique_ptr<MOB> mob = newMob(c.kills);
        if (c.decided)
            mob->defn()->corpse_effect = EFFECT_DISARMLEVEL;
        std::unique_ptr<ITEM> corpse(ITEM::create(ITEM_CORPSE, 0));
        // The corpse knows only the kind it came from, so the kill count and the effect are both
        // looked up in that kind's definition.
        corpse->setCorpseMob(mob->getDefinition());
        // "Heal", "Average", "Always Same", Done.
        script.choose(1).choose(2).choose(0).choose(11);
        run(c.coolDown, [&] { corpse->ensureCorpseEffect(); });
        if (!c.asks) {
            EXPECT_EQ(script.asked(), 0);
            continue;
        }
        ASSERT_EQ(script.asked(), 4);
        // The prompt opens with the name of the item as the player sees it. Only this beginning is
        // compared; what follows it is left open.
        std::string prefix = "What extra thing happens when you eat " +
                             std::string(corpse->getName().buffer()) + "?\n\nedit_effect.";
        EXPECT_EQ(script.prompt(0).substr(0, prefix.size()), prefix);
        // The effect is stored with the creature's kind and not with the item, so all corpses of
        // the kind share it.
        EFFECT_NAMES effect = EFFECT_NAMES(mob->defn()->corpse_effect);
        ASSERT_NE(effect, EFFECT_NONE);
        EXPECT_EQ(GAMEDEF::effectdef(effect)->type, EFFECTCLASS_HEAL);
        // The kind's depth 2: p = 40, int(40 x 1 x 0.5).
        EXPECT_EQ(GAMEDEF::effectdef(effect)->amount, 20);
    }
    // Anything but a corpse of a kind is never asked about.
    script = QUESTION_SCRIPT();
    // A corpse without a kind and an item that is no corpse. Cool-down 0 leaves the gate no other
    // reason to stay quiet.
    std::unique_ptr<ITEM> bare(ITEM::create(ITEM_CORPSE, 0));
    std::unique_ptr<ITEM> lamp(newItem(ITEMCLASS_MISC, "lamp"));
    run(0, [&] {
        bare->ensureCorpseEffect();
        lamp->ensureCorpseEffect();
    });
    EXPECT_EQ(script.asked(), 0);
}

TEST_F(EnsureTest, UnarmedAttackIsCreatedFirstAndDetailedLater)
{
    // Nine kills are more than the 4 the attack editor needs, so only the cool-down can hold it
    // back in the first call.
    std::unique_ptr<MOB> mob = newMob(9);
    // New attacks are added at the end of the list, so the count before the call is the index the
    // new attack must get.
    int attacks = GAMEDEF::getNumAttack();
    script.choose(2);
    run(0, [&] { mob->ensureMeleeAttack(); });
    // The damage question set the cool-down, so the attack editor waits.
    ASSERT_EQ(script.asked(), 1);
    EXPECT_EQ(script.prompt(0), "mob_attackdamage of gnoll.");
    EXPECT_EQ(mob->defn()->melee_attack, attacks);

    // The attack now exists, and the rows test the editor alone: it opens at 4 kills with
    // cool-down 0 as long as set_special is false.
    const struct
    {
        int kills;
        int coolDown;
        bool special;
        bool asks;
    } cases[] = {
        {4, 0, false, true},
        {3, 0, false, false},
        {4, 1, false, false},
        {4, 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kills " << c.kills << " cool-down " << c.coolDown);
        script = QUESTION_SCRIPT();
        mob->defn()->totalkillsever = c.kills;
        // The same creature serves all rows, so both the kill count and the flag are written anew
        // each time.
        GAMEDEF::attackdef(mob->defn()->melee_attack)->set_special = c.special;
        run(c.coolDown, [&] { mob->ensureMeleeAttack(); });
        ASSERT_EQ(script.asked(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(script.questionType(0), QUESTION_ATTACK);
            EXPECT_EQ(script.prompt(0), "mob_attackedit of gnoll.");
            // The question names the attack by index and also carries the creature, unlike the
            // spell question, which has no creature.
            EXPECT_EQ(script.myAsked[0].index, mob->defn()->melee_attack);
            EXPECT_EQ(script.myAsked[0].mob, mob.get());
        }
    }
}

TEST_F(EnsureTest, WeaponAttackIsCreatedAtOnceAndDetailedNowAndThen)
{
    std::unique_ptr<MOB> mob = newMob(0);
    ITEM *club = newItem(ITEMCLASS_WEAPON, "club");
    mob->addItem(club);
    club->setEquipped(true);
    script.choose(2);
    // No kills and a cool-down of 30 would close the unarmed editor, yet the weapon's damage is
    // asked about at once.
    run(30, [&] { mob->ensureMeleeAttack(); });
    ASSERT_EQ(script.asked(), 1);
    EXPECT_EQ(script.prompt(0), "item_attackdamage of club.");
    ATTACK_NAMES attack = ATTACK_NAMES(club->defn()->melee_attack);
    ASSERT_NE(attack, ATTACK_NONE);
    // The creature's own kind keeps its attack.
    EXPECT_EQ(mob->defn()->melee_attack, ATTACK_NONE);

    // One chance in 20 per attack while the cool-down is out and the details are open.
    script = QUESTION_SCRIPT();
    run(0, [&] {
        for (int i = 0; i < 1000; i++) {
            // A question raises the cool-down, so without this reset the first one would silence
            // the rest of the loop.
            glbEngine->myQuestionCoolDown = 0;
            mob->ensureMeleeAttack();
        }
    });
    // 1000 tries at 1 in 20 give about 50 questions. The limits of 25 and 80 lie far enough from
    // that for chance to cross them very rarely. The questions are all cancelled, so the details
    // stay open throughout.
    EXPECT_GT(script.asked(), 25);
    EXPECT_LT(script.asked(), 80);
    for (int i = 0; i < script.asked(); i++) {
        EXPECT_EQ(script.questionType(i), QUESTION_ATTACK);
        EXPECT_EQ(script.myAsked[i].item, club);
        EXPECT_EQ(script.myAsked[i].index, attack);
    }

    // Never while the cool-down runs or once the details are set.
    script = QUESTION_SCRIPT();
    // With both gates open, 200 tries would bring about 10 questions, so silence here is no
    // accident.
    run(1, [&] {
        for (int i = 0; i < 200; i++)
            mob->ensureMeleeAttack();
    });
    GAMEDEF::attackdef(attack)->set_special = true;
    run(0, [&] {
        for (int i = 0; i < 200; i++)
            mob->ensureMeleeAttack();
    });
    // One check covers both loops, as the script was not replaced between them.
    EXPECT_EQ(script.asked(), 0);
}

TEST_F(EnsureTest, NothingIsAskedWhileALevelIsBuilt)
{
    // Fifty kills pass every threshold in this file and the name is still "unnamed", so outside a
    // level build these gates would have something to ask.
    std::unique_ptr<MOB> mob = newMob(50, "unnamed");
    ITEM *club = newItem(ITEMCLASS_WEAPON, "unnamed");
    std::unique_ptr<ITEM> potion(newItem(ITEMCLASS_POTION, "fizz"));
    std::unique_ptr<ITEM> corpse(ITEM::create(ITEM_CORPSE, 0));
    corpse->setCorpseMob(mob->getDefinition());
    // A second creature is needed for the unarmed attack, because the first one will wield the
    // club.
    std::unique_ptr<MOB> unarmed = newMob(50);
    SPELL_NAMES spell = SPELL_NAMES(GAMEDEF::createNewSpellDef());
    std::string mobBefore = record(mob->defn());
    std::string unarmedBefore = record(unarmed->defn());
    std::string clubBefore = record(club->defn());
    std::string potionBefore = record(potion->defn());
    // The counts catch an attack or effect that was created but never tied to one of the recorded
    // kinds.
    int attacks = GAMEDEF::getNumAttack();
    int effects = GAMEDEF::getNumEffect();
    // Answers that would change everything, were they asked.
    for (int i = 0; i < 40; i++)
        script.choose(1);

    engine->setCoolDown(0);
    ASSERT_TRUE(engine->runWhileBuilding(
        [&] {
            mob->ensureNamed();
            mob->ensureAI();
            mob->ensureRarity();
            mob->ensureHitPoints();
            mob->ensureDamageReduction();
            mob->ensureSpecial();
            mob->ensureLoot();
            mob->ensureCorpseChance();
            mob->ensureRange();
            mob->ensureSpell(spell);
            unarmed->ensureMeleeAttack();
            corpse->ensureCorpseEffect();
            ITEM::ensurePotionEffect(potion->getDefinition());
            club->ensureNamed();
            // The creature gets the club only after the club's own naming gate was tried, and
            // before the armed attack, so that this last call goes through the weapon.
            mob->addItem(club);
            club->setEquipped(true);
            mob->ensureMeleeAttack();
        },
        script));
    EXPECT_EQ(script.asked(), 0);
    // A question would have raised this to 30, so a 0 also shows that none was started.
    EXPECT_EQ(engine->coolDown(), 0);
    EXPECT_EQ(record(mob->defn()), mobBefore);
    EXPECT_EQ(record(unarmed->defn()), unarmedBefore);
    EXPECT_EQ(record(club->defn()), clubBefore);
    EXPECT_EQ(record(potion->defn()), potionBefore);
    EXPECT_EQ(GAMEDEF::getNumAttack(), attacks);
    EXPECT_EQ(GAMEDEF::getNumEffect(), effects);
}

// A real restart builds a level whose monsters are all of a new, unnamed kind: the view
// update of the build finds them but asks nothing; the first world turn asks.
TEST_F(EnsureTest, LevelBuildAsksNothingAndTheFirstTurnAsks)
{
    // The harness made for each seed brings its own engine, so the fixture's engine must be gone
    // first.
    engine.reset();
    int seedsWithMonsterInView = 0;
    // Whether a monster stands in view depends on the seed. Up to 8 are tried, and two useful ones
    // are enough.
    for (long seed = 1; seed <= 8 && seedsWithMonsterInView < 2; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Undoes the kinds and depths changed for the previous seed before new ones are made.
        question_restoreGlobals();
        // Depth 0 keeps the built-in kinds out of the level, which leaves the new kind of depth 1
        // as the only one to place.
        for (int kind = MOB_ONE; kind < NUM_BUILTIN_MOBS; kind++)
            GAMEDEF::mobdef(kind)->depth = 0;
        MOB_NAMES kind = MOB_NAMES(GAMEDEF::createNewMobDef());
        GAMEDEF::mobdef(kind)->depth = 1;
        ENGINE_HARNESS h(seed);
        ASSERT_EQ(h.restart(1), 0);
        EXPECT_TRUE(h.myAsked.empty());
        EXPECT_STREQ(GAMEDEF::mobdef(kind)->name, "unnamed");

        PTRLIST<MOB *> mobs;
        h.snapshot()->getAllMobsOfType(mobs, kind);
        bool inView = false;
        for (int i = 0; i < mobs.entries(); i++)
            inView = inView || (mobs(i)->getPos().flag() & MAPFLAG_FOV);
        // With no monster in view there is nobody to ask about, so the seed proves nothing about
        // the first turn.
        if (!inView)
            continue;
        seedsWithMonsterInView++;
        // The spaces show that the answer is trimmed on this path too: " Grue " must become "Grue"
        // with the symbol 'G'.
        h.scriptText(" Grue ");
        ASSERT_TRUE(h.run(ACTION_PASSTIME));
        ASSERT_FALSE(h.myAsked.empty());
        EXPECT_EQ(h.myAsked[0].type, QUESTION_TEXT);
        EXPECT_STREQ(GAMEDEF::mobdef(kind)->name, "Grue");
        EXPECT_EQ(GAMEDEF::mobdef(kind)->symbol, 'G');
    }
    // If every seed were skipped, the checks above would pass without having tested the turn; this
    // makes that a failure.
    EXPECT_GT(seedsWithMonsterInView, 0);
}

} // namespace
