// The world definition file: one block per record, kind by kind in keyword order.

#include "defs/deffile.h"

#include "core/assert.h"
#include "core/atomicfile.h"
#include "core/notice.h"
#include "core/readfile.h"
#include "defs/deffields.h"
#include "defs/gamedef.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

// What the file operations need of one kind.
struct DEFKIND
{
    int (*count)();
    int (*create)();
    void (*load)(int idx, DEFREADER &in);
    void (*save)(int idx, std::ostream &os);
    bool (*repair)(int idx, const char *keyword, const char *source);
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

// True when a field was reset.
template <typename T>
static bool
lcl_repair(T &rec, int idx, const char *keyword, const char *source)
{
    bool repaired = false;
    if constexpr (!std::is_empty_v<T>) {
        static const T defaults{};
        for (const DEFFIELD<T> &field : def_fields<T>()) {
            if (field.ref == DEFREF_NONE)
                continue;
            std::visit(
                [&](auto member) {
                    if constexpr (std::is_same_v<defval_plain_t<decltype(rec.*member)>, int>) {
                        int value = rec.*member;
                        int limit = def_refLimit(field.ref);
                        if (value >= 0 && value < limit)
                            return;
                        int reset = defaults.*member;
                        notice_say("orbelline: %s: %s %d: %s %d is out of range 0 to %d; "
                                   "reset to %d",
                                   source, keyword, idx, field.key, value, limit - 1, reset);
                        rec.*member = reset;
                        repaired = true;
                    } else {
                        ORB_ASSERT(!"a reference field holds an int");
                    }
                },
                field.member);
        }
    }
    return repaired;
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
            return lcl_repair(*GET(idx), idx, keyword, source);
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

bool
GAMEDEF::repairReferences(const char *source)
{
    AUTOLOCK hold(glbGamedefLock);
    bool repaired = false;
    for (int k = 0; k < DEF_NUMKINDS; k++) {
        for (int i = 0; i < glbDefKinds[k].count(); i++)
            repaired |= glbDefKinds[k].repair(i, glb_defkeywords[k], source);
    }
    return repaired;
}

// A token outside a block body is a keyword, a brace or a word passed over: plain ASCII.
static bool
lcl_refuseDamaged(const DEFTOKEN &tok, const std::string &bytes, BUF &why)
{
    if (!tok.damaged() && !tok.odd())
        return false;
    why = readfile_damageReason(bytes, std::min(tok.damageAt, tok.oddAt));
    return true;
}

// A damaged block body: the record goes back to its built-in row, or to the kind's defaults.
static void
lcl_restoreDamaged(int kind, int idx, size_t at, const std::string &bytes, const char *path)
{
    bool builtin = GAMEDEF::restoreRecord(kind, idx);
    notice_say("orbelline: %s: %s %d %s; reset to %s", path, glb_defkeywords[kind], idx,
               readfile_damageReason(bytes, at).buffer(),
               builtin ? "its built-in definition" : "the defaults");
}

// A keyword opens a record of its kind; its body follows when the next token is "{".
// Anything else outside a block is passed over. False, as soon as a kind would pass
// DEF_MAXRECORDS or a damaged byte lies outside a block body (where it may have been a
// keyword, and every record after it would change its number), for a file refused whole.
// A damaged body repairs its record.
static bool
lcl_readBlocks(std::istream &is, const std::string &bytes, const char *path, BUF &why,
               bool &repaired)
{
    DEFREADER in(is, bytes);
    for (DEFTOKEN tok = in.next();; tok = in.next()) {
        if (lcl_refuseDamaged(tok, bytes, why))
            return false;
        if (tok.atEnd)
            return true;
        int kind = tok.keyword();
        if (kind < 0)
            continue;
        if (glbDefKinds[kind].count() >= DEF_MAXRECORDS) {
            why.sprintf("holds more than %d %s records", DEF_MAXRECORDS, glb_defkeywords[kind]);
            return false;
        }
        int idx = glbDefKinds[kind].create();
        DEFTOKEN brace = in.next();
        if (lcl_refuseDamaged(brace, bytes, why))
            return false;
        if (!brace.is("{")) {
            in.pushBack(brace);
            continue;
        }
        in.myDamageAt = std::string::npos;
        glbDefKinds[kind].load(idx, in);
        if (in.myDamageAt != std::string::npos) {
            lcl_restoreDamaged(kind, idx, in.myDamageAt, bytes, path);
            repaired = true;
        }
    }
}

// The file as read, while the database holds a repaired form of it: the next save keeps
// it beside the file it writes. Loads and saves come from one thread, the UI thread.
static std::string glbDefReadPath;
static std::string glbDefReadBytes;

// A file refused whole goes out of the way of the next start, so that nothing writes over
// it; the message when it cannot be moved.
static BUF
lcl_setAside(const char *path, const char *why)
{
    std::string bad;
    BUF error;
    if (atomicfile_setAside(path, bad))
        notice_say("orbelline: the world file \"%s\" %s; kept as \"%s\", using the built-in "
                   "definitions",
                   path, why, bad.c_str());
    else
        error.sprintf("the world file \"%s\" %s and cannot be moved aside (%s)", path, why,
                      strerror(errno));
    return error;
}

BUF
GAMEDEF::load(const char *path)
{
    AUTOLOCK hold(glbGamedefLock);
    glbDefReadPath.clear();
    std::string().swap(glbDefReadBytes);
    READFILE file = readfile_read(path, DEF_MAXFILESIZE);
    BUF why = file.reason();
    if (file.ok()) {
        reset(false);
        std::istringstream is(file.myBytes);
        is.seekg(readfile_bomLength(file.myBytes.c_str()));
        bool repaired = false;
        if (lcl_readBlocks(is, file.myBytes, path, why, repaired)) {
            repaired |= completeBuiltins(path);
            if (repairReferences(path) || repaired) {
                glbDefReadPath = path;
                glbDefReadBytes.swap(file.myBytes);
            }
            return BUF();
        }
    }
    reset(true);
    BUF error;
    if (file.myStatus == READFILE_UNREADABLE)
        error.sprintf("the world file \"%s\" %s", path, why.buffer());
    else if (file.myStatus != READFILE_ABSENT)
        error = lcl_setAside(path, why.buffer());
    return error;
}

// Before a repaired file is written over, the file as read is kept as "<path>.old" (or the
// next free name: an older copy stays).
static bool
lcl_keepAsRead(const char *path)
{
    if (glbDefReadPath != path)
        return true;
    std::string old;
    if (!atomicfile_keepCopy((glbDefReadPath + ".old").c_str(), glbDefReadBytes, old))
        return false;
    notice_say("orbelline: the world file \"%s\" was repaired when read; kept as read in "
               "\"%s\"",
               path, old.c_str());
    glbDefReadPath.clear();
    std::string().swap(glbDefReadBytes);
    return true;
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
    return atomicfile_ensureFolderOf(path) && lcl_keepAsRead(path) &&
           atomicfile_write(path, os.str());
}
