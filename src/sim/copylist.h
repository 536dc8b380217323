#pragma once
// Copying a list of owned creatures or items into a list that already holds some: the
// objects held are overwritten in place (copyFrom), the missing ones are new copies (copy)
// and the surplus ones are deleted, so that a level copied into the storage of an older copy
// allocates next to nothing. The result is the same as a fresh list of copies.

#include "core/ptrlist.h"

template <typename T>
void
copy_listInto(PTRLIST<T *> &mine, const PTRLIST<T *> &src)
{
    while (mine.entries() > src.entries()) {
        int last = mine.entries() - 1;
        T *surplus = mine(last);
        mine.removeAt(last);
        // Detached first, so that its destructor touches no square's list.
        surplus->clearAllPos();
        delete surplus;
    }
    for (int i = 0; i < src.entries(); i++) {
        if (i < mine.entries())
            mine(i)->copyFrom(*src(i));
        else
            mine.append(src(i)->copy());
    }
}
