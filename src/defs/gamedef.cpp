// The definition database: thirteen lists of heap records. One recursive lock orders the
// changes to the lists; reading them takes none (defs/deflist.h).

#include "defs/gamedef.h"

#include "core/notice.h"
#include "defs/deffile.h"
#include "defs/deflist.h"

#include <cstdio>
#include <type_traits>

// Holds the one store of definition records behind GAMEDEF's static functions. Counts and
// accessors go straight to a list in the store, while creation, completion, restoring and reset
// take glbGamedefLock first. Completion and restoring walk the kinds through lcl_eachKind, which
// pairs a list with its built-in table, so its kind numbers must agree with the order of
// glb_defkeywords. A record's index is its position in its list, so appending leaves earlier
// indices valid.
LOCK glbGamedefLock;

// A further kind needs a list here, a call in lcl_eachKind and a clear in GAMEDEF::reset; without
// the last, its old records would survive a reset.
struct DEFLISTS
{
    DEFLIST<MOB_DEF> xtra_mobdefs;
    DEFLIST<ATTR_DEF> xtra_attrdefs;
    DEFLIST<TILE_DEF> xtra_tiledefs;
    DEFLIST<ITEM_DEF> xtra_itemdefs;
    DEFLIST<ITEMCLASS_DEF> xtra_itemclassdefs;
    DEFLIST<ARMOURSLOT_DEF> xtra_armourslotdefs;
    DEFLIST<ATTACK_DEF> xtra_attackdefs;
    DEFLIST<POTION_DEF> xtra_potiondefs;
    DEFLIST<ELEMENT_DEF> xtra_elementdefs;
    DEFLIST<GAMERULES_DEF> xtra_gamerulesdefs;
    DEFLIST<LEVEL_DEF> xtra_leveldefs;
    DEFLIST<EFFECT_DEF> xtra_effectdefs;
    DEFLIST<SPELL_DEF> xtra_spelldefs;
};

// The lists are built before any code runs (constant initialisation, so no static
// constructor elsewhere can come first) and never destroyed: a thread still running at exit
// may read them, and their records stay reachable to the end.
union DEFSTORE {
    // A union does not construct its members by itself, so the constructor has to name lists.
    constexpr DEFSTORE() : lists() {}
    // The empty body is what keeps the lists alive: a union never runs its members' destructors.
    ~DEFSTORE() {}
    DEFLISTS lists;
};
// constinit turns any need for start-up code here into a compile error.
constinit static DEFSTORE theStore;

static DEFLISTS &
lcl_defs()
{
    return theStore.lists;
}

// Copies the record to the heap and returns its index. The count is read under the same lock as
// the append, or another thread's append in between would give the wrong index. In a list of 8 the
// new record makes 9 entries and gets index 8. Text fields copy as pointers, so both records share
// the characters.
template <typename T>
static int
lcl_append(DEFLIST<T> &list, const T &record)
{
    AUTOLOCK hold(glbGamedefLock);
    list.append(new T(record));
    return list.entries() - 1;
}

template <typename T>
static int
lcl_create(DEFLIST<T> &list)
{
    return lcl_append(list, T());
}

// Appends only the missing tail and leaves the records already there as they are. With 5 creatures
// and 8 built-in rows it adds rows 5, 6 and 7. Each row lands at its own index only while nobody
// else appends, so the caller must hold the lock.
template <typename T, typename ROW>
static bool
lcl_complete(DEFLIST<T> &list, int n, ROW row, const char *keyword, const char *source)
{
    // Taken before the loop because entries() grows with each append, and the notice needs the old
    // count.
    int had = list.entries();
    if (had >= n)
        return false;
    for (int i = had; i < n; i++)
        lcl_append(list, row(i));
    // reset passes no source, so an ordinary fill from the tables stays silent.
    if (source)
        notice_say("orbelline: %s: %d %s records; added the built-in ones %d to %d", source, had,
                   keyword, had, n - 1);
    return true;
}

