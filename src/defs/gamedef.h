#pragma once
// GAMEDEF: the definition database, thirteen growable lists of heap records, one per kind.
// One recursive lock orders the changes to the lists (appends, reset, load, save); counts and
// accessors take no lock and may run on any thread while another appends. Records never move
// and are never removed during play, so a pointer from an accessor stays valid until the next
// reset (that is, the next load). Callers read and write record fields without the lock.
//
// Accessors check 0 <= idx < count in every build and end the program otherwise.

#include "core/buf.h"
#include "core/thread.h"
#include "defs/glbdef.h"

extern LOCK glbGamedefLock;

class GAMEDEF
{
public:
    GAMEDEF() = delete;

    static int getNumMob();
    static int getNumAttr();
    static int getNumTile();
    static int getNumItem();
    static int getNumItemclass();
    static int getNumArmourslot();
    static int getNumAttack();
    static int getNumPotion();
    static int getNumElement();
    static int getNumGameRules();
    static int getNumLevel();
    static int getNumEffect();
    static int getNumSpell();

    static MOB_DEF *mobdef(int idx);
    static ATTR_DEF *attrdef(int idx);
    static TILE_DEF *tiledef(int idx);
    static ITEM_DEF *itemdef(int idx);
    static ITEMCLASS_DEF *itemclassdef(int idx);
    static ARMOURSLOT_DEF *armourslotdef(int idx);
    static ATTACK_DEF *attackdef(int idx);
    static POTION_DEF *potiondef(int idx);
    static ELEMENT_DEF *elementdef(int idx);
    static GAMERULES_DEF *gamerulesdef(int idx);
    static LEVEL_DEF *leveldef(int idx);
    static EFFECT_DEF *effectdef(int idx);
    static SPELL_DEF *spelldef(int idx);

    // Append a record with the kind's defaults; the result is its index.
    static int createNewMobDef();
    static int createNewAttrDef();
    static int createNewTileDef();
    static int createNewItemDef();
    static int createNewItemclassDef();
    static int createNewArmourslotDef();
    static int createNewAttackDef();
    static int createNewPotionDef();
    static int createNewElementDef();
    static int createNewGameRulesDef();
    static int createNewLevelDef();
    static int createNewEffectDef();
    static int createNewSpellDef();

    // Empties every list; with builtins, fills each with copies of its built-in table.
    static void reset(bool builtins);

    // Appends to every list shorter than its built-in table the missing built-in rows, so
    // that each record that the program addresses by number exists. With a source, each
    // completed list is noted on stderr. True when a list was completed.
    static bool completeBuiltins(const char *source = nullptr);
    // Sets record idx of the kind (its index in glb_defkeywords) back to its built-in row,
    // or to the kind's defaults past the built-in rows; true for a built-in row.
    static bool restoreRecord(int kind, int idx);
    // Resets every reference between records that points outside its list or vocabulary
    // to the field's default, with one line on stderr naming the source. True when one was.
    static bool repairReferences(const char *source);

    // The world definition file (defs/deffile.h). load replaces the whole database. A file
    // that does not exist gives the built-in tables. A file refused whole (larger than
    // DEF_MAXFILESIZE, more than DEF_MAXRECORDS records of a kind, or a damaged byte outside
    // a block body: defs/deffile.h) is renamed
    // "<path>.bad", with a line on stderr, and gives the built-in tables too. Whatever the
    // file held, afterwards every built-in index exists and every reference between records
    // is in range. The result is the message, naming the file and the reason, when the file
    // exists but cannot be read (a folder, no permission) or cannot be moved aside: the
    // database is then the built-ins, and the file must not be written over.
    // save replaces the file atomically; false (with a note on stderr) when it failed. When
    // the last load of the same path had to complete or repair it (a reference out of range,
    // a missing built-in record, a block body with a damaged byte), save first keeps the
    // file as read in "<path>.old". Loads and saves come from one thread.
    static BUF load(const char *path);
    static bool save(const char *path);
};
