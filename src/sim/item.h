#pragma once
// ITEM: one thing on the floor or in a pack, or a status effect that a creature carries.
// Also the process-wide unique-id counter shared with creatures and the item
// identification tables (which kinds are known, and their base types).

#include "core/buf.h"
#include "core/grammar.h"
#include "core/ptrlist.h"
#include "defs/glbdef.h"
#include "world/pos.h"

#include <atomic>
#include <iosfwd>

class MOB;

typedef unsigned char u8;

// The next unique id of creatures and items.
extern std::atomic<int> glbUniqueId;
int glb_allocUID();
// Raises the counter above an id read back from a saved game.
void glb_reportUID(int id);

// Size of the binary item record.
constexpr int ITEM_RECORDSIZE = 46;

// A staged copy of the identification tables, read in full before it replaces them.
struct ITEM_IDTABLE
{
    PTRLIST<bool> myKnown;
    PTRLIST<int> myBaseType;
};

class ITEM
{
public:
    // Definition 0, count 1, untimed, no id, invalid position.
    ITEM();
    // Takes the item off its square's list.
    ~ITEM();
    ITEM(const ITEM &) = delete;

    // Creators return a new item that the caller owns, on no square.
    static ITEM *create(ITEM_NAMES kind, int depth);
    // The random loot of a new level; may append new definitions; null when the class is
    // still locked by the avatar's death count.
    static ITEM *createRandomBalanced(int depth);
    static ITEM *createRandom(int depth);
    static ITEM_NAMES itemFromHash(unsigned hash, int depth);
    // Same id and position; on no square's list.
    ITEM *copy() const;
    // Makes this item such a copy of src, in place.
    void copyFrom(const ITEM &src);
    // The same with a new id.
    ITEM *createCopy() const;

    // Off the old square, onto the new one. The new square may merge the item into a
    // stack and delete it: never touch the item after moving it onto a square.
    void move(POS pos);
    void clearAllPos();

    ITEM_NAMES getDefinition() const { return myDefinition; }
    ITEM_DEF *defn() const;
    int getTimer() const { return myTimer; }
    int getStackCount() const { return myCount; }
    void setStackCount(int count) { myCount = count; }
    int getUID() const { return myUID; }
    POS getPos() const { return myPos; }
    bool isBroken() const { return myBroken; }
    void setBroken(bool broken) { myBroken = broken; }
    bool isEquipped() const { return myEquipped; }
    void setEquipped(bool equipped) { myEquipped = equipped; }
    ELEMENT_NAMES getElement() const { return myElement; }
    void setElement(ELEMENT_NAMES element) { myElement = element; }
    MOB_NAMES getCorpseMob() const { return myCorpseMob; }
    void setCorpseMob(MOB_NAMES kind) { myCorpseMob = kind; }
    void setTimer(int timer) { myTimer = timer; }

    ITEMCLASS_NAMES getItemClass() const;
    bool isMelee() const { return getItemClass() == 1; }
    bool isRanged() const { return getItemClass() == 2; }
    bool isArmour() const { return getItemClass() == 3; }
    bool isPotion() const { return getItemClass() == 4; }
    bool isSpellbook() const { return getItemClass() == 5; }
    bool isRing() const { return getItemClass() == 6; }
    bool isFood() const { return getItemClass() == 7; }
    // A status effect ("isflag").
    bool isFlag() const;
    // Timer 0 or more.
    bool isTimed() const { return myTimer >= 0; }

    VERB_PERSON getPerson() const { return VERB_IT; }
    void getLook(u8 &symbol, ATTR_NAMES &attr) const;
    void getRangeStats(int &range, int &power, int &consistency, int &area) const;
    int getRangeArea() const;
    int getRangeRange() const;
    EFFECT_NAMES corpseEffect() const;

    // Stacking: whether `other` may merge into this item, and the merge itself (the caller
    // deletes `other` afterwards).
    bool canStackWith(const ITEM *other) const;
    void combineItem(const ITEM *other);
    // One tick of the timer; true when the item has expired.
    bool runHeartbeat();

    BUF getRawName() const;
    BUF getSingleName() const;
    BUF getName() const;
    BUF getArticleName() const;

    // Identification of the item's kind. The tables are shared with the UI thread, which
    // names items of its snapshot while the engine thread changes them.
    bool isMagicClassKnown() const;
    int getMagicClass() const;
    void markMagicClassKnown();
    static bool isKindKnown(ITEM_NAMES kind);
    static int kindMagicClass(ITEM_NAMES kind);
    static void initSystem();
    static void saveGlobal(std::ostream &os);
    // Reads an identification record. A damaged record changes nothing and gives false.
    static bool loadGlobal(std::istream &is);
    // The two halves of loadGlobal, for a reader that installs only a whole, checked file.
    static bool readGlobal(std::istream &is, ITEM_IDTABLE &table);
    static void installGlobal(const ITEM_IDTABLE &table);

    void save(std::ostream &os) const;
    // Reads an item record; null (nothing allocated) for a damaged record.
    static ITEM *load(std::istream &is);

    // Questions during play.
    void ensureNamed();
    void ensureCorpseEffect();
    static void ensurePotionEffect(ITEM_NAMES kind);

    // Descriptions and text variables.
    void setupTextVariables() const;
    BUF getDetailedDescription() const;
    BUF getLongDescription() const;

    ITEM_NAMES myDefinition;
    ELEMENT_NAMES myElement;
    MOB_NAMES myCorpseMob;
    POS myPos;
    int myCount;
    int myTimer;
    int myUID;
    int myReserved;
    bool myBroken;
    bool myEquipped;

private:
    // Every field, for copyFrom alone.
    ITEM &operator=(const ITEM &) = default;
};