// Calls fn(kind, list, number of built-in rows, row) for each kind in keyword order, where
// row(i) gives built-in row i as a record; true when a call was.
template <typename FN>
static bool
lcl_eachKind(FN fn)
{
    DEFLISTS &l = lcl_defs();
    // Wraps a table as a function from index to record, so that plain tables and the name-only
    // ones below look alike to fn.
    auto rows = [](const auto *table) { return [table](int i) { return table[i]; }; };
    bool any = false;
    // The |= evaluates its right side even when any is already true; a short-circuiting || would
    // skip the kinds after the first true result.
    any |= fn(0, l.xtra_mobdefs, NUM_BUILTIN_MOBS, rows(glb_mobdefs));
    any |= fn(1, l.xtra_attrdefs, NUM_BUILTIN_ATTRS, rows(glb_attrdefs));
    any |= fn(2, l.xtra_tiledefs, NUM_BUILTIN_TILES, rows(glb_tiledefs));
    any |= fn(3, l.xtra_itemdefs, NUM_BUILTIN_ITEMS, rows(glb_itemdefs));
    any |= fn(4, l.xtra_itemclassdefs, NUM_BUILTIN_ITEMCLASSES, rows(glb_itemclassdefs));
    any |= fn(5, l.xtra_armourslotdefs, NUM_BUILTIN_ARMOURSLOTS, rows(glb_armourslotdefs));
    any |= fn(6, l.xtra_attackdefs, NUM_BUILTIN_ATTACKS, rows(glb_attackdefs));
    // This table holds bare names, so each row is built into a record here, as for the elements
    // below.
    any |= fn(7, l.xtra_potiondefs, NUM_BUILTIN_POTIONS,
              [](int i) { return POTION_DEF{.name = glb_potiondefs[i]}; });
    any |= fn(8, l.xtra_elementdefs, NUM_BUILTIN_ELEMENTS,
              [](int i) { return ELEMENT_DEF{.name = glb_elementdefs[i]}; });
    any |= fn(9, l.xtra_gamerulesdefs, NUM_BUILTIN_GAMERULES, rows(glb_gamerulesdefs));
    any |= fn(10, l.xtra_leveldefs, NUM_BUILTIN_LEVELS, rows(glb_leveldefs));
    any |= fn(11, l.xtra_effectdefs, NUM_BUILTIN_EFFECTS, rows(glb_effectdefs));
    any |= fn(12, l.xtra_spelldefs, NUM_BUILTIN_SPELLS, rows(glb_spelldefs));
    return any;
}

// clang-format off
int GAMEDEF::getNumMob() { return lcl_defs().xtra_mobdefs.entries(); }
int GAMEDEF::getNumAttr() { return lcl_defs().xtra_attrdefs.entries(); }
int GAMEDEF::getNumTile() { return lcl_defs().xtra_tiledefs.entries(); }
int GAMEDEF::getNumItem() { return lcl_defs().xtra_itemdefs.entries(); }
int GAMEDEF::getNumItemclass() { return lcl_defs().xtra_itemclassdefs.entries(); }
int GAMEDEF::getNumArmourslot() { return lcl_defs().xtra_armourslotdefs.entries(); }
int GAMEDEF::getNumAttack() { return lcl_defs().xtra_attackdefs.entries(); }
int GAMEDEF::getNumPotion() { return lcl_defs().xtra_potiondefs.entries(); }
int GAMEDEF::getNumElement() { return lcl_defs().xtra_elementdefs.entries(); }
int GAMEDEF::getNumGameRules() { return lcl_defs().xtra_gamerulesdefs.entries(); }
int GAMEDEF::getNumLevel() { return lcl_defs().xtra_leveldefs.entries(); }
int GAMEDEF::getNumEffect() { return lcl_defs().xtra_effectdefs.entries(); }
int GAMEDEF::getNumSpell() { return lcl_defs().xtra_spelldefs.entries(); }

// The pointer is to the live record, so a write through it changes the database itself.
MOB_DEF *GAMEDEF::mobdef(int idx) { return lcl_defs().xtra_mobdefs(idx); }
ATTR_DEF *GAMEDEF::attrdef(int idx) { return lcl_defs().xtra_attrdefs(idx); }
TILE_DEF *GAMEDEF::tiledef(int idx) { return lcl_defs().xtra_tiledefs(idx); }
ITEM_DEF *GAMEDEF::itemdef(int idx) { return lcl_defs().xtra_itemdefs(idx); }
ITEMCLASS_DEF *GAMEDEF::itemclassdef(int idx) { return lcl_defs().xtra_itemclassdefs(idx); }
ARMOURSLOT_DEF *GAMEDEF::armourslotdef(int idx) { return lcl_defs().xtra_armourslotdefs(idx); }
ATTACK_DEF *GAMEDEF::attackdef(int idx) { return lcl_defs().xtra_attackdefs(idx); }
POTION_DEF *GAMEDEF::potiondef(int idx) { return lcl_defs().xtra_potiondefs(idx); }
ELEMENT_DEF *GAMEDEF::elementdef(int idx) { return lcl_defs().xtra_elementdefs(idx); }
GAMERULES_DEF *GAMEDEF::gamerulesdef(int idx) { return lcl_defs().xtra_gamerulesdefs(idx); }
LEVEL_DEF *GAMEDEF::leveldef(int idx) { return lcl_defs().xtra_leveldefs(idx); }
EFFECT_DEF *GAMEDEF::effectdef(int idx) { return lcl_defs().xtra_effectdefs(idx); }
SPELL_DEF *GAMEDEF::spelldef(int idx) { return lcl_defs().xtra_spelldefs(idx); }

