#pragma once
// Examining: a cursor over the map view that reports what is seen under it, and the detail
// screens of a creature or an item.

class MOB;
class ITEM;

void doExamine();
// Moves the examine cursor by the step, keeping it inside the map view's rectangle.
void examine_moveCursor(int &x, int &y, int dx, int dy);
// The detail screens take the description before their first redraw and keep no pointer
// after it.
void displayMob(MOB *mob);
void displayItem(ITEM *item);
