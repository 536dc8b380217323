/*
 * Implements a string handle over reference-counted bodies that are copied only when a shared or
 * unowned one is about to change. A new body starts with count 0, and install gives it its first
 * reference. Readers use the body directly; in-place changes call uniquify first, then write
 * through evildata or grow the array with resize. The other changes build a new body and install
 * it in place of the old one. Counts are atomic, so handles in different threads may share a body,
 * but one handle has no lock of its own.
 */
#include "core/buf.h"

#include "core/assert.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <strings.h>

// Counts live bodies, not handles: ten handles sharing one text add 1.
std::atomic<int> glbBufferCount{0};
std::atomic<int> glbLeakedStringCount{0};

bool
buf_isspace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Arrays are zero-filled: the binary record writes the whole owned array.
static char *
buf_newArray(int size)
{
    return new char[size]();
}

static char *
buf_copyArray(const char *text, int len, int size)
{
    char *array = buf_newArray(size);
    memcpy(array, text, len);
    return array;
}

//
// BUF_int
//

BUF_int::BUF_int() : myRefCount(0), myData(const_cast<char *>("")), myAllocSize(-1), myStrLen(0)
{
    glbBufferCount.fetch_add(1, std::memory_order_relaxed);
}

BUF_int::BUF_int(const char *text)
    : myRefCount(0), myData(const_cast<char *>(text)), myAllocSize(-1), myStrLen(-1)
{
    glbBufferCount.fetch_add(1, std::memory_order_relaxed);
}

BUF_int::BUF_int(char *array, int size)
    : myRefCount(0), myData(array), myAllocSize(size), myStrLen(-1)
{
    glbBufferCount.fetch_add(1, std::memory_order_relaxed);
}

BUF_int::~BUF_int()
{
    // A body goes away through the last decref or without ever having been referenced, so the
    // count is 0 here.
    ORB_ASSERT(myRefCount <= 0);
    if (isOwned())
        delete[] myData;
    glbBufferCount.fetch_sub(1, std::memory_order_relaxed);
}

void
BUF_int::incref()
{
    myRefCount.fetch_add(1, std::memory_order_relaxed);
}

