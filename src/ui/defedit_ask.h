#pragma once
// The answerer of the definition questions, run on the UI thread: a text question in the
// question popup, a list question in the shared menu, and the attack, spell and range-attack
// editors (ui/editor.h). The main loop answers each queued question with it, and the UI
// registers it with the engine as the answerer of direct questions.

#include "sim/engine.h"

// Shows or runs the question and returns the answer: type 1 and the typed text (printable
// ASCII, trimmed), type 2 and the row chosen, type 3 to 5 once the matching editor ran, or
// the empty response for a cancel, a closed window and QUESTION_NONE.
//
// Definitions may be changed only while defedit_engineHeld() holds (checked).
ENGINE::Response defedit_askQuestion(const ENGINE::Question &q);

// True when the UI thread may change definitions: it is not the engine thread, and the
// engine either does not run, is blocked on a question the UI has taken, or is parked.
bool defedit_engineHeld();
