#pragma once
// The fields of each definition record, in file order, with the list or vocabulary that an
// int field refers to. One table serves the reader, the writer and the reference check.

#include "defs/defrecords.h"

#include <span>
#include <variant>

enum DEFREF_NAMES : int
{
    DEFREF_NONE,
    DEFREF_ATTR,
    DEFREF_ATTACK,
    DEFREF_EFFECT,
    DEFREF_ELEMENT,
    DEFREF_ITEMCLASS,
    DEFREF_SPELL,
    DEFREF_ITEM,
    DEFREF_ARMOURSLOT,
    DEFREF_AI,
    DEFREF_DISTRIBUTION,
    DEFREF_ROOMTYPE,
    DEFREF_EFFECTCLASS,
};

template <typename T> struct DEFFIELD
{
    const char *key;
    std::variant<int T::*, u8 T::*, bool T::*, const char * T::*, DEFVAL<int> T::*, DEFVAL<u8> T::*,
                 DEFVAL<bool> T::*, DEFVAL<const char *> T::*>
        member;
    DEFREF_NAMES ref = DEFREF_NONE; // int fields only
    bool nullable = false;          // a text field where an empty text means none
};

template <typename T> std::span<const DEFFIELD<T>> def_fields();

// The number of values that a reference of the given kind may take (0 .. n-1).
int def_refLimit(DEFREF_NAMES ref);
