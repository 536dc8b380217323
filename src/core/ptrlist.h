#pragma once
// PTRLIST: the program's growable list, a window [myStart, myStart + myEntries) into an array
// of slots. Removing from the front moves the window; the array is compacted when the window
// reaches its end. Vacated slots of a type with a destructor are reset to a default value so
// they keep nothing alive; those of plain values (pointers, numbers, positions) are left as
// they are, since the window alone says what is live.
// PTRLIST takes no lock. QUEUE: a PTRLIST guarded by a LOCK and a CONDITION, the channel
// between threads (first in, first out).

#include "core/assert.h"
#include "core/rand.h"
#include "core/thread.h"

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <utility>

template <typename T> class PTRLIST
{
public:
    PTRLIST() = default;
    // Deep copy, so records holding a list can be copied by value.
    PTRLIST(const PTRLIST &other) { *this = other; }
    PTRLIST &operator=(const PTRLIST &other);
    // The same elements as `other`, in the array already held when it is large enough.
    void refill(const PTRLIST &other);
    ~PTRLIST() { delete[] myArray; }

    int entries() const { return myEntries; }
    T &operator()(int idx)
    {
        ORB_ASSERT(idx >= 0 && idx < myEntries);
        return myArray[myStart + idx];
    }
    T operator()(int idx) const
    {
        ORB_ASSERT(idx >= 0 && idx < myEntries);
        return myArray[myStart + idx];
    }
    void set(int idx, T value);
    void append(T value);
    // The first element, or a default value on an empty list.
    T removeFirst();
    void removeAt(int idx);
    // Removes every element equal to `value`, keeping the order of the others.
    void removePtr(T value);
    // Appends default elements until idx exists, then returns it.
    T &indexAnywhere(int idx);
    void clear();
    void shuffle();
    void stableSort();

    T *myArray = nullptr;
    int myStart = 0;
    int myEntries = 0;
    int myCapacity = 0;

private:
    void makeRoom();
    // Resets the vacated slots [from, to) where a slot can keep something alive.
    static void vacate(T *from, T *to)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            std::fill(from, to, T());
    }
};

template <typename T> class QUEUE
{
public:
    QUEUE() = default;
    QUEUE(const QUEUE &) = delete;
    QUEUE &operator=(const QUEUE &) = delete;

    // Appends and wakes one waiting consumer.
    void append(const T &value);
    // Takes the oldest element into `out`; false at once when there is none.
    bool remove(T &out);
    // Blocks until an element arrives, then takes it.
    T waitAndRemove();
    void clear();
    // The length without taking the lock: a hint that may be stale by the time it is used.
    int peekEntries() const { return myPeekEntries.load(std::memory_order_relaxed); }

    // Callers may hold myLock around several operations and wait on myCond with it, but
    // change myList only through the operations above.
    PTRLIST<T> myList;
    LOCK myLock;
    CONDITION myCond;
    std::atomic<int> myPeekEntries{0};
};

template <typename T>
PTRLIST<T> &
PTRLIST<T>::operator=(const PTRLIST &other)
{
    if (this == &other)
        return *this;
    T *array = other.myEntries ? new T[other.myEntries]() : nullptr;
    for (int i = 0; i < other.myEntries; i++)
        array[i] = other(i);
    delete[] myArray;
    myArray = array;
    myStart = 0;
    myEntries = myCapacity = other.myEntries;
    return *this;
}

// Like the assignment, but the array is kept when it is large enough: a list copied again
// and again from lists of about the same length allocates nothing.
template <typename T>
void
PTRLIST<T>::refill(const PTRLIST &other)
{
    if (this == &other)
        return;
    if (myCapacity < other.myEntries) {
        *this = other;
        return;
    }
    int live = myStart + myEntries;
    vacate(myArray + std::min(std::max(myStart, other.myEntries), live), myArray + live);
    std::copy_n(other.myArray + other.myStart, other.myEntries, myArray);
    myStart = 0;
    myEntries = other.myEntries;
}

