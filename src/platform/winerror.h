#pragma once
// The system's text for a Win32 error code (Windows builds only).

#include <string>

// The message of GetLastError's `err`, without its line end; "error <n>" when the system has
// none.
std::string winerror_text(unsigned long err);
