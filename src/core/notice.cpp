/*
 * Formats each line before taking the lock, then prints and stores it under one mutex, so that
 * stderr and the kept list have the same order.
 */
#include "core/notice.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex theNoticeLock;
std::vector<std::string> theNotices;
} // namespace

void
notice_say(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    int length = vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string line(length > 0 ? length : 0, '\0');
    if (length > 0)
        vsnprintf(line.data(), line.size() + 1, fmt, again);
    va_end(again);

    std::lock_guard<std::mutex> hold(theNoticeLock);
    fprintf(stderr, "%s\n", line.c_str());
    fflush(stderr);
    theNotices.push_back(std::move(line));
}

std::vector<std::string>
notice_take()
{
    std::lock_guard<std::mutex> hold(theNoticeLock);
    std::vector<std::string> taken;
    taken.swap(theNotices);
    return taken;
}
