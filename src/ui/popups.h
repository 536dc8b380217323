#pragma once
// The two popups of the UI thread, both in glbPopUp: a text to read, closed by a key, and a
// question that reads one typed line. Each runs its own loop (redraw, flush, poll a key) and
// ends at once when the window is closed.

#include "core/buf.h"

// Longest answer of popupQuestion, in characters.
constexpr int POPUP_ANSWER_MAX = 50;

// Shows the text until a key comes; with minMs above 0 the keys of the first minMs are
// dropped while a bar on the last row fills. The key that closed it (0 when the window was
// closed).
int popupText(const char *text, int minMs);
int popupText(BUF text, int minMs);
// Shows the prompt and reads one line after "> "; the typed text (possibly empty).
BUF popupQuestion(const char *prompt);
BUF popupQuestion(BUF prompt);
// Shows the text entry "welcome"/key.
int welcomeText(const char *key);
// Shows the text entry group/key.
int popupEntry(const char *group, const char *key);
