// The whole-screen redraw, back to front.

#include "ui/redraw.h"

#include "console/chooser.h"
#include "console/panel.h"
#include "sim/engine.h"
#include "sim/mob.h"
#include "ui/display.h"
#include "ui/firefly.h"
#include "ui/frame.h"
#include "ui/sidepanel.h"
#include "world/map.h"

#include <algorithm>

// These start null, and the redraw tests each one before using it, so it also runs while some of
// them do not exist.
PANEL *glbMessagePanel = nullptr;
PANEL *glbPopUp = nullptr;
PANEL *glbStatusPanel = nullptr;
PANEL *glbWeaponInfo = nullptr;
PANEL *glbVictoryInfo = nullptr;
CHOOSER *glbChooser = nullptr;
CHOOSER *glbLevelBuildStatus = nullptr;
bool glbChooserActive = false;
bool glbPopUpActive = false;

MAP *glbMap = nullptr;
int glbMeditateX = -1;
int glbMeditateY = -1;
int glbInvertX = -1;
int glbInvertY = -1;

namespace {
// Coins and bar: at most this many coins, and half the hit points that fill the bar.
constexpr int COIN_MAX = 550;
// Half the hit points are compared with this, so the bar is full from 920 hit points on, while the
// coin count goes on growing up to 1100.
constexpr int COIN_FULLBAR = 460;

// The square the view was last centred on, and a reference to its level, so that a frame
// without an avatar still shows where the last one stood.
POS theMapCenter;
MAP *theCenterMap = nullptr;
// Black backgrounds behind the status panel, made on first use.
FIRETEX *theClearTex = nullptr;

// Counts the new map before releasing the old one: when both are the same map with a count of 1,
// it goes to 2 and back to 1 instead of reaching 0 and being freed. Null empties the slot.
void
replaceRef(MAP *&slot, MAP *map)
{
    if (map)
        map->incRef();
    if (slot)
        slot->decRef();
    slot = map;
}

// Renews glbMap. Unlike replaceRef it adds no reference, since the one from copyMap is already
// owned; counting it again would keep every snapshot alive. Without an engine glbMap becomes null.
void
takeSnapshot()
{
    MAP *map = glbEngine ? glbEngine->copyMap() : nullptr;
    // copyMap's reference passes to glbMap.
    if (glbMap)
        glbMap->decRef();
    glbMap = map;
}

// Centre, highlight and coin target from the avatar; true when it is blind.
bool
followAvatar(MOB *avatar)
{
    bool meditating = avatar->myMeditatePos.valid();
    // The view is centred on the meditated square, so the highlight is the middle cell of the
    // display. A dead avatar gets no highlight, though the view still centres on that square.
    if (avatar->getHP() > 0 && meditating && glbDisplay) {
        glbMeditateX = glbDisplay->myX + glbDisplay->myW / 2;
        glbMeditateY = glbDisplay->myY + glbDisplay->myH / 2;
    }
    // Keeps the level of theMapCenter alive after glbMap has moved on to a snapshot that has no
    // avatar.
    replaceRef(theCenterMap, glbMap);
    theMapCenter = meditating ? avatar->myMeditatePos : avatar->getPos();
    redraw_setCoinTarget(avatar->getHP());
    return avatar->hasItem(ITEM_BLINDED);
}

void
drawCoins()
{
    // Built once and kept by its own reference for later frames; it is drawn even when there is no
    // coin stack.
    if (!theClearTex) {
        theClearTex = new FIRETEX(20, 23);
        theClearTex->incRef();
        theClearTex->buildFromConstant(false, 0.0f, FIRECURVE_COIN);
    }
    theClearTex->redraw(60, 2);
    if (!glbCoinStack)
        return;
    // The texture comes with a counted reference, which the decRef after drawing gives back.
    FIRETEX *tex = glbCoinStack->getTex();
    if (tex) {
        tex->redraw(0, 0);
        tex->decRef();
    }
}

void
drawHighlights()
{
    if (glbMeditateX >= 0 && glbMeditateY >= 0)
        gfx_printattrback(glbMeditateX, glbMeditateY, ATTR_BLACK_ON_SKY);
    if (glbInvertX >= 0 && glbInvertY >= 0)
        gfx_printattr(glbInvertX, glbInvertY, ATTR_HILITE);
    // A negative value means that no caches are being built, so the status box is left out.
    int progress = glbItemCache.load(std::memory_order_relaxed);
    if (progress >= 0 && glbLevelBuildStatus) {
        glbLevelBuildStatus->clear();
        glbLevelBuildStatus->appendChoice("   Building Distance Caches   ", progress);
        glbLevelBuildStatus->redraw();
    }
}

// Replaces the characters only; the colours of the cells are left as they were.
void
blankCells()
{
    TCODConsole *con = gfx_console();
    for (int y = 0; y < con->getHeight(); y++)
        for (int x = 0; x < con->getWidth(); x++)
            con->setChar(x, y, ' ');
}
} // namespace