template <typename T>
void
PTRLIST<T>::set(int idx, T value)
{
    ORB_ASSERT(idx < entries());
    ORB_ASSERT(idx >= 0);
    myArray[myStart + idx] = std::move(value);
}

// The window touches the end of the array. When at most half the slots are live, slide the
// window back to slot 0 in place, so that a list used as a queue stays bounded by the most
// it ever held at once; otherwise grow to capacity * 2 + 10.
template <typename T>
void
PTRLIST<T>::makeRoom()
{
    if (myStart > 0 && myEntries <= myCapacity / 2) {
        std::move(myArray + myStart, myArray + myStart + myEntries, myArray);
        vacate(myArray + myEntries, myArray + myStart + myEntries);
        myStart = 0;
        return;
    }
    int capacity = myCapacity * 2 + 10;
    T *array = new T[capacity]();
    std::move(myArray + myStart, myArray + myStart + myEntries, array);
    delete[] myArray;
    myArray = array;
    myCapacity = capacity;
    myStart = 0;
}

template <typename T>
void
PTRLIST<T>::append(T value)
{
    if (myStart + myEntries >= myCapacity)
        makeRoom();
    myArray[myStart + myEntries] = std::move(value);
    myEntries++;
}

template <typename T>
T
PTRLIST<T>::removeFirst()
{
    if (myEntries == 0)
        return T();
    T first = std::move((*this)(0));
    vacate(myArray + myStart, myArray + myStart + 1);
    myStart++;
    myEntries--;
    if (myEntries == 0)
        myStart = 0;
    return first;
}

template <typename T>
void
PTRLIST<T>::removeAt(int idx)
{
    ORB_ASSERT(idx >= 0);
    ORB_ASSERT(idx < entries());
    std::move(myArray + myStart + idx + 1, myArray + myStart + myEntries, myArray + myStart + idx);
    myEntries--;
    vacate(myArray + myStart + myEntries, myArray + myStart + myEntries + 1);
}

template <typename T>
void
PTRLIST<T>::removePtr(T value)
{
    int write = 0;
    for (int read = 0; read < myEntries; read++) {
        if (myArray[myStart + read] == value)
            continue;
        if (read != write)
            myArray[myStart + write] = std::move(myArray[myStart + read]);
        write++;
    }
    vacate(myArray + myStart + write, myArray + myStart + myEntries);
    myEntries = write;
}

template <typename T>
T &
PTRLIST<T>::indexAnywhere(int idx)
{
    while (myEntries <= idx)
        append(T());
    return (*this)(idx);
}

template <typename T>
void
PTRLIST<T>::clear()
{
    vacate(myArray + myStart, myArray + myStart + myEntries);
    myEntries = 0;
    myStart = 0;
}

// Fisher-Yates from the back: a list of n elements draws exactly n - 1 numbers.
template <typename T>
void
PTRLIST<T>::shuffle()
{
    for (int i = myEntries - 1; i >= 1; i--) {
        int j = rand_choice(i + 1);
        if (j != i)
            std::swap((*this)(i), (*this)(j));
    }
}

template <typename T>
void
PTRLIST<T>::stableSort()
{
    std::stable_sort(myArray + myStart, myArray + myStart + myEntries);
}

template <typename T>
void
QUEUE<T>::append(const T &value)
{
    AUTOLOCK hold(myLock);
    myList.append(value);
    myPeekEntries.store(myList.entries(), std::memory_order_relaxed);
    myCond.trigger();
}

template <typename T>
bool
QUEUE<T>::remove(T &out)
{
    AUTOLOCK hold(myLock);
    if (!myList.entries())
        return false;
    out = myList.removeFirst();
    myPeekEntries.store(myList.entries(), std::memory_order_relaxed);
    return true;
}

template <typename T>
T
QUEUE<T>::waitAndRemove()
{
    AUTOLOCK hold(myLock);
    T out;
    while (!remove(out))
        myCond.wait(myLock);
    return out;
}

template <typename T>
void
QUEUE<T>::clear()
{
    AUTOLOCK hold(myLock);
    myList.clear();
    myPeekEntries.store(0, std::memory_order_relaxed);
}
