#pragma once
// BUF: the program's one string type. A small handle to a shared, reference-counted text
// body with copy-on-write. The null string (no body) is distinct from the empty string ("").
//
// Also owns the token syntax of the world definition file (protectWithQuotes / readtoken),
// the binary string record of saved games (save / load) and text-variable expansion.

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstring> // before the members named like C functions: see strcasecmp below
#include <iosfwd>

// The one white-space test of every text format: space, tab, line feed, vertical tab, form
// feed, carriage return (the C locale). Bytes of 128 and above are never white space.
// The token writer quotes exactly the bytes that the token reader splits on.
bool buf_isspace(unsigned char c);

// Largest array a binary string record may claim; longer records are refused as damaged.
constexpr int BUF_MAXRECORD = 1 << 20;

class BUF_int
{
public:
    // The empty literal "" (not owned, length 0).
    BUF_int();
    // A literal over static text (not owned, length unknown).
    explicit BUF_int(const char *text);
    // An owning body over an array of `size` bytes made with new[].
    BUF_int(char *array, int size);
    ~BUF_int();
    BUF_int(const BUF_int &) = delete;
    BUF_int &operator=(const BUF_int &) = delete;

    void incref();
    // Drops one reference; the call that drops the last one deletes the body.
    void decref();
    int refcnt() const;

    bool isOwned() const { return myAllocSize >= 0; }
    int strlen() const;
    void forgetLength() { myStrLen.store(-1, std::memory_order_relaxed); }
    void setLength(int len) { myStrLen.store(len, std::memory_order_relaxed); }
    // Grows a private owned array to hold at least `size` bytes (no geometric growth).
    void resize(int size);

    std::atomic<int> myRefCount;
    char *myData;
    int myAllocSize;                   // -1: the text is not ours (never written, never freed)
    mutable std::atomic<int> myStrLen; // -1: not yet known
};

class BUF
{
public:
    BUF() : myBuffer(nullptr) {}
    explicit BUF(int size);
    BUF(const BUF &other);
    BUF(BUF &&other) noexcept : myBuffer(other.myBuffer) { other.myBuffer = nullptr; }
    BUF &operator=(const BUF &other);
    BUF &operator=(BUF &&other) noexcept;
    ~BUF();

    // Points at `text` without copying; the caller keeps `text` alive (null: the null string).
    void reference(const char *text);
    // Takes ownership of a new[]-allocated, zero-terminated array (null: the null string).
    void steal(char *array);
    void strcpy(const char *text);
    // A fresh private body owning `size` zero-filled bytes (size >= 1).
    void allocate(int size);

    const char *buffer() const { return myBuffer ? myBuffer->myData : nullptr; }
    bool isstring() const;
    int strlen() const;
    // The n-th character from the end (0 = last); 0 when out of range.
    char lastchar(int n = 0) const;
    int strcmp(const char *text) const;
    // mingw-w64's string.h may define strcasecmp as a macro (_stricmp, in unoptimised builds);
    // <cstring> is included above, so that every use of this name sees the same spelling.
    int strcasecmp(const char *text) const;
    bool startsWith(const char *prefix) const;
    bool endsWith(const char *suffix) const;
    bool extensionMatch(const char *ext) const;
    unsigned hash() const;
    // A malloc'ed copy (free with free); the null string gives "".
    char *strdup() const;
    BUF substr(int pos, int len) const;
    BUF wordwrap(int width) const;
    BUF protectWithQuotes() const;
    BUF stripQuotes() const;
    void save(std::ostream &os) const;
    static BUF readtoken(std::istream &is);

    void uniquify();
    // Writable text of a private body; call uniquify first.
    char *evildata();
    void strcat(const char *text);
    void append(char c);
    int sprintf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    int vsprintf(const char *fmt, va_list ap) __attribute__((format(printf, 2, 0)));
    void stripTrailingWS();
    void stripLeadingWS();
    void stripWS();
    void stripExtension();
    void makeFileSafe();
    void clear();
    void truncate(int len);
    // Removes the first line (and its one line end) and returns it; null when it was empty.
    BUF extractLine();
    // Reads a binary string record. A damaged record (negative or oversized length, short
    // read) gives the null string and puts the stream in the fail state.
    void load(std::istream &is);
    // Expands every $(NAME) once, left to right. Inserted values are never scanned again.
    void evaluateVariables(BUF (*lookup)(const char *name, void *context), void *context);

    BUF_int *myBuffer;

private:
    void install(BUF_int *body);
    void release();
};

extern std::atomic<int> glbBufferCount;
extern std::atomic<int> glbLeakedStringCount;

int buf_numbufs();
// A permanent copy that outlives every BUF referencing it; null gives "".
const char *glb_harden(const char *text);
char *glb_strdup(const char *text);
int OURvsnprintf(char *dst, size_t size, const char *fmt, va_list ap)
    __attribute__((format(printf, 3, 0)));
