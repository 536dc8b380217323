#pragma once
// The screen of a failed shut-down: what could not be written and why, and the choice to try
// the writes again or to quit without saving, in glbChooser. It shows even when the window has
// been closed already, as shut-down mostly begins; a close (of the window, or SIGTERM) that
// comes while it shows quits.

// `reasons` holds one failure a line. True when the player chose to try again.
bool savefailed_askTryAgain(const char *reasons);
