// Distance layers: counted blocks shared copy-on-write by a level and its copies.

#include "world/distlayers.h"

#include "core/assert.h"

#include <algorithm>
#include <cstddef>
#include <new>

// Counts references on two levels, the table and each layer, so that copying a table copies only
// pointers and a shared layer's values are duplicated only on a write. A writer calls own first,
// then values, clear or permute on the result. The layer counts that own raises are what later
// make values copy.
DISTLAYERS::LAYER *
DISTLAYERS::newLayer(int area)
{
    // One block holds the header and the values behind it. The values start unset, so each caller
    // must fill all of them.
    void *block = ::operator new(sizeof(LAYER) + sizeof(int) * size_t(area));
    LAYER *layer = new (block) LAYER;
    layer->myArea = area;
    return layer;
}

void
DISTLAYERS::releaseLayer(LAYER *layer)
{
    // The releasing thread must see every write of the other holders before it frees.
    if (layer && layer->myRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        layer->~LAYER();
        ::operator delete(layer);
    }
}

DISTLAYERS::~DISTLAYERS()
{
    for (LAYER *layer : myLayers)
        releaseLayer(layer);
}

DISTLAYERS *
DISTLAYERS::share(DISTLAYERS *table)
{
    if (table)
        table->myRefs.fetch_add(1, std::memory_order_relaxed);
    return table;
}

void
DISTLAYERS::release(DISTLAYERS *table)
{
    if (table && table->myRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete table;
}

DISTLAYERS *
DISTLAYERS::own(DISTLAYERS *table)
{
    if (!table)
        return new DISTLAYERS;
    // Acquire: the other holders' last reads come before this holder's writes.
    if (table->myRefs.load(std::memory_order_acquire) == 1)
        return table;
    DISTLAYERS *copy = new DISTLAYERS;
    // Each layer gains its reference before the old table is released: if the other holders have
    // let go meanwhile, that release frees the table, and the layers must outlive it.
    for (int slot = 0; slot < NUM_LAYERS; slot++) {
        copy->myLayers[slot] = table->myLayers[slot];
        if (LAYER *layer = copy->myLayers[slot])
            layer->myRefs.fetch_add(1, std::memory_order_relaxed);
    }
    release(table);
    return copy;
}

int *
DISTLAYERS::values(int slot, int area)
{
    LAYER *&layer = myLayers[slot];
    if (!layer) {
        layer = newLayer(area);
        std::fill_n(layer->values(), area, -1);
    } else if (layer->myRefs.load(std::memory_order_acquire) != 1) {
        LAYER *copy = newLayer(layer->myArea);
        std::copy_n(layer->values(), layer->myArea, copy->values());
        releaseLayer(layer);
        layer = copy;
    }
    ORB_ASSERT(layer->myArea == area);
    return layer->values();
}

void
DISTLAYERS::clear(int slot)
{
    releaseLayer(myLayers[slot]);
    myLayers[slot] = nullptr;
}

void
DISTLAYERS::permute(const int *to, int area)
{
    for (LAYER *&layer : myLayers) {
        if (!layer)
            continue;
        ORB_ASSERT(layer->myArea == area);
        LAYER *moved = newLayer(area);
        // A fresh layer leaves other holders' values alone and lets squares move without
        // overwriting unread ones. `to` must hit each square once, or some stay unset.
        for (int i = 0; i < area; i++)
            moved->values()[to[i]] = layer->values()[i];
        releaseLayer(layer);
        layer = moved;
    }
}
