#pragma once
// DISTLAYERS: the distance layers of one room, shared copy-on-write by a level and its copies
// (the engine's live level and the snapshots it publishes), so that a copy costs the same
// with no keyed layer or with all of them. The table and each layer are counted blocks; a
// layer that was never written, or was cleared, is missing and reads -1 everywhere. A write
// through a table or a layer that someone else holds first makes a private copy of it: no
// holder ever sees another's writes. The counts are atomic because a snapshot may be
// released on another thread; only the engine thread writes.

#include <atomic>

class DISTLAYERS
{
public:
    // The level's 64 distance-map slots and the maps it keeps besides them (DISTKEPT).
    static constexpr int NUM_LAYERS = 192;

    // A counted reference to the table (null stays null).
    static DISTLAYERS *share(DISTLAYERS *table);
    // Drops a reference; the last one frees the table and its layers' references.
    static void release(DISTLAYERS *table);
    // The table the caller may write: the table itself when the caller's is the only
    // reference, else a private copy that takes over the caller's reference; a new empty
    // table for null.
    static DISTLAYERS *own(DISTLAYERS *table);

    // Square `index` of layer `slot`.
    int get(int slot, int index) const
    {
        const LAYER *layer = myLayers[slot];
        return layer ? layer->values()[index] : -1;
    }
    bool has(int slot) const { return myLayers[slot] != nullptr; }
    // On an owned table only, as the three below: a missing layer of `area` squares is made
    // first, all -1.
    void set(int slot, int index, int value, int area) { values(slot, area)[index] = value; }
    // The writable values of layer `slot`: made first (all -1) when missing, copied first
    // when another table shares it. Valid until the layer is next cleared or permuted.
    int *values(int slot, int area);
    // Every square of the layer becomes -1.
    void clear(int slot);
    // Moves every layer's values: square i goes to square to[i].
    void permute(const int *to, int area);

private:
    // A layer's count and size, followed by its values.
    struct LAYER
    {
        std::atomic<int> myRefs{1};
        int myArea = 0;
        int *values() { return reinterpret_cast<int *>(this + 1); }
        const int *values() const { return reinterpret_cast<const int *>(this + 1); }
    };
    static LAYER *newLayer(int area);
    static void releaseLayer(LAYER *layer);

    DISTLAYERS() = default;
    ~DISTLAYERS();
    DISTLAYERS(const DISTLAYERS &) = delete;
    DISTLAYERS &operator=(const DISTLAYERS &) = delete;

    std::atomic<int> myRefs{1};
    LAYER *myLayers[NUM_LAYERS] = {};
};