void
BUF_int::decref()
{
    // The acquire-release order makes the other threads' earlier use of the body complete before
    // the delete.
    if (myRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int
BUF_int::refcnt() const
{
    return myRefCount.load(std::memory_order_acquire);
}

int
BUF_int::strlen() const
{
    // Two threads may both find the length unknown; they compute and store the same value, so
    // relaxed order is enough.
    int len = myStrLen.load(std::memory_order_relaxed);
    if (len < 0) {
        len = (int)::strlen(myData);
        myStrLen.store(len, std::memory_order_relaxed);
    }
    return len;
}

void
BUF_int::resize(int size)
{
    ORB_ASSERT(myRefCount <= 1);
    int len = strlen();
    // Never smaller than the present text with its terminator. Adding "cd" to "ab" asks for 2 + 1
    // + 2 = 5 bytes. A literal has size -1, so it is always copied into an owned array.
    int needed = size > len + 1 ? size : len + 1;
    if (myAllocSize > needed)
        return;
    char *array = buf_copyArray(myData, len + 1, needed);
    if (isOwned())
        delete[] myData;
    myData = array;
    myAllocSize = needed;
}

//
// Construction, assignment, release
//

BUF::BUF(int size) : myBuffer(nullptr)
{
    allocate(size);
}

BUF::BUF(const BUF &other) : myBuffer(other.myBuffer)
{
    if (myBuffer)
        myBuffer->incref();
}

BUF &
BUF::operator=(const BUF &other)
{
    // The new body is referenced before the old one is released; on self-assignment the reverse
    // order could delete the body being kept.
    BUF_int *body = other.myBuffer;
    if (body)
        body->incref();
    release();
    myBuffer = body;
    return *this;
}

BUF &
BUF::operator=(BUF &&other) noexcept
{
    if (this != &other) {
        release();
        myBuffer = other.myBuffer;
        other.myBuffer = nullptr;
    }
    return *this;
}

BUF::~BUF()
{
    release();
}

void
BUF::release()
{
    if (myBuffer)
        myBuffer->decref();
    myBuffer = nullptr;
}

// The old body is released first, so `body` must not be one that only this handle keeps alive.
void
BUF::install(BUF_int *body)
{
    release();
    myBuffer = body;
    if (myBuffer)
        myBuffer->incref();
}

void
BUF::reference(const char *text)
{
    install(text ? new BUF_int(text) : nullptr);
}

void
BUF::steal(char *array)
{
    // The recorded size is the text plus its terminator, even when the array is longer.
    install(array ? new BUF_int(array, (int)::strlen(array) + 1) : nullptr);
}

// Copies before releasing, so `text` may point into this string's own body.
void
BUF::strcpy(const char *text)
{
    if (!text) {
        release();
        return;
    }
    int len = (int)::strlen(text);
    BUF_int *body = new BUF_int(buf_copyArray(text, len + 1, len + 1), len + 1);
    body->setLength(len);
    install(body);
}

void
BUF::allocate(int size)
{
    // One byte is the least that can hold the terminator; the zero fill makes the new string "" at
    // once.
    ORB_ASSERT(size >= 1);
    char *array = buf_newArray(size);
    install(new BUF_int(array, size));
}

//
// Reading
//

bool
BUF::isstring() const
{
    return myBuffer && myBuffer->myData[0];
}

int
BUF::strlen() const
{
    return myBuffer ? myBuffer->strlen() : 0;
}

char
BUF::lastchar(int n) const
{
    int len = strlen();
    if (n < 0 || n >= len)
        return 0;
    return buffer()[len - 1 - n];
}

int
BUF::strcmp(const char *text) const
{
    // The null string equals only null and sorts before every text, "" included.
    if (!myBuffer)
        return text ? -1 : 0;
    return text ? ::strcmp(buffer(), text) : 1;
}

int
BUF::strcasecmp(const char *text) const
{
    if (!myBuffer)
        return text ? -1 : 0;
    return text ? ::strcasecmp(buffer(), text) : 1;
}

bool
BUF::startsWith(const char *prefix) const
{
    if (!prefix || !*prefix)
        return true;
    if (!myBuffer)
        return false;
    return !strncmp(buffer(), prefix, ::strlen(prefix));
}

bool
BUF::endsWith(const char *suffix) const
{
    if (!suffix || !*suffix)
        return true;
    int len = strlen();
    int slen = (int)::strlen(suffix);
    if (!myBuffer || len < slen)
        return false;
    return !::strcmp(buffer() + len - slen, suffix);
}

bool
BUF::extensionMatch(const char *ext) const
{
    // Only the part after the last dot counts: "a.tar.gz" matches "gz" but not "tar.gz".
    const char *dot = myBuffer ? strrchr(buffer(), '.') : nullptr;
    if (!dot || !ext)
        return false;
    return !::strcasecmp(dot + 1, ext);
}

unsigned
BUF::hash() const
{
    uint32_t h = 0;
    // The unsigned cast gives the same hash whether char is signed or not, and the sum wraps at 32
    // bits. "ab" gives 97 * 293 + 98 = 28519.
    for (const char *s = myBuffer ? buffer() : ""; *s; s++)
        h = h * 293 + (unsigned char)*s;
    return h;
}

char *
BUF::strdup() const
{
    return ::strdup(myBuffer ? buffer() : "");
}

BUF
BUF::substr(int pos, int len) const
{
    BUF result;
    int total = strlen();
    if (len <= 0 || pos >= total)
        return result;
    // Compared with the rest of the text, so a huge len cannot overflow a sum: "hello" with pos 3
    // and len 10 gives "lo".
    if (len > total - pos)
        len = total - pos;
    result.strcpy(std::string(buffer() + pos, len).c_str());
    return result;
}

//
// Changing
//

void
BUF::uniquify()
{
    // The null string turns into an empty one with room for 49 characters, so callers can write
    // without testing for null.
    if (!myBuffer) {
        allocate(50);
        return;
    }
    bool shared = myBuffer->refcnt() > 1;
    if (!shared && myBuffer->isOwned())
        return;
    int len = myBuffer->strlen();
    // A copy of a shared owned array keeps its full size, so spare room survives; a literal gets
    // just its text and terminator.
    int size = shared && myBuffer->isOwned() ? myBuffer->myAllocSize : len + 1;
    install(new BUF_int(buf_copyArray(myBuffer->myData, len + 1, size), size));
}

char *
BUF::evildata()
{
    ORB_ASSERT(myBuffer);
    ORB_ASSERT(myBuffer->refcnt() <= 1);
    // The caller may move the terminator, so the cached length is dropped. Asking for strlen
    // before the writing is done would cache a stale one.
    myBuffer->forgetLength();
    return myBuffer->myData;
}

void
BUF::strcat(const char *text)
{
    if (!text)
        return;
    if (!myBuffer) {
        strcpy(text);
        return;
    }
    // The text may lie in our own array, which the growth below can free.
    std::string add(text);
    uniquify();
    int len = myBuffer->strlen();
    myBuffer->resize(len + 1 + (int)add.size());
    memcpy(myBuffer->myData + len, add.c_str(), add.size() + 1);
    myBuffer->setLength(len + (int)add.size());
}

void
BUF::append(char c)
{
    // Appending a zero byte adds nothing, since it reads as an empty text.
    char text[2] = {c, 0};
    strcat(text);
}

int
BUF::sprintf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int len = vsprintf(fmt, ap);
    va_end(ap);
    return len;
}

// Formats into a new body, so arguments may point into this string's old text.
int
BUF::vsprintf(const char *fmt, va_list ap)
{
    BUF out;
    // The array doubles until text and terminator fit: 250 characters fail at 100 and 200 and fit
    // at 400.
    for (int size = 100;; size *= 2) {
        out.allocate(size);
        char *array = out.myBuffer->myData;
        // vsnprintf uses up its argument list, so each try needs a fresh copy.
        va_list copy;
        va_copy(copy, ap);
        int r = vsnprintf(array, size, fmt, copy);
        va_end(copy);
        if (r >= 0 && r < size) {
            *this = out;
            return r;
        }
        // After a negative result, a last byte still zero from the fill is taken to mean that the
        // text was not cut off, and it is kept as it stands.
        if (r < 0 && array[size - 1] == 0) {
            *this = out;
            return strlen();
        }
    }
}

void
BUF::stripTrailingWS()
{
    int len = strlen();
    if (!len)
        return;
    uniquify();
    char *text = evildata();
    while (len > 0 && buf_isspace(text[len - 1]))
        len--;
    text[len] = 0;
}

void
BUF::stripLeadingWS()
{
    if (!isstring())
        return;
    // `text` points into this string's own body, which works because strcpy copies before it
    // releases. A string of white space alone ends as "", not null.
    const char *text = buffer();
    while (buf_isspace(*text))
        text++;
    if (!*text)
        reference("");
    else
        strcpy(text);
}

void
BUF::stripWS()
{
    stripLeadingWS();
    stripTrailingWS();
}

void
BUF::stripExtension()
{
    if (!myBuffer || !strrchr(buffer(), '.'))
        return;
    // uniquify may move the text to a new array, so the dot is searched for again. "a.b.txt"
    // becomes "a.b".
    uniquify();
    *strrchr(evildata(), '.') = 0;
}

void
BUF::makeFileSafe()
{
    uniquify();
    for (char *s = evildata(); *s; s++) {
        if (*s == '/' || *s == ':' || *s == '\\')
            *s = '_';
    }
}

void
BUF::clear()
{
    // Handles that share the body keep their text, and an owned array keeps its size for reuse.
    // The result is "", never null.
    uniquify();
    evildata()[0] = 0;
}

void
BUF::truncate(int len)
{
    // Truncation only shortens; len may equal the length, which changes nothing.
    ORB_ASSERT(strlen() >= len);
    uniquify();
    evildata()[len] = 0;
}

BUF
BUF::extractLine()
{
    uniquify();
    const char *text = buffer();
    int end = (int)strcspn(text, "\n\r");
    BUF line;
    if (end > 0)
        line.strcpy(std::string(text, end).c_str());
    // Takes one line end, as LF, CR, CR LF or LF CR: "ab\r\ncd" returns "ab" and leaves "cd",
    // while "ab\n\ncd" leaves "\ncd". With no line end the whole text is returned and "" is left.
    const char *rest = text + end;
    if (*rest == '\n') {
        rest++;
        if (*rest == '\r')
            rest++;
    } else if (*rest == '\r') {
        rest++;
        if (*rest == '\n')
            rest++;
    }
    strcpy(rest);
    return line;
}

//
// Global helpers
//

int
buf_numbufs()
{
    return glbBufferCount.load(std::memory_order_relaxed);
}

const char *
glb_harden(const char *text)
{
    if (!text)
        return "";
    // Counts the copies that are deliberately never freed; the "" given for null is static and not
    // counted.
    glbLeakedStringCount.fetch_add(1, std::memory_order_relaxed);
    return ::strdup(text);
}

char *
glb_strdup(const char *text)
{
    return ::strdup(text);
}

int
OURvsnprintf(char *dst, size_t size, const char *fmt, va_list ap)
{
    return vsnprintf(dst, size, fmt, ap);
}