int GAMEDEF::createNewMobDef() { return lcl_create(lcl_defs().xtra_mobdefs); }
int GAMEDEF::createNewAttrDef() { return lcl_create(lcl_defs().xtra_attrdefs); }
int GAMEDEF::createNewTileDef() { return lcl_create(lcl_defs().xtra_tiledefs); }
int GAMEDEF::createNewItemDef() { return lcl_create(lcl_defs().xtra_itemdefs); }
int GAMEDEF::createNewItemclassDef() { return lcl_create(lcl_defs().xtra_itemclassdefs); }
int GAMEDEF::createNewArmourslotDef() { return lcl_create(lcl_defs().xtra_armourslotdefs); }
int GAMEDEF::createNewAttackDef() { return lcl_create(lcl_defs().xtra_attackdefs); }
int GAMEDEF::createNewPotionDef() { return lcl_create(lcl_defs().xtra_potiondefs); }
int GAMEDEF::createNewElementDef() { return lcl_create(lcl_defs().xtra_elementdefs); }
int GAMEDEF::createNewGameRulesDef() { return lcl_create(lcl_defs().xtra_gamerulesdefs); }
int GAMEDEF::createNewLevelDef() { return lcl_create(lcl_defs().xtra_leveldefs); }
int GAMEDEF::createNewEffectDef() { return lcl_create(lcl_defs().xtra_effectdefs); }
int GAMEDEF::createNewSpellDef() { return lcl_create(lcl_defs().xtra_spelldefs); }
// clang-format on

void
GAMEDEF::reset(bool builtins)
{
    // Held from the first clear to the refill, so no other locked change can land in between.
    // completeBuiltins takes it again, which works because the lock is recursive.
    AUTOLOCK hold(glbGamedefLock);
    DEFLISTS &l = lcl_defs();
    l.xtra_mobdefs.clear();
    l.xtra_attrdefs.clear();
    l.xtra_tiledefs.clear();
    l.xtra_itemdefs.clear();
    l.xtra_itemclassdefs.clear();
    l.xtra_armourslotdefs.clear();
    l.xtra_attackdefs.clear();
    l.xtra_potiondefs.clear();
    l.xtra_elementdefs.clear();
    l.xtra_gamerulesdefs.clear();
    l.xtra_leveldefs.clear();
    l.xtra_effectdefs.clear();
    l.xtra_spelldefs.clear();
    // The lists are empty now, so completion copies every table whole. Without builtins they stay
    // empty, and no index is valid until records are added.
    if (builtins)
        completeBuiltins();
}

bool
GAMEDEF::completeBuiltins(const char *source)
{
    AUTOLOCK hold(glbGamedefLock);
    return lcl_eachKind([source](int kind, auto &list, int n, auto row) {
        return lcl_complete(list, n, row, glb_defkeywords[kind], source);
    });
}

// Overwrites the record in place, so pointers to it stay valid. For kind 0, index 3 gets the row
// of MOB_TWO and gives true, while index 9, if it exists, gets the defaults and gives false. The
// index must be within the list; an unknown kind changes nothing and gives false.
bool
GAMEDEF::restoreRecord(int kind, int idx)
{
    AUTOLOCK hold(glbGamedefLock);
    return lcl_eachKind([kind, idx](int k, auto &list, int n, auto row) {
        // The list's type differs per kind, so the body is compiled for each and this test picks
        // one at run time. The others add false, leaving the matching kind's result.
        if (k != kind)
            return false;
        using T = std::remove_reference_t<decltype(*list(idx))>;
        *list(idx) = idx < n ? row(idx) : T();
        return idx < n;
    });
}
