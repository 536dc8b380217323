#pragma once
// The side status panel: the avatar's depth and states, then per face the letters found so
// far (once solved, the word the player gave, between asterisks), and in debug mode the
// unfolded cube.

class PANEL;
class MAP;

// Clears the panel and writes the status of the snapshot (nothing without one).
void sidepanel_fill(PANEL *panel, MAP *map);
