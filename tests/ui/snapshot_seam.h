#pragma once
// The UI under an engine that never stops publishing: before every key event a screen reads,
// a new snapshot (a deep copy of the newest, changed by myChange when set) is published and
// the engine lets go of the one before, so that the next redraw frees it. A screen that keeps
// a pointer into a snapshot across a redraw then reads freed memory, which AddressSanitizer
// reports.

#include "editor_fixture.h"
#include "keys_fixture.h"

#include <functional>
#include <string>
#include <vector>

class ITEM;

// A key feed that keeps the text of every distinct frame and calls myBeforeKey before it
// hands out each event.
class SEAMFEED : public EDITORFEED
{
public:
    bool pollKey(TCOD_key_t &key) override;

    std::function<void()> myBeforeKey;
};

class SEAMTEST : public UITEST
{
public:
    // Queues a key script: characters are typed, and <down>, <up>, <home>, <end>, <right>,
    // <enter> and <esc> press those keys.
    void script(const std::string &keys);
    // Whether some frame showed the text.
    bool shown(const std::string &text) const;
    // The avatar of glbMap, after a redraw.
    MOB *hero() { return avatar(); }
    // A new item in the pack of the published level's avatar; call before the first key.
    ITEM *give(ITEM_NAMES kind);
    // A new item kind of the class.
    static ITEM_NAMES newKind(ITEMCLASS_NAMES itemclass);
    using UITEST::commands;
    using UITEST::log;

    // Changes every new snapshot before it is published.
    std::function<void(MAP *)> myChange;
    // Snapshots published by the seam, and key events queued by script.
    int myRenewals = 0;
    int myQueued = 0;

protected:
    void SetUp() override;
    void TearDown() override;

private:
    void renew();

    SEAMFEED mySeam;
};
