// The message formatter fed with hostile names. The input is up to four texts split at zero
// bytes: a creature's name, an object text, a verb and a template (templates may come from
// the world file). The named creature and the texts go through the game's own templates and
// the given one into a message log that keeps its history; a name shown by a template is
// shown as it is (only capitals may change), never read as markup.

#include "fuzz_support.h"

#include "console/panel.h"
#include "core/rand.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

static PANEL *theLog = nullptr;

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    theLog = new PANEL(40, 10, true);
    msg_registerpanel(theLog);
    return 0;
}

static std::vector<std::string>
fuzz_split(const uint8_t *data, size_t size, size_t count)
{
    std::vector<std::string> parts(count);
    size_t part = 0;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0 && part + 1 < count)
            part++;
        else if (data[i] != 0)
            parts[part] += char(data[i]);
    }
    return parts;
}

static std::string
fuzz_lower(const std::string &text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return tolower(c); });
    return out;
}

// The shown text holds the name as it is, but for capitals.
static void
fuzz_requireShown(const BUF &shown, const std::string &name)
{
    fuzz_require(shown.buffer() != nullptr, "a message expands to nothing");
    fuzz_require(fuzz_lower(shown.buffer()).find(fuzz_lower(name)) != std::string::npos,
                 "a name is not shown as it is");
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> in = fuzz_split(data, size, 4);
    const std::string &name = in[0], &text = in[1], &verb = in[2], &fmt = in[3];
    rand_setseed(1);
    std::unique_ptr<MOB> named(MOB::create(MOB_ONE));
    named->myName.strcpy(name.c_str());
    std::unique_ptr<MOB> other(MOB::create(MOB_TWO));
    std::unique_ptr<ITEM> item(ITEM::create(ITEM_GOLD, 0));
    MOB *n = named.get(), *o = other.get();

    // Names that the game's templates show as they are.
    fuzz_requireShown(
        msg_expand("%S <kill> %O!", o, nullptr, nullptr, nullptr, n, nullptr, nullptr),
        named->getName().buffer());
    fuzz_requireShown(msg_expand("%S <look at> %o.", o, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 text.c_str()),
                      text);
    fuzz_requireShown(msg_expand("You see %O.", nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, text.c_str()),
                      text);
    // Escaped, a text is a template that shows itself.
    fuzz_requireShown(msg_expand(msg_escape(text.c_str()).buffer(), n, nullptr, nullptr,
                                 verb.c_str(), o, nullptr, name.c_str()),
                      text);

    // Into the log, every participant in every role.
    msg_format("%S %v %O.", n, nullptr, nullptr, verb.c_str(), o, nullptr, nullptr);
    msg_format("%S <steal> %O.", o, n);
    msg_format("%S <miss> %O.", n, text.c_str());
    msg_format("%r %E is here, %o.", nullptr, nullptr, text.c_str(), nullptr, nullptr, item.get(),
               nullptr);
    msg_format(fmt.c_str(), n, nullptr, nullptr, verb.c_str(), o, nullptr, text.c_str());
    msg_format(fmt.c_str(), nullptr, item.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    msg_format(fmt.c_str(), nullptr, nullptr, text.c_str(), verb.c_str(), n, nullptr, name.c_str());
    msg_report(msg_escape(text.c_str()).buffer());
    msg_quote(name.c_str());
    msg_newturn();
    theLog->clearHistory();
    return 0;
}
