/*
 * Formats the system message into a fixed buffer, trims line ends and blanks from its tail, and
 * falls back to the number if nothing remains.
 */
#include "platform/winerror.h"

#include <cstdio>
#include <windows.h>

std::string
winerror_text(unsigned long err)
{
    char text[256] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             err, 0, text, sizeof(text), nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        text[--n] = 0;
    if (n == 0)
        snprintf(text, sizeof(text), "error %lu", err);
    return text;
}
