#pragma once
// The whole-screen redraw and the screen objects it composes. Every modal screen of the UI
// thread calls redrawWorldNoFlush once a pass; each call also renews glbMap, the UI's one
// counted reference to the newest level snapshot, so that everything shown or inspected
// between two redraws comes from the same snapshot. UI thread only.
//
// The rule for every screen: a redraw may free the snapshot glbMap named before it, so a
// screen that keeps a pointer into a snapshot (the avatar, an item, a creature) across a
// redraw holds a counted reference to that snapshot (SNAPSHOTHOLD) for as long as it keeps
// the pointer, that is for the screen's whole life. What a screen hands the engine is named
// in the newest snapshot, where the engine will look for it: an inventory row is found
// again by the item's id after the last redraw, and an item no longer carried there is
// refused.
//
// Screen layout: the map view on rows 0 to 19, the coin stack as backgrounds of columns 0 to
// 19, the message log (40 x 5) at (20, 20), the status panel from column 65, the victory
// notice at (28, 2), and on top the shared menu (centred on (40, 12)) and the popup.

class PANEL;
class CHOOSER;
class MAP;
class MOB;

// Made once at start-up (startup_buildScreens) and never freed.
extern PANEL *glbMessagePanel;
extern PANEL *glbPopUp;
extern PANEL *glbStatusPanel;
extern PANEL *glbWeaponInfo;
extern PANEL *glbVictoryInfo;
extern CHOOSER *glbChooser;
extern CHOOSER *glbLevelBuildStatus;
// Draw the shared menu / the popup on top.
extern bool glbChooserActive;
extern bool glbPopUpActive;

// The snapshot drawn by the last redraw (null while there is none).
extern MAP *glbMap;
// The meditation highlight, recomputed every redraw, and the examine cursor; -1 = none.
extern int glbMeditateX;
extern int glbMeditateY;
extern int glbInvertX;
extern int glbInvertY;

// Composes the whole console from the newest snapshot; does not flush.
void redrawWorldNoFlush();
// The same, then a flush of the window.
void redrawWorld();
// Drops glbMap, the remembered centre level and the main frame's (shut-down and tests).
void redraw_releaseSnapshot();

// The coin stack's target for the avatar's hit points: half of them, capped at 550 coins,
// and the bar's ratio of half of them to 460, capped at 1; nothing below 0.
struct COINTARGET
{
    int count;
    float ratio;
};
COINTARGET redraw_coinTarget(int hitPoints);
// Sets the coin stack's target fields for the hit points.
void redraw_setCoinTarget(int hitPoints);

// Whether every face of the level is solved.
bool redraw_allSolved(const MAP *map);

// A counted reference to one snapshot for the life of a screen: what the screen took from it
// stays valid while redraws move glbMap on to newer snapshots.
class SNAPSHOTHOLD
{
public:
    // Holds the level (nothing for null).
    explicit SNAPSHOTHOLD(MAP *map);
    ~SNAPSHOTHOLD();
    SNAPSHOTHOLD(const SNAPSHOTHOLD &) = delete;
    SNAPSHOTHOLD &operator=(const SNAPSHOTHOLD &) = delete;

    // The level's avatar, null without a level or an avatar.
    MOB *avatar() const;

private:
    MAP *myMap;
};