// For 230 hit points half is 115, giving 115 coins and a ratio of 0.25; for 1200 half is 600,
// giving 550 coins and a ratio of 1. Division truncates towards zero, so -1 gives half 0 and takes
// the normal path, with the same zero result.
COINTARGET
redraw_coinTarget(int hitPoints)
{
    int half = hitPoints / 2;
    if (half < 0)
        return {0, 0.0f};
    return {std::min(half, COIN_MAX), float(std::min(half, COIN_FULLBAR)) / COIN_FULLBAR};
}

void
redraw_setCoinTarget(int hitPoints)
{
    if (!glbCoinStack)
        return;
    COINTARGET target = redraw_coinTarget(hitPoints);
    glbCoinStack->myTargetCount.store(target.count, std::memory_order_relaxed);
    glbCoinStack->myCountChanged.store(true, std::memory_order_relaxed);
    glbCoinStack->myLeadCount.store(0, std::memory_order_relaxed);
    glbCoinStack->setRatioLiving(target.ratio);
}

bool
redraw_allSolved(const MAP *map)
{
    // A null map counts as not solved.
    return map && std::all_of(map->mySolved, map->mySolved + MAP::NUM_FACES,
                              [](bool solved) { return solved; });
}

void
redrawWorldNoFlush()
{
    gfx_updatepulsetime();
    blankCells();
    // Must come before anything below reads glbMap, so that the whole frame shows one snapshot.
    takeSnapshot();
    if (glbWeaponInfo)
        glbWeaponInfo->clear();
    // Cleared in each frame; followAvatar sets it again only while a living avatar meditates.
    glbMeditateX = glbMeditateY = -1;

    MOB *avatar = glbMap ? glbMap->myAvatar : nullptr;
    bool solved = false;
    bool blind = false;
    if (avatar) {
        solved = redraw_allSolved(glbMap);
        blind = followAvatar(avatar);
        if (glbWeaponInfo) {
            glbWeaponInfo->myCurrentAttr = ATTR_WHITE2;
            glbWeaponInfo->clear();
        }
    }
    // Without an avatar, followAvatar has not run and theMapCenter still names the last square.
    if (glbDisplay)
        glbDisplay->display(theMapCenter, blind);
    if (glbMessagePanel)
        glbMessagePanel->redraw();
    if (glbStatusPanel) {
        sidepanel_fill(glbStatusPanel, glbMap);
        glbStatusPanel->redraw();
    }
    if (glbWeaponInfo)
        glbWeaponInfo->redraw();
    if (solved && glbVictoryInfo)
        glbVictoryInfo->redraw();
    // Coins and highlights change cells the panels have already drawn, so they come after them;
    // the menu and then the popup follow, so that the popup covers all else.
    drawCoins();
    drawHighlights();
    if (glbChooserActive && glbChooser)
        glbChooser->redraw();
    if (glbPopUpActive && glbPopUp)
        glbPopUp->redraw();
}

void
redrawWorld()
{
    redrawWorldNoFlush();
    gfx_window()->flush();
}

void
redraw_releaseSnapshot()
{
    frame_release();
    replaceRef(glbMap, nullptr);
    replaceRef(theCenterMap, nullptr);
    // Reset along with the references, so that no position into a released level remains.
    theMapCenter = POS();
}

SNAPSHOTHOLD::SNAPSHOTHOLD(MAP *map) : myMap(map)
{
    if (myMap)
        myMap->incRef();
}

// May free the level, so pointers obtained through avatar() must not be used beyond the life of
// this object unless something else holds the level.
SNAPSHOTHOLD::~SNAPSHOTHOLD()
{
    if (myMap)
        myMap->decRef();
}

MOB *
SNAPSHOTHOLD::avatar() const
{
    return myMap ? myMap->myAvatar : nullptr;
}
