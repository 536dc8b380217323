#pragma once
// DEFVAL: one field of a definition record that play changes while other threads read it.
// The engine names kinds, counts kills and stores the answers to its questions in its own
// turn while the UI draws and describes from the same records, so every read and write of
// such a field is atomic. A number is loaded and stored relaxed (each field is a value of
// its own; a reader sees the old value or the new one). A text is published by swapping its
// pointer (release) and read with acquire, so the characters written before the swap are
// seen with it; records never free their texts, so an old pointer a reader still holds stays
// valid. On the machines we build for both orders are plain loads and stores: lock-free
// reads cost what they did.
//
// A DEFVAL has the size, alignment and value of its type, converts to it, and is assigned
// and copied (value by value) like it, so records stay aggregates with member defaults,
// built-in tables stay constant-initialised, and the world file's field tables read and
// write them by member pointer.

#include <atomic>
#include <type_traits>

template <typename T> class DEFVAL
{
public:
    constexpr DEFVAL(T value = T()) : myValue(value) {}
    DEFVAL(const DEFVAL &other) : myValue(other.get()) {}
    DEFVAL &operator=(const DEFVAL &other)
    {
        set(other.get());
        return *this;
    }
    DEFVAL &operator=(T value)
    {
        set(value);
        return *this;
    }

    operator T() const { return get(); }
    // A number field that holds an enumeration's value casts to it, as an int does.
    template <typename E>
    requires std::is_enum_v<E> && std::is_integral_v<T>
    explicit operator E() const { return E(get()); }
    T get() const { return myValue.load(LOAD_ORDER); }
    void set(T value) { myValue.store(value, STORE_ORDER); }

private:
    static constexpr std::memory_order LOAD_ORDER =
        std::is_pointer_v<T> ? std::memory_order_acquire : std::memory_order_relaxed;
    static constexpr std::memory_order STORE_ORDER =
        std::is_pointer_v<T> ? std::memory_order_release : std::memory_order_relaxed;

    std::atomic<T> myValue;
    static_assert(std::atomic<T>::is_always_lock_free);
};

// The plain type of a record field, DEFVAL or not.
template <typename T> struct DEFVAL_PLAIN
{
    using type = T;
};
template <typename T> struct DEFVAL_PLAIN<DEFVAL<T>>
{
    using type = T;
};
template <typename T> using defval_plain_t = typename DEFVAL_PLAIN<std::remove_cvref_t<T>>::type;
