// The text formats of BUF: the world-file token syntax, the binary string record, word
// wrapping and text-variable expansion.

#include "core/buf.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

// The built text as a BUF; nothing built is the null string.
static BUF
buf_fromText(const std::string &text)
{
    BUF result;
    if (!text.empty())
        result.strcpy(text.c_str());
    return result;
}

//
// World-file tokens
//

static bool
buf_needsQuotes(const char *text)
{
    for (const char *s = text; *s; s++) {
        if (*s == '\\' || *s == '"' || buf_isspace(*s))
            return true;
    }
    return false;
}

BUF
BUF::protectWithQuotes() const
{
    BUF result;
    if (!isstring()) {
        result.reference("\"\"");
        return result;
    }
    if (!buf_needsQuotes(buffer()))
        return *this;
    std::string quoted = "\"";
    for (const char *s = buffer(); *s; s++) {
        switch (*s) {
        case '\t':
            quoted += "\\t";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        default:
            quoted += *s;
            break;
        }
    }
    quoted += '"';
    result.strcpy(quoted.c_str());
    return result;
}

static char
buf_unescape(char c)
{
    return c == 'n' ? '\n' : c == 't' ? '\t' : c;
}

BUF
BUF::stripQuotes() const
{
    BUF result;
    if (!isstring()) {
        result.reference("");
        return result;
    }
    int len = strlen();
    const char *text = buffer();
    if (len < 2 || text[0] != '"' || text[len - 1] != '"')
        return *this;
    std::string plain;
    for (int i = 1; i < len - 1; i++) {
        if (text[i] == '\\' && i + 1 < len - 1)
            plain += buf_unescape(text[++i]);
        else
            plain += text[i];
    }
    result.strcpy(plain.c_str());
    return result;
}

BUF
BUF::readtoken(std::istream &is)
{
    std::string token;
    char c;
    do {
        if (!is.get(c))
            return BUF();
    } while (buf_isspace(c));

    if (c != '"') {
        do
            token += c;
        while (is.get(c) && !buf_isspace(c));
        return buf_fromText(token);
    }
    while (is.get(c) && c != '"') {
        if (c == '\\') {
            if (!is.get(c))
                break;
            c = buf_unescape(c);
        }
        token += c;
    }
    return buf_fromText(token);
}

//
// Binary string record: a signed 32-bit size n (0 = the null string), then n bytes.
//

void
BUF::save(std::ostream &os) const
{
    int32_t n = 0;
    if (myBuffer)
        n = myBuffer->isOwned() ? myBuffer->myAllocSize : strlen() + 1;
    os.write(reinterpret_cast<const char *>(&n), sizeof(n));
    if (n)
        os.write(myBuffer->myData, n);
}

void
BUF::load(std::istream &is)
{
    release();
    int32_t n = 0;
    if (!is.read(reinterpret_cast<char *>(&n), sizeof(n)) || n == 0)
        return;
    if (n < 0 || n > BUF_MAXRECORD) {
        is.setstate(std::ios::failbit);
        return;
    }
    allocate(n);
    is.read(myBuffer->myData, n);
    if (is.gcount() != n) {
        release();
        is.setstate(std::ios::failbit);
        return;
    }
    // A record without a terminator keeps all its bytes as text.
    if (!memchr(myBuffer->myData, 0, n))
        strcpy(std::string(myBuffer->myData, n).c_str());
}

//
// Word wrap
//

// Finds the last white space of the current line after its first column; -1 when none.
static int
buf_lastBreak(const std::string &out, int lineStart)
{
    for (int q = (int)out.size() - 1; q > lineStart; q--) {
        if (buf_isspace(out[q]))
            return q;
    }
    return -1;
}

BUF
BUF::wordwrap(int width) const
{
    std::string out;
    const char *src = myBuffer ? buffer() : "";
    int len = strlen();
    int count = 0;
    int i = 0;
    if (width < 1)
        width = 1;
    while (i < len) {
        char c = src[i++];
        out += c;
        count = c == '\n' ? 0 : count + 1;
        // A text that ends here fits: nothing to break.
        if (count < width || i >= len)
            continue;
        if (!buf_isspace(src[i])) {
            int q = buf_lastBreak(out, (int)out.size() - count);
            if (q >= 0) {
                i -= (int)out.size() - q;
                out.resize(q);
            }
        }
        out += '\n';
        while (i < len && src[i] != '\n' && buf_isspace(src[i]))
            i++;
        count = 0;
    }
    return buf_fromText(out);
}

//
// Variable expansion
//

typedef BUF (*BUF_LOOKUP)(const char *name, void *context);

// Names nest at most this deep; deeper names are looked up as written.
static const int BUF_MAXNESTING = 32;

// Expands text[0 .. len) in one pass. The name of a variable is expanded first; its value is
// inserted as it is, never scanned again, so a value can neither loop nor form a variable.
static std::string
buf_expand(const char *text, size_t len, BUF_LOOKUP lookup, void *context, int nesting)
{
    std::string out;
    size_t i = 0;
    while (i < len) {
        if (text[i] != '$' || i + 1 >= len || text[i + 1] != '(') {
            out += text[i++];
            continue;
        }
        size_t open = i + 2;
        size_t close = open;
        for (int depth = 1; close < len; close++) {
            if (text[close] == '(')
                depth++;
            else if (text[close] == ')' && --depth == 0)
                break;
        }
        if (close >= len) {
            // Unbalanced: the rest stays as written.
            out.append(text + i, len - i);
            break;
        }
        std::string name = nesting < BUF_MAXNESTING
                               ? buf_expand(text + open, close - open, lookup, context, nesting + 1)
                               : std::string(text + open, close - open);
        BUF value = lookup(name.c_str(), context);
        if (value.buffer())
            out += value.buffer();
        i = close + 1;
    }
    return out;
}

void
BUF::evaluateVariables(BUF_LOOKUP lookup, void *context)
{
    if (!isstring() || !strstr(buffer(), "$("))
        return;
    *this = buf_fromText(buf_expand(buffer(), strlen(), lookup, context, 0));
}
