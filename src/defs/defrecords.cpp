// Field tables of the definition records and the generic key-line reader and writer.

#include "defs/deffields.h"
#include "defs/deffile.h"
#include "defs/glbdef.h"

#include <istream>
#include <ostream>

// Maps each definition record to a table of its fields and uses that table to write the record as
// key and value lines and to read it back. An ORB_DEF_IO line gives a record its saveData and
// loadData, which pass it to lcl_saveFields and lcl_loadFields; both walk def_fields, and
// std::visit picks the conversion from the member's type. The key text is the member's own name,
// so renaming a member changes the file format. Damage met while reading is left in the DEFREADER,
// where the caller finds it after loadData returns.
#define F(T, key, ...)                                                                             \
    DEFFIELD<T>                                                                                    \
    {                                                                                              \
#key, &T::key, ##__VA_ARGS__                                                               \
    }

// T is no parameter here: the compiler takes it from the return type, which is how each
// specialization binds to its record. The reference check in deffile.cpp calls the same functions,
// so it links against these definitions.
template <>
std::span<const DEFFIELD<MOB_DEF>>
def_fields()
{
    // Static, because the returned span only points at the array. Order decides the order of the
    // lines written; reading goes by key, so lines may stand in any order. A field added here
    // keeps its default when an older file lacks it, and the key of a field taken out is passed
    // over along with its value. A DEFREF kind belongs on int fields only, as lcl_repair asserts
    // on others.
    static const DEFFIELD<MOB_DEF> fields[] = {
        F(MOB_DEF, symbol),
        F(MOB_DEF, attr, DEFREF_ATTR),
        F(MOB_DEF, name),
        F(MOB_DEF, isfriendly),
        F(MOB_DEF, melee_attack, DEFREF_ATTACK),
        F(MOB_DEF, set_range),
        F(MOB_DEF, range_valid),
        F(MOB_DEF, range_attack, DEFREF_ATTACK),
        F(MOB_DEF, range_range),
        F(MOB_DEF, range_recharge),
        F(MOB_DEF, range_symbol),
        F(MOB_DEF, range_attr, DEFREF_ATTR),
        F(MOB_DEF, set_hp),
        F(MOB_DEF, max_hp),
        F(MOB_DEF, max_mp),
        F(MOB_DEF, set_damagereduction),
        F(MOB_DEF, damagereduction),
        F(MOB_DEF, dodgebonus),
        F(MOB_DEF, depth),
        F(MOB_DEF, set_rarity),
        F(MOB_DEF, rarity),
        F(MOB_DEF, set_ai),
        F(MOB_DEF, ai, DEFREF_AI),
        F(MOB_DEF, set_corpsechance),
        F(MOB_DEF, corpsechance),
        F(MOB_DEF, corpse_effect, DEFREF_EFFECT),
        F(MOB_DEF, loot),
        F(MOB_DEF, set_special),
        F(MOB_DEF, vulnerability, DEFREF_ELEMENT),
        F(MOB_DEF, resistance, DEFREF_ELEMENT),
        F(MOB_DEF, isslow),
        F(MOB_DEF, isfast),
        F(MOB_DEF, isvampire),
        F(MOB_DEF, hidefromlos),
        F(MOB_DEF, isregenerate),
        F(MOB_DEF, passwall),
        F(MOB_DEF, candig),
        F(MOB_DEF, swallows),
        F(MOB_DEF, breeder),
        F(MOB_DEF, isthief),
        F(MOB_DEF, canleap),
        F(MOB_DEF, sightrange),
        F(MOB_DEF, totalkillsever),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<ITEM_DEF>>
def_fields()
{
    // DEFREF_NONE is spelled out for gaintxt and losetxt only to reach the nullable flag behind
    // it. Null is written as "" and, with the flag, read back as null; in the other text fields ""
    // comes back as an empty text.
    static const DEFFIELD<ITEM_DEF> fields[] = {
        F(ITEM_DEF, name),
        F(ITEM_DEF, timer),
        F(ITEM_DEF, set_rarity),
        F(ITEM_DEF, rarity),
        F(ITEM_DEF, depth),
        F(ITEM_DEF, isflag),
        F(ITEM_DEF, symbol),
        F(ITEM_DEF, attr, DEFREF_ATTR),
        F(ITEM_DEF, exclusive),
        F(ITEM_DEF, itemclass, DEFREF_ITEMCLASS),
        F(ITEM_DEF, potion_effect, DEFREF_EFFECT),
        F(ITEM_DEF, spell, DEFREF_SPELL),
        F(ITEM_DEF, gaintxt, DEFREF_NONE, true),
        F(ITEM_DEF, losetxt, DEFREF_NONE, true),
        F(ITEM_DEF, needtarget),
        F(ITEM_DEF, unstackable),
        F(ITEM_DEF, startstack),
        F(ITEM_DEF, melee_attack, DEFREF_ATTACK),
        F(ITEM_DEF, set_damagereduction),
        F(ITEM_DEF, damagereduction),
        F(ITEM_DEF, armourslot, DEFREF_ARMOURSLOT),
        F(ITEM_DEF, range_range),
        F(ITEM_DEF, range_power),
        F(ITEM_DEF, range_consistency),
        F(ITEM_DEF, range_area),
        F(ITEM_DEF, range_verb),
        F(ITEM_DEF, range_symbol),
        F(ITEM_DEF, range_attr, DEFREF_ATTR),
        F(ITEM_DEF, ammo, DEFREF_ITEM),
        F(ITEM_DEF, startsbroken),
        F(ITEM_DEF, discardextra),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<TILE_DEF>>
def_fields()
{
    static const DEFFIELD<TILE_DEF> fields[] = {
        F(TILE_DEF, symbol),          F(TILE_DEF, attr, DEFREF_ATTR),
        F(TILE_DEF, legend),          F(TILE_DEF, ispassable),
        F(TILE_DEF, istransparent),   F(TILE_DEF, isphaseable),
        F(TILE_DEF, isdiggable),      F(TILE_DEF, describe),
        F(TILE_DEF, semitransparent), F(TILE_DEF, forbidrandomwander),
        F(TILE_DEF, roomcolor),       F(TILE_DEF, roomsymbol),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<ATTR_DEF>>
def_fields()
{
    // With no reference among the fields, the repair after a load has nothing to check here.
    static const DEFFIELD<ATTR_DEF> fields[] = {
        F(ATTR_DEF, bg_r), F(ATTR_DEF, bg_g), F(ATTR_DEF, bg_b),  F(ATTR_DEF, fg_r),
        F(ATTR_DEF, fg_g), F(ATTR_DEF, fg_b), F(ATTR_DEF, pulse),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<SPELL_DEF>>
def_fields()
{
    // The item field refers to ITEM records while ITEM_DEF has a spell field that refers back, so
    // neither kind can be checked until both are loaded. That is why references are stored as read
    // and repaired after the last block: with 5 items, 0 to 4 pass and 5 is reset to the default.
    static const DEFFIELD<SPELL_DEF> fields[] = {
        F(SPELL_DEF, name),
        F(SPELL_DEF, verb),
        F(SPELL_DEF, symbol),
        F(SPELL_DEF, attr, DEFREF_ATTR),
        F(SPELL_DEF, mana),
        F(SPELL_DEF, needsdir),
        F(SPELL_DEF, radius),
        F(SPELL_DEF, effect, DEFREF_EFFECT),
        F(SPELL_DEF, item, DEFREF_ITEM),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<ATTACK_DEF>>
def_fields()
{
    static const DEFFIELD<ATTACK_DEF> fields[] = {
        F(ATTACK_DEF, verb),
        F(ATTACK_DEF, noun),
        F(ATTACK_DEF, effect, DEFREF_EFFECT),
        F(ATTACK_DEF, element, DEFREF_ELEMENT),
        F(ATTACK_DEF, damage),
        F(ATTACK_DEF, chancebonus),
        F(ATTACK_DEF, distribution, DEFREF_DISTRIBUTION),
        F(ATTACK_DEF, set_special),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<EFFECT_DEF>>
def_fields()
{
    // The limits of type and distribution are enum sizes fixed at compile time, while that of
    // element is the number of ELEMENT records loaded.
    static const DEFFIELD<EFFECT_DEF> fields[] = {
        F(EFFECT_DEF, type, DEFREF_EFFECTCLASS),
        F(EFFECT_DEF, element, DEFREF_ELEMENT),
        F(EFFECT_DEF, duration),
        F(EFFECT_DEF, amount),
        F(EFFECT_DEF, distribution, DEFREF_DISTRIBUTION),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<LEVEL_DEF>>
def_fields()
{
    static const DEFFIELD<LEVEL_DEF> fields[] = {
        F(LEVEL_DEF, numcreated),
        F(LEVEL_DEF, set_roomtype),
        F(LEVEL_DEF, roomtype, DEFREF_ROOMTYPE),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<ITEMCLASS_DEF>>
def_fields()
{
    static const DEFFIELD<ITEMCLASS_DEF> fields[] = {
        F(ITEMCLASS_DEF, name),
        F(ITEMCLASS_DEF, neededdeaths),
        F(ITEMCLASS_DEF, symbol),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<ARMOURSLOT_DEF>>
def_fields()
{
    static const DEFFIELD<ARMOURSLOT_DEF> fields[] = {
        F(ARMOURSLOT_DEF, name),
        F(ARMOURSLOT_DEF, coverage),
    };
    return fields;
}

template <>
std::span<const DEFFIELD<POTION_DEF>>
def_fields()
{
    static const DEFFIELD<POTION_DEF> fields[] = {F(POTION_DEF, name)};
    return fields;
}

template <>
std::span<const DEFFIELD<ELEMENT_DEF>>
def_fields()
{
    static const DEFFIELD<ELEMENT_DEF> fields[] = {F(ELEMENT_DEF, name)};
    return fields;
}

template <>
std::span<const DEFFIELD<GAMERULES_DEF>>
def_fields()
{
    // An empty table still gives a valid block: nothing is written between the braces, and the
    // reader consumes pairs up to the "}" without storing them.
    return {};
}

#undef F

//
// The generic reader and writer.
//

template <typename T>
static void
lcl_saveFields(const T &rec, std::ostream &os)
{
    for (const DEFFIELD<T> &field : def_fields<T>()) {
        os << "    " << field.key << ' ';
        std::visit(
            [&](auto member) {
                using V = defval_plain_t<decltype(rec.*member)>;
                // defval_plain_t removes the DEFVAL wrapper, so a plain and a wrapped member take
                // the same branch. Text goes through def_quote to stay one token; a name with a
                // bare blank would split in two and shift every later key and value. The cast to
                // int makes a u8 print as a number: a symbol '@' is written as 64, not as the
                // character.
                if constexpr (std::is_same_v<V, bool>)
                    os << (rec.*member ? "true" : "false");
                else if constexpr (std::is_same_v<V, const char *>)
                    os << def_quote(rec.*member).buffer();
                else
                    os << (int)(rec.*member);
            },
            field.member);
        os << '\n';
    }
}

template <typename T>
static void
lcl_store(T &rec, const DEFFIELD<T> &field, const BUF &value)
{
    // The buffer is null for an empty quoted token and at the end of the input; the conversions
    // below then see an empty text, which makes an int 0.
    const char *text = value.buffer() ? value.buffer() : "";
    std::visit(
        [&](auto member) {
            using V = defval_plain_t<decltype(rec.*member)>;
            // Text is copied by def_harden because the record keeps a bare pointer that must
            // outlive the token.
            if constexpr (std::is_same_v<V, bool>)
                rec.*member = def_parseBool(text);
            else if constexpr (std::is_same_v<V, u8>)
                rec.*member = def_parseU8(text);
            else if constexpr (std::is_same_v<V, int>)
                rec.*member = def_parseInt(text);
            else
                rec.*member = field.nullable && !*text ? nullptr : def_harden(text);
        },
        field.member);
}

// Reads key/value pairs up to the block's "}". A bare keyword where a key or value was due
// means the block lost its "}": it is left for the caller, which starts a new block on it.
// A byte beyond plain ASCII in a key, or in a value where no text is due, is damage.
template <typename T>
static void
lcl_loadFields(T &rec, DEFREADER &in)
{
    // Fields that the block does not name end up with their defaults, not with what the record
    // held before.
    rec = T();
    for (;;) {
        DEFTOKEN key = in.next();
        // Noted before the tests for the end, so that it also counts on the token that closes the
        // block. Reading goes on after damage: the rest of the body must be consumed for the next
        // record to start in the right place.
        if (key.odd())
            in.noteDamage(key.oddAt);
        if (key.atEnd || key.closesBlock())
            return;
        if (key.keyword() >= 0) {
            in.pushBack(key);
            return;
        }
        DEFTOKEN value = in.next();
        // A key without a value is dropped and its field keeps the default. In "max_hp ITEM {" the
        // bare ITEM goes back to the reader and opens the next record; in quotes it would be an
        // ordinary value.
        if (value.closesBlock())
            return;
        if (value.keyword() >= 0) {
            in.pushBack(value);
            return;
        }
        // A key that matches no field has its value skipped, which keeps the pairs in step. When a
        // key occurs twice, the later value wins.
        for (const DEFFIELD<T> &field : def_fields<T>()) {
            if (key.text.strcmp(field.key))
                continue;
            // A text member may be plain or wrapped in DEFVAL, so both alternatives of the variant
            // are tested.
            bool text = std::holds_alternative<const char * T::*>(field.member) ||
                        std::holds_alternative<DEFVAL<const char *> T::*>(field.member);
            if (value.odd() && !text)
                in.noteDamage(value.oddAt);
            lcl_store(rec, field, value.text);
        }
        if (value.atEnd)
            return;
    }
}

// The DEFREADER form shares the caller's reader, so a keyword pushed back and any damage noted
// reach the caller. The istream form makes a reader without the bytes, which sets no damage
// offsets.
#define ORB_DEF_IO(T)                                                                              \
    void T::saveData(std::ostream &os) const                                                       \
    {                                                                                              \
        lcl_saveFields(*this, os);                                                                 \
    }                                                                                              \
    void T::loadData(DEFREADER &in)                                                                \
    {                                                                                              \
        lcl_loadFields(*this, in);                                                                 \
    }                                                                                              \
    void T::loadData(std::istream &is)                                                             \
    {                                                                                              \
        DEFREADER in(is);                                                                          \
        lcl_loadFields(*this, in);                                                                 \
    }

// These lines must follow the def_fields specializations, since a specialization has to be
// declared before the use that would instantiate it. A new record type needs a table above and a
// line here.
ORB_DEF_IO(MOB_DEF)
ORB_DEF_IO(ITEM_DEF)
ORB_DEF_IO(TILE_DEF)
ORB_DEF_IO(ATTR_DEF)
ORB_DEF_IO(SPELL_DEF)
ORB_DEF_IO(ATTACK_DEF)
ORB_DEF_IO(EFFECT_DEF)
ORB_DEF_IO(LEVEL_DEF)
ORB_DEF_IO(ITEMCLASS_DEF)
ORB_DEF_IO(ARMOURSLOT_DEF)
ORB_DEF_IO(POTION_DEF)
ORB_DEF_IO(ELEMENT_DEF)
ORB_DEF_IO(GAMERULES_DEF)
