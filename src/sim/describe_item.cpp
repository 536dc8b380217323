// Item descriptions and the items' text variables.

#include "sim/describe.h"

#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/item.h"

// Appends a text entry on a line of its own; a missing or empty entry gives the line break
// alone.
static void
describe_appendEntry(BUF &text, const char *key)
{
    BUF entry = text_lookup("item", key);
    text.strcat("\n");
    // A failed lookup is recognised by the wording of the returned text. If that wording changes,
    // this prefix must change with it, or the message would appear in the description.
    if (entry.strlen() && !entry.startsWith("Missing text entry: "))
        text.strcat(entry.buffer());
}

static BUF
describe_ring(int base)
{
    BUF text;
    text.reference("");
    // An index outside the ring table gives empty text, which getLongDescription treats as having
    // no detail section.
    if (base < 0 || base >= NUM_RINGS)
        return text;
    const RING_DEF &ring = glb_ringdefs[base];
    if (ring.element) {
        BUF element = gram_capitalize(describe_elementName(ring.element));
        // The sign selects the label and is then removed: 20 prints "Resist: 20", -20 prints
        // "Vulnerable: 20", and 0 counts as resist.
        if (ring.resist >= 0)
            text.sprintf("%s Resist: %d\n", element.buffer(), ring.resist);
        else
            text.sprintf("%s Vulnerable: %d\n", element.buffer(), -ring.resist);
    }
    // Built in a separate buffer and appended, because text may already hold the element line.
    if (ring.deflection) {
        BUF line;
        line.sprintf("Deflection: %d\n", ring.deflection);
        text.strcat(line.buffer());
    }
    return text;
}

BUF
ITEM::getDetailedDescription() const
{
    ITEM_DEF *def = defn();
    BUF text;
    text.reference("");
    if (isMelee()) {
        // A melee item's figures come from the attack definition it refers to, not from the item's
        // own record.
        ATTACK_DEF *attack = GAMEDEF::attackdef(def->melee_attack);
        text.sprintf("Average Damage: %d\nDistribution: %s\nTo Hit Bonus: %d\nElement: %s\n",
                     attack->damage.get(), describe_distributionName(attack->distribution),
                     attack->chancebonus.get(), describe_elementName(attack->element));
    } else if (isArmour()) {
        // A ring whose magic class is still unknown falls through with empty text, so its powers
        // are not revealed early.
        text.sprintf("Damage Reduction: %d\n", def->damagereduction.get());
    } else if (isRing() && isMagicClassKnown()) {
        text = describe_ring(getMagicClass());
    }
    return text;
}

BUF
ITEM::getLongDescription() const
{
    BUF text = gram_capitalize(getName());
    text.strcat("\n");
    BUF detail = getDetailedDescription();
    // The blank line is added only together with details, so items without them show no extra gap.
    if (detail.strlen()) {
        text.strcat("\n");
        text.strcat(detail.buffer());
    }
    // The entry is keyed by the raw name, while the heading above uses getName.
    describe_appendEntry(text, getRawName().buffer());
    // The definition's name and its entry would give away what a potion or ring is, so both wait
    // until the class is known.
    if ((isPotion() || isRing()) && isMagicClassKnown()) {
        text.strcat("Base Type: ");
        text.strcat(gram_capitalize(defn()->name).buffer());
        text.strcat("\n");
        describe_appendEntry(text, defn()->name);
    }
    return text;
}

void
ITEM::setupTextVariables() const
{
    BUF name = getName();
    BUF value;
    // As with creatures, the article must supply any space before the name.
    value.sprintf("%s%s", gram_getarticle(name.buffer()), name.buffer());
    text_registervariable("A_ITEMNAME", value.buffer());
    text_registervariable("ITEMNAME", name.buffer());
    text_registervariable("ITEMNAMES", gram_makepossessive(name).buffer());
    ITEM_DEF *def = defn();
    value.sprintf("%d", def->depth.get());
    text_registervariable("ITEMDEPTH", value.buffer());
    text_registervariable("ITEMCLASS", GAMEDEF::itemclassdef(def->itemclass)->name);
}
