// The world definition file: one block per record, kind by kind in keyword order.

#include "defs/deffile.h"

#include "core/atomicfile.h"
#include "defs/deffields.h"
#include "defs/gamedef.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// What the file operations need of one kind.
struct DEFKIND
{
    int (*count)();
    int (*create)();
    void (*load)(int idx, DEFREADER &in);
    void (*save)(int idx, std::ostream &os);
    void (*repair)(int idx, const char *keyword, const char *source);
};

int
def_refLimit(DEFREF_NAMES ref)
{
    switch (ref) {
    case DEFREF_NONE:
        break;
    case DEFREF_ATTR:
        return GAMEDEF::getNumAttr();
    case DEFREF_ATTACK:
        return GAMEDEF::getNumAttack();
    case DEFREF_EFFECT:
        return GAMEDEF::getNumEffect();
    case DEFREF_ELEMENT:
        return GAMEDEF::getNumElement();
    case DEFREF_ITEMCLASS:
        return GAMEDEF::getNumItemclass();
    case DEFREF_SPELL:
        return GAMEDEF::getNumSpell();
    case DEFREF_ITEM:
        return GAMEDEF::getNumItem();
    case DEFREF_ARMOURSLOT:
        return GAMEDEF::getNumArmourslot();
    case DEFREF_AI:
        return NUM_AIS;
    case DEFREF_DISTRIBUTION:
        return NUM_DISTRIBUTIONS;
    case DEFREF_ROOMTYPE:
        return NUM_ROOMTYPES;
    case DEFREF_EFFECTCLASS:
        return NUM_EFFECTCLASSES;
    }
    return 0;
}

template <typename T>
static void
lcl_repair(T &rec, int idx, const char *keyword, const char *source)
{
    if constexpr (!std::is_empty_v<T>) {
        static const T defaults{};
        for (const DEFFIELD<T> &field : def_fields<T>()) {
            if (field.ref == DEFREF_NONE)
                continue;
            int T::*member = std::get<int T::*>(field.member);
            int limit = def_refLimit(field.ref);
            if (rec.*member >= 0 && rec.*member < limit)
                continue;
            fprintf(stderr, "orbelline: %s: %s %d: %s %d is out of range 0 to %d; reset to %d\n",
                    source, keyword, idx, field.key, rec.*member, limit - 1, defaults.*member);
            rec.*member = defaults.*member;
        }
    }
}

template <typename T, T *(*GET)(int), int (*COUNT)(), int (*CREATE)()>
static constexpr DEFKIND
lcl_kind()
{
    return DEFKIND{
        COUNT,
        CREATE,
        [](int idx, DEFREADER &in) { GET(idx)->loadData(in); },
        [](int idx, std::ostream &os) { GET(idx)->saveData(os); },
        [](int idx, const char *keyword, const char *source) {
            lcl_repair(*GET(idx), idx, keyword, source);
        },
    };
}

// In the order of glb_defkeywords.
static const DEFKIND glbDefKinds[DEF_NUMKINDS] = {
    lcl_kind<MOB_DEF, GAMEDEF::mobdef, GAMEDEF::getNumMob, GAMEDEF::createNewMobDef>(),
    lcl_kind<ATTR_DEF, GAMEDEF::attrdef, GAMEDEF::getNumAttr, GAMEDEF::createNewAttrDef>(),
    lcl_kind<TILE_DEF, GAMEDEF::tiledef, GAMEDEF::getNumTile, GAMEDEF::createNewTileDef>(),
    lcl_kind<ITEM_DEF, GAMEDEF::itemdef, GAMEDEF::getNumItem, GAMEDEF::createNewItemDef>(),
    lcl_kind<ITEMCLASS_DEF, GAMEDEF::itemclassdef, GAMEDEF::getNumItemclass,
             GAMEDEF::createNewItemclassDef>(),
    lcl_kind<ARMOURSLOT_DEF, GAMEDEF::armourslotdef, GAMEDEF::getNumArmourslot,
             GAMEDEF::createNewArmourslotDef>(),
    lcl_kind<ATTACK_DEF, GAMEDEF::attackdef, GAMEDEF::getNumAttack, GAMEDEF::createNewAttackDef>(),
    lcl_kind<POTION_DEF, GAMEDEF::potiondef, GAMEDEF::getNumPotion, GAMEDEF::createNewPotionDef>(),
    lcl_kind<ELEMENT_DEF, GAMEDEF::elementdef, GAMEDEF::getNumElement,
             GAMEDEF::createNewElementDef>(),
    lcl_kind<GAMERULES_DEF, GAMEDEF::gamerulesdef, GAMEDEF::getNumGameRules,
             GAMEDEF::createNewGameRulesDef>(),
    lcl_kind<LEVEL_DEF, GAMEDEF::leveldef, GAMEDEF::getNumLevel, GAMEDEF::createNewLevelDef>(),
    lcl_kind<EFFECT_DEF, GAMEDEF::effectdef, GAMEDEF::getNumEffect, GAMEDEF::createNewEffectDef>(),
    lcl_kind<SPELL_DEF, GAMEDEF::spelldef, GAMEDEF::getNumSpell, GAMEDEF::createNewSpellDef>(),
};

void
GAMEDEF::repairReferences(const char *source)
{
    AUTOLOCK hold(glbGamedefLock);
    for (int k = 0; k < DEF_NUMKINDS; k++) {
        for (int i = 0; i < glbDefKinds[k].count(); i++)
            glbDefKinds[k].repair(i, glb_defkeywords[k], source);
    }
}

// A keyword opens a record of its kind; its body follows when the next token is "{".
// Anything else outside a block is passed over.
static void
lcl_readBlocks(std::istream &is)
{
    DEFREADER in(is);
    for (DEFTOKEN tok = in.next(); !tok.atEnd; tok = in.next()) {
        int kind = tok.keyword();
        if (kind < 0)
            continue;
        int idx = glbDefKinds[kind].create();
        DEFTOKEN brace = in.next();
        if (brace.is("{"))
            glbDefKinds[kind].load(idx, in);
        else
            in.pushBack(brace);
    }
}

void
GAMEDEF::load(const char *path)
{
    AUTOLOCK hold(glbGamedefLock);
    std::ifstream is(path, std::ios::binary | std::ios::ate);
    if (!is) {
        reset(true);
        return;
    }
    // Every few bytes of a file can make a record; a bound on the file bounds the memory.
    if (is.tellg() > DEF_MAXFILESIZE) {
        fprintf(stderr, "orbelline: %s is larger than %d bytes; using the built-in definitions\n",
                path, DEF_MAXFILESIZE);
        reset(true);
        return;
    }
    is.seekg(0);
    reset(false);
    lcl_readBlocks(is);
    completeBuiltins(path);
    repairReferences(path);
}

bool
GAMEDEF::save(const char *path)
{
    std::ostringstream os;
    {
        AUTOLOCK hold(glbGamedefLock);
        for (int k = 0; k < DEF_NUMKINDS; k++) {
            for (int i = 0; i < glbDefKinds[k].count(); i++) {
                os << glb_defkeywords[k] << "\n{\n";
                glbDefKinds[k].save(i, os);
                os << "}\n\n";
            }
        }
    }
    return atomicfile_ensureFolderOf(path) && atomicfile_write(path, os.str());
}
