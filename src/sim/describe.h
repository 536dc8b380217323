#pragma once
// Descriptions for the examine screens and the definition editor, and the text variables
// that name a creature or an item in the text entries. The operations themselves are members
// of MOB (sim/mob.h) and ITEM (sim/item.h); these are the shared pieces.

// The name of an element of the definition database.
const char *describe_elementName(int element);
// The name of a damage distribution; "" for a value outside the table.
const char *describe_distributionName(int distribution);
