// Descriptions of definitions (effects, attacks, spells, special abilities) and of creatures,
// and the creatures' text variables.

#include "sim/describe.h"

#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"

// Turns definition records and a creature's current state into player-readable text, returned as
// BUF values. Effect text is the shared building block: attack and spell descriptions append it
// through one helper, which drops the label when the effect has nothing to say. A creature's long
// description combines its name, health, melee attack text and an entry looked up under that same
// name. The name chosen by getName also feeds the text variables, so a change there affects the
// display, the lookup key and the variables together.
const char *
describe_elementName(int element)
{
    return GAMEDEF::elementdef(element)->name;
}

const char *
describe_distributionName(int distribution)
{
    // The range check comes before indexing, so -1 or NUM_DISTRIBUTIONS gives an empty string
    // instead of reading outside the table.
    if (distribution < 0 || distribution >= NUM_DISTRIBUTIONS)
        return "";
    return glb_distributiondefs[distribution];
}

BUF
MOB::buildEffectDescr(EFFECT_NAMES effect)
{
    BUF text;
    // Starting from an empty string means EFFECT_NONE, and an effect class without a case below,
    // return empty text that callers can test with strlen.
    text.reference("");
    if (effect == EFFECT_NONE)
        return text;
    EFFECT_DEF *def = GAMEDEF::effectdef(effect);
    const char *dist = describe_distributionName(def->distribution);
    // Each class prints just the fields it uses: instant effects show amount and distribution,
    // lasting ones show duration. An amount of 5 in the heal class becomes "Heals 5 (...)", with
    // the distribution name in the brackets.
    switch (def->type) {
    case EFFECTCLASS_HEAL:
        text.sprintf("Heals %d (%s)", def->amount.get(), dist);
        break;
    case EFFECTCLASS_GAINMANA:
        text.sprintf("Regains %d (%s) mana", def->amount.get(), dist);
        break;
    case EFFECTCLASS_LOSEMANA:
        text.sprintf("Drains %d (%s) mana", def->amount.get(), dist);
        break;
    case EFFECTCLASS_GAINFOOD:
        text.sprintf("Creates %d (%s) food", def->amount.get(), dist);
        break;
    case EFFECTCLASS_LOSEFOOD:
        text.sprintf("Consumes %d (%s) food", def->amount.get(), dist);
        break;
    case EFFECTCLASS_POISON:
        text.sprintf("Poisons for %d turns", def->duration.get());
        break;
    case EFFECTCLASS_CUREPOISON:
        text.reference("Cures poison");
        break;
    case EFFECTCLASS_DAMAGE:
        text.sprintf("Causes %d %s damage (%s)", def->amount.get(),
                     describe_elementName(def->element), dist);
        break;
    case EFFECTCLASS_RESIST:
        text.sprintf("Resist %s for %d turns", describe_elementName(def->element),
                     def->duration.get());
        break;
    case EFFECTCLASS_VULNERABLE:
        text.sprintf("Vulnerable to %s for %d turns", describe_elementName(def->element),
                     def->duration.get());
        break;
    }
    return text;
}

// Appends "<prefix><effect text>\n" when the effect has a description.
static void
describe_appendEffect(BUF &text, const char *prefix, int effect)
{
    BUF effectText = MOB::buildEffectDescr(EFFECT_NAMES(effect));
    // An empty description returns before the prefix is written, so no bare "Effect: " label is
    // left behind.
    if (!effectText.strlen())
        return;
    text.strcat(prefix);
    text.strcat(effectText.buffer());
    text.strcat("\n");
}

BUF
MOB::buildAttackDescr(ATTACK_NAMES attack)
{
    ATTACK_DEF *def = GAMEDEF::attackdef(attack);
    BUF text, line;
    text.sprintf("Attack: %s (%s)\n", def->noun.get(), def->verb.get());
    line.sprintf("   Damage: %d (%s)\n", def->damage.get(),
                 describe_distributionName(def->distribution));
    text.strcat(line.buffer());
    // Only a zero bonus is left out; a penalty still shows, so -2 prints "Bonus to Hit: -2".
    if (def->chancebonus) {
        line.sprintf("   Bonus to Hit: %d\n", def->chancebonus.get());
        text.strcat(line.buffer());
    }
    // Physical is treated as the ordinary case, so the element line appears just for other
    // elements.
    if (def->element != ELEMENT_PHYSICAL) {
        line.sprintf("   Element: %s\n", describe_elementName(def->element));
        text.strcat(line.buffer());
    }
    describe_appendEffect(text, "   Effect: ", def->effect);
    return text;
}

