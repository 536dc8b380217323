#pragma once
// DEFLIST: one kind's list of definition records, read by every thread without a lock.
// Appends and clears take glbGamedefLock (the caller holds it); a read is two loads. A slot
// that a reader may be reading never moves: when the table is full, an append copies it
// into one twice the size and keeps the old one until the next clear, as readers that
// loaded it before may still index it. The count is stored after the slot and its record,
// so a reader that sees an index in range also sees the record it names.

#include "core/assert.h"

#include <algorithm>
#include <atomic>
#include <vector>

template <typename T> class DEFLIST
{
public:
    constexpr DEFLIST() = default;
    DEFLIST(const DEFLIST &) = delete;
    DEFLIST &operator=(const DEFLIST &) = delete;

    int entries() const { return myEntries.load(std::memory_order_acquire); }

    // The bound check stays on in every build.
    T *operator()(int idx) const
    {
        ORB_ASSERT(idx >= 0 && idx < myEntries);
        return myTable.load(std::memory_order_acquire)[idx];
    }

    // Takes ownership of the record.
    void append(T *record)
    {
        int n = myEntries.load(std::memory_order_relaxed);
        T **table = myTable.load(std::memory_order_relaxed);
        if (n == myCapacity) {
            myCapacity = myCapacity ? 2 * myCapacity : 64;
            T **bigger = new T *[myCapacity];
            std::copy(table, table + n, bigger);
            myTables.push_back(bigger);
            myTable.store(bigger, std::memory_order_release);
            table = bigger;
        }
        table[n] = record;
        myEntries.store(n + 1, std::memory_order_release);
    }

    // Deletes every record; nobody may read the list meanwhile.
    void clear()
    {
        T **table = myTable.load(std::memory_order_relaxed);
        for (int i = 0; i < myEntries.load(std::memory_order_relaxed); i++)
            delete table[i];
        myEntries.store(0, std::memory_order_release);
        myTable.store(nullptr, std::memory_order_release);
        for (T **old : myTables)
            delete[] old;
        myTables.clear();
        myCapacity = 0;
    }

private:
    std::atomic<int> myEntries{0};
    std::atomic<T **> myTable{nullptr};
    int myCapacity = 0;
    // Every table made since the last clear, the newest last.
    std::vector<T **> myTables;
};
