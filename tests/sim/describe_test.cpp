// Descriptions of definitions, creatures and items, and their text variables.

#include "sim_fixture.h"

#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"

#include <memory>
#include <sstream>
#include <string>

namespace {

// Fixture for the text builders: known text entries are loaded once for the suite, and the helpers
// make definitions whose fields a test can fix, so that whole strings can be compared.
class DescribeTest : public SIMTEST
{
protected:
    static void SetUpTestSuite()
    {
        // A key stands at the start of its line with its text indented below; the indent is gone
        // when the text is shown. Names used below without an entry here, such as bob, you and
        // mail, show what a missing entry does.
        std::istringstream entries("mob::one\n"
                                   "    A small electric thing.\n"
                                   "item::sword\n"
                                   "    Sharp.\n"
                                   "item::water\n"
                                   "    Wet.\n");
        text_readstream(entries);
    }

    int newEffect(EFFECTCLASS_NAMES type, int amount, int distribution, int element, int duration)
    {
        int effect = GAMEDEF::createNewEffectDef();
        EFFECT_DEF *def = GAMEDEF::effectdef(effect);
        def->type = type;
        def->amount = amount;
        def->distribution = distribution;
        def->element = element;
        def->duration = duration;
        return effect;
    }

    int newItemKind(ITEMCLASS_NAMES itemclass, const char *name)
    {
        int kind = GAMEDEF::createNewItemDef();
        GAMEDEF::itemdef(kind)->itemclass = itemclass;
        GAMEDEF::itemdef(kind)->name = name;
        return kind;
    }
};

TEST_F(DescribeTest, EffectsByClass)
{
    // All cases get the same amount 7, element acid and duration 4, so each text shows which of
    // them its class uses: poison names only the duration, damage the amount and element but no
    // duration, and curing poison none of them.
    struct CASE
    {
        EFFECTCLASS_NAMES type;
        const char *text;
    } cases[] = {
        {EFFECTCLASS_NONE, ""},
        {EFFECTCLASS_HEAL, "Heals 7 (Usually Similar)"},
        {EFFECTCLASS_GAINMANA, "Regains 7 (Usually Similar) mana"},
        {EFFECTCLASS_LOSEMANA, "Drains 7 (Usually Similar) mana"},
        {EFFECTCLASS_GAINFOOD, "Creates 7 (Usually Similar) food"},
        {EFFECTCLASS_LOSEFOOD, "Consumes 7 (Usually Similar) food"},
        {EFFECTCLASS_POISON, "Poisons for 4 turns"},
        {EFFECTCLASS_CUREPOISON, "Cures poison"},
        {EFFECTCLASS_DAMAGE, "Causes 7 acid damage (Usually Similar)"},
        {EFFECTCLASS_RESIST, "Resist acid for 4 turns"},
        {EFFECTCLASS_VULNERABLE, "Vulnerable to acid for 4 turns"},
        {EFFECTCLASS_DISARMLEVEL, ""},
    };
    for (const CASE &c : cases) {
        int effect = newEffect(c.type, 7, DISTRIBUTION_NORMAL, ELEMENT_ACID, 4);
        EXPECT_STREQ(MOB::buildEffectDescr(EFFECT_NAMES(effect)).buffer(), c.text) << c.type;
    }
    EXPECT_STREQ(MOB::buildEffectDescr(EFFECT_NONE).buffer(), "");
}

TEST_F(DescribeTest, Attacks)
{
    // Chance bonus 0, physical, no effect: two lines.
    EXPECT_STREQ(MOB::buildAttackDescr(ATTACK_FISTS).buffer(),
                 "Attack: fists (punch)\n   Damage: 10 (Widely Spread)\n");
    // Bonus, element and effect all differ from the plain case here, so each adds its line; the
    // effect line is worded as buildEffectDescr words it, where poison shows its 5 turns but not
    // its amount of 0.
    int attack = GAMEDEF::createNewAttackDef();
    ATTACK_DEF *def = GAMEDEF::attackdef(attack);
    def->noun = "fangs";
    def->verb = "bite";
    def->damage = 3;
    def->distribution = DISTRIBUTION_CONSTANT;
    def->chancebonus = -2;
    def->element = ELEMENT_POISON;
    def->effect = newEffect(EFFECTCLASS_POISON, 0, 0, 0, 5);
    EXPECT_STREQ(MOB::buildAttackDescr(ATTACK_NAMES(attack)).buffer(),
                 "Attack: fangs (bite)\n   Damage: 3 (Always Same)\n   Bonus to Hit: -2\n"
                 "   Element: poison\n   Effect: Poisons for 5 turns\n");
}

TEST_F(DescribeTest, Spells)
{
    EXPECT_STREQ(MOB::buildSpellDescr(SPELL_DISARMLEVEL).buffer(),
                 "Spell: Disarm Level (zap)\nMana: 0\nRadius: 1\nTargets Self\n");
    int spell = GAMEDEF::createNewSpellDef();
    // Only the effect and the mana are set; name, verb and radius stay as created. Mana is printed
    // even when it is 0, as in the spell above, unlike an attack's hit bonus, which is left out at
    // 0.
    GAMEDEF::spelldef(spell)->effect = newEffect(EFFECTCLASS_HEAL, 5, 0, 0, 0);
    GAMEDEF::spelldef(spell)->mana = 6;
    EXPECT_STREQ(MOB::buildSpellDescr(SPELL_NAMES(spell)).buffer(),
                 "Spell: unnamed (zap)\nMana: 6\nRadius: 1\nTargetted\n"
                 "Effect: Heals 5 (Always Same)\n");
}

TEST_F(DescribeTest, SpecialAbilities)
{
    EXPECT_STREQ(MOB::buildSpecialDescr(MOB_ONE).buffer(), "");
    MOB_DEF *def = GAMEDEF::mobdef(MOB_TWO);
    def->resistance = ELEMENT_ACID;
    def->isfast = true;
    EXPECT_STREQ(MOB::buildSpecialDescr(MOB_TWO).buffer(), "resist acid, fast");
    def->vulnerability = ELEMENT_LIGHT;
    def->isslow = def->isvampire = def->isregenerate = def->candig = def->swallows = true;
    // hidefromlos and passwall are set as well but have no words in the text below, and slow and
    // fast are simply listed side by side.
    def->breeder = def->isthief = def->canleap = def->hidefromlos = def->passwall = true;
    EXPECT_STREQ(MOB::buildSpecialDescr(MOB_TWO).buffer(),
                 "resist acid, vulnerable to light, slow, fast, vampiric, regenerates, digs, "
                 "engulfs, breeds, steals, leaps");
}

TEST_F(DescribeTest, Creatures)
{
    std::unique_ptr<MOB> one(MOB::create(MOB_ONE));
    EXPECT_STREQ(one->getLongDescription().buffer(),
                 "One - Health: 1 / 1\n\nAttack: electrical discharge (zap)\n"
                 "   Damage: 1 (Always Same)\n\nA small electric thing.");
    std::unique_ptr<MOB> two(MOB::create(MOB_TWO));
    // Its own name takes the place of the kind's, both in the heading, with a capital, and in the
    // key looked up; there is no mob::bob, so the notice of a missing entry ends the text.
    two->myName.strcpy("bob");
    EXPECT_EQ(two->getLongDescription().strcmp(
                  "Bob - Health: 2 / 2\n\nAttack: electrical discharge (zap)\n"
                  "   Damage: 2 (Always Same)\n\nMissing text entry: \"mob::bob\".\n"),
              0)
        << two->getLongDescription().buffer();

    // The variables are shared and keep their values until they are set again, so each lookup must
    // follow the setup it tests.
    two->setupTextVariables();
    EXPECT_STREQ(text_lookupvariable("MOBNAME"), "bob");
    EXPECT_STREQ(text_lookupvariable("A_MOBNAME"), "a bob");
    EXPECT_STREQ(text_lookupvariable("MOBNAMES"), "bob's");
    EXPECT_STREQ(text_lookupvariable("MOBDEPTH"), "2");
}

TEST_F(DescribeTest, TheAvatar)
{
    MAP *map = fix_emptyLevel();
    fix_room(map, {"###", "#@#", "###"});
    MOB *avatar = map->myAvatar;
    // Health is shown as it stands, 1000 against a maximum of 20, with no cap.
    EXPECT_STREQ(avatar->getLongDescription().buffer(),
                 "You - Health: 1000 / 20\n\nAttack: fists (punch)\n   Damage: 10 (Widely Spread)\n"
                 "\nMissing text entry: \"mob::you\".\n");
    avatar->setupTextVariables();
    EXPECT_STREQ(text_lookupvariable("A_MOBNAME"), "you");
    EXPECT_STREQ(text_lookupvariable("MOBNAMES"), "your");
    // The map is a plain pointer, so it is deleted by hand; the checks above are EXPECT, which go
    // on after a failure, so this line is still reached.
    delete map;
}

TEST_F(DescribeTest, ItemsByClass)
{
    int sword = newItemKind(ITEMCLASS_WEAPON, "sword");
    // A weapon's figures come from its melee attack, so the sword shows those of the fists: 10,
    // widely spread, no bonus, physical.
    GAMEDEF::itemdef(sword)->melee_attack = ATTACK_FISTS;
    int mail = newItemKind(ITEMCLASS_ARMOUR, "mail");
    GAMEDEF::itemdef(mail)->damagereduction = 2;
    int ring = newItemKind(ITEMCLASS_RING, "band");
    int potion = newItemKind(ITEMCLASS_POTION, "fizz");
    std::unique_ptr<ITEM> s(ITEM::create(ITEM_NAMES(sword), 0));
    std::unique_ptr<ITEM> m(ITEM::create(ITEM_NAMES(mail), 0));
    std::unique_ptr<ITEM> r(ITEM::create(ITEM_NAMES(ring), 0));
    std::unique_ptr<ITEM> p(ITEM::create(ITEM_NAMES(potion), 0));

    EXPECT_STREQ(s->getDetailedDescription().buffer(),
                 "Average Damage: 10\nDistribution: Widely Spread\nTo Hit Bonus: 0\n"
                 "Element: physical\n");
    EXPECT_STREQ(s->getLongDescription().buffer(),
                 "Sword\n\nAverage Damage: 10\nDistribution: Widely Spread\nTo Hit Bonus: 0\n"
                 "Element: physical\n\nSharp.");
    EXPECT_STREQ(m->getLongDescription().buffer(), "Mail\n\nDamage Reduction: 2\n\n");
    // Unidentified: no statistics, no base type.
    EXPECT_STREQ(r->getDetailedDescription().buffer(), "");
    EXPECT_STREQ(r->getLongDescription().buffer(), "Band\n\n");
    // A missing entry shows only line breaks.
    EXPECT_STREQ(p->getLongDescription().buffer(), "Fizz\n\n");
    // Once known, the potion is headed by and looked up under its identified name, so item::water
    // is found; the kind's name moves to the base type line. The entry ends without a line break,
    // hence "Wet.Base Type".
    p->markMagicClassKnown();
    EXPECT_STREQ(p->getLongDescription().buffer(), "Water\n\nWet.Base Type: Fizz\n\n");
    r->markMagicClassKnown();
    EXPECT_STREQ(r->getDetailedDescription().buffer(), "");
    EXPECT_STREQ(r->getLongDescription().buffer(), "Plain ring\n\nBase Type: Band\n\n");

    // A stack of two gives the plural with its count in both forms, no article being added, and
    // only an apostrophe for the possessive.
    m->setStackCount(2);
    m->setupTextVariables();
    EXPECT_STREQ(text_lookupvariable("ITEMNAME"), "2 mails");
    EXPECT_STREQ(text_lookupvariable("A_ITEMNAME"), "2 mails");
    EXPECT_STREQ(text_lookupvariable("ITEMNAMES"), "2 mails'");
    EXPECT_STREQ(text_lookupvariable("ITEMDEPTH"), "0");
    EXPECT_STREQ(text_lookupvariable("ITEMCLASS"), "armour");
}

} // namespace

namespace {

// A second suite name for the same fixture class; googletest runs SetUpTestSuite for each suite,
// so the entries are loaded here too.
typedef DescribeTest ItemQuestionTest;

// Without an engine the question is answered empty: the kind keeps its name, and the item's
// text variables were set for the prompt.
TEST_F(ItemQuestionTest, NamingWithoutAnEngineKeepsTheName)
{
    int kind = GAMEDEF::createNewItemDef();
    std::unique_ptr<ITEM> item(ITEM::create(ITEM_NAMES(kind), 0));
    item->setStackCount(2);
    item->ensureNamed();
    EXPECT_STREQ(item->defn()->name, "unnamed");
    EXPECT_STREQ(text_lookupvariable("ITEMNAME"), "2 unnameds");
    // A named kind asks nothing.
    std::unique_ptr<ITEM> gold(ITEM::create(ITEM_GOLD, 0));
    // Setting up a prompt would have replaced ITEMNAME with this item's name; the value left by
    // the first item shows that none took place.
    gold->ensureNamed();
    EXPECT_STREQ(text_lookupvariable("ITEMNAME"), "2 unnameds");
}

} // namespace