BUF
MOB::buildSpellDescr(SPELL_NAMES spell)
{
    SPELL_DEF *def = GAMEDEF::spelldef(spell);
    BUF text, line;
    text.sprintf("Spell: %s (%s)\n", def->name.get(), def->verb.get());
    line.sprintf("Mana: %d\nRadius: %d\n", def->mana.get(), def->radius.get());
    text.strcat(line.buffer());
    text.strcat(def->needsdir ? "Targetted\n" : "Targets Self\n");
    describe_appendEffect(text, "Effect: ", def->effect);
    return text;
}

BUF
MOB::buildSpecialDescr(MOB_NAMES kind)
{
    MOB_DEF *def = GAMEDEF::mobdef(kind);
    BUF text;
    text.reference("");
    // The separator is written before a word when text already exists, which avoids a leading or
    // trailing comma: slow plus digging gives "slow, digs".
    auto add = [&text](const char *word) {
        if (text.strlen())
            text.strcat(", ");
        text.strcat(word);
    };
    BUF element;
    // Element 0 means no resistance here, and the vulnerability test below reads 0 the same way.
    if (def->resistance) {
        element.sprintf("resist %s", describe_elementName(def->resistance));
        add(element.buffer());
    }
    if (def->vulnerability) {
        element.sprintf("vulnerable to %s", describe_elementName(def->vulnerability));
        add(element.buffer());
    }
    // Row order fixes the order of the words in the result; a new trait needs just another row.
    const struct
    {
        bool has;
        const char *word;
    } flags[] = {{def->isslow, "slow"},        {def->isfast, "fast"},
                 {def->isvampire, "vampiric"}, {def->isregenerate, "regenerates"},
                 {def->candig, "digs"},        {def->swallows, "engulfs"},
                 {def->breeder, "breeds"},     {def->isthief, "steals"},
                 {def->canleap, "leaps"}};
    for (const auto &flag : flags) {
        if (flag.has)
            add(flag.word);
    }
    return text;
}

BUF
MOB::getName() const
{
    BUF name;
    // The avatar test comes first, so the avatar is "you" even when it has a name of its own.
    // Other creatures use their own non-empty name, then fall back to the definition's.
    if (isAvatar())
        name.reference("you");
    else if (myName.isstring() && myName.strlen())
        name = myName;
    else
        name.reference(defn()->name);
    return name;
}

BUF
MOB::getLongDescription() const
{
    BUF name = getName();
    // The capitalized copy is for display; name itself is kept for the text lookup at the end,
    // where the avatar's key is therefore "you".
    BUF text = gram_capitalize(name);
    BUF line;
    line.sprintf(" - Health: %d / %d\n", myHP, getMaxHP());
    text.strcat(line.buffer());
    ATTACK_NAMES attack = getMeleeAttack();
    // ATTACK_NONE is filtered out here because buildAttackDescr looks its argument up without
    // checking for it.
    if (attack != ATTACK_NONE) {
        text.strcat("\n");
        text.strcat(buildAttackDescr(attack).buffer());
    }
    text.strcat("\n");
    text.strcat(text_lookup("mob", name.buffer()).buffer());
    return text;
}

void
MOB::setupTextVariables() const
{
    BUF name = getName();
    BUF value;
    // No space stands between the two parts, so the article has to bring its own trailing space,
    // or be empty for names that take none.
    value.sprintf("%s%s", gram_getarticle(name.buffer()), name.buffer());
    text_registervariable("A_MOBNAME", value.buffer());
    text_registervariable("MOBNAME", name.buffer());
    text_registervariable("MOBNAMES", gram_makepossessive(name).buffer());
    value.sprintf("%d", myLevel);
    text_registervariable("MOBDEPTH", value.buffer());
}

int
MOB::lookupRingName() const
{
    ITEM *ring = lookupRing();
    // Without a ring the result is 0, so callers need no null check.
    return ring ? ring->getMagicClass() : 0;
}
