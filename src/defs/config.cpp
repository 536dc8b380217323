// The settings file, read through libtcod's configuration parser.

#include "defs/config.h"

#include "core/atomicfile.h"
#include "core/notice.h"
#include "core/readfile.h"
#include "defs/config_guard.h"

#include <libtcod.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

CONFIG *glbConfig = nullptr;

namespace {

// Ours are some 200 bytes.
constexpr size_t CONFIG_MAXFILESIZE = 64 << 10;

struct SETTING
{
    const char *structure;
    const char *property;
    TCOD_value_type_t type;
    bool mandatory;
    std::atomic<bool> CONFIG::*flag; // the member of a bool setting
};

// In the order of the file, which is also the order in which the values are taken.
const SETTING glbSettings[] = {
    {"coins", "dynamic", TCOD_TYPE_BOOL, true, &CONFIG::myCoinsDynamic},
    {"game", "easymode", TCOD_TYPE_BOOL, false, &CONFIG::myEasyMode},
    {"game", "debug", TCOD_TYPE_BOOL, false, &CONFIG::myDebug},
    {"game", "colorblind", TCOD_TYPE_BOOL, false, &CONFIG::myColorBlind},
    {"music", "enable", TCOD_TYPE_BOOL, true, &CONFIG::myMusicEnable},
    {"music", "file", TCOD_TYPE_STRING, true, nullptr},
    {"music", "volume", TCOD_TYPE_INT, true, nullptr},
    {"screen", "full", TCOD_TYPE_BOOL, true, &CONFIG::myFullScreen},
};

// Collects the values by their paths ("music.file"), copying strings out of the parser.
// The default listener would keep silent about a missing or malformed file and leave the
// string null; this one reports the first error and takes nothing after it.
class CONFIG_LISTENER : public ITCODParserListener
{
public:
    bool parserNewStruct(TCODParser *, const TCODParserStruct *str, const char *) override
    {
        myStruct = str ? str->getName() : "";
        return !myFailed;
    }
    bool parserFlag(TCODParser *, const char *) override { return !myFailed; }
    bool parserProperty(TCODParser *, const char *name, TCOD_value_type_t type,
                        TCOD_value_t value) override
    {
        if (myFailed)
            return false;
        std::string path = myStruct + "." + name;
        if (type == TCOD_TYPE_STRING)
            myStrings[path] = value.s ? value.s : "";
        else
            myValues[path] = value;
        return true;
    }
    bool parserEndStruct(TCODParser *, const TCODParserStruct *, const char *) override
    {
        return !myFailed;
    }
    void error(const char *msg) override
    {
        if (!myFailed)
            notice_say("orbelline: settings: %s", msg);
        myFailed = true;
    }

    std::string myStruct;
    std::map<std::string, TCOD_value_t> myValues;
    std::map<std::string, std::string> myStrings;
    bool myFailed = false;
};

void
lcl_declare(TCODParser &parser)
{
    TCODParserStruct *str = nullptr;
    for (const SETTING &s : glbSettings) {
        if (!str || strcmp(str->getName(), s.structure))
            str = parser.newStructure(s.structure);
        str->addProperty(s.property, s.type, s.mandatory);
    }
}

// The file name as a string of the parser's lexer.
std::string
lcl_escape(const char *text)
{
    std::string out;
    for (const char *s = text ? text : ""; *s; s++) {
        switch (*s) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += *s;
            break;
        }
    }
    return out;
}

void
lcl_setDefaults(CONFIG &config)
{
    for (const SETTING &s : glbSettings) {
        if (s.flag)
            (config.*s.flag) = s.flag == &CONFIG::myCoinsDynamic;
    }
    config.myMusicVolume = 0;
    config.myMusicFile.strcpy("");
}

} // namespace

// Runs the parser on the file and takes the values it gives; false, with `wrong` set, when
// it stopped on an error.
static bool
lcl_parse(CONFIG &config, const char *path, BUF &wrong)
{
    TCODParser parser;
    lcl_declare(parser);
    CONFIG_LISTENER listener;
    parser.run(path, &listener);
    if (listener.myFailed) {
        wrong.strcpy("cannot be parsed");
        return false;
    }
    for (const SETTING &s : glbSettings) {
        std::string key = std::string(s.structure) + "." + s.property;
        auto value = listener.myValues.find(key);
        auto text = listener.myStrings.find(key);
        // An escape may give a control character, which no written file could hold.
        if (s.type == TCOD_TYPE_STRING && text != listener.myStrings.end() &&
            readfile_findDamage(text->second) != std::string::npos) {
            wrong.sprintf("gives %s a control character", key.c_str());
            return false;
        }
        if (s.type == TCOD_TYPE_STRING && text != listener.myStrings.end())
            config.myMusicFile.strcpy(text->second.c_str());
        else if (s.type == TCOD_TYPE_INT && value != listener.myValues.end())
            config.myMusicVolume = value->second.i;
        else if (s.flag && value != listener.myValues.end())
            (config.*s.flag) = value->second.b;
        else if (s.mandatory)
            notice_say("orbelline: settings file \"%s\" lacks %s; using the default", path,
                       key.c_str());
    }
    return true;
}

// The defaults stand for every setting that the file does not give. A file that exists but
// whose contents are not used is left as it is: every reason for that ends in `wrong`.
void
CONFIG::load(const char *path)
{
    lcl_setDefaults(*this);
    myLeaveFile = false;
    READFILE file = readfile_read(path, CONFIG_MAXFILESIZE);
    if (file.myStatus == READFILE_ABSENT) {
        // The first start of a tree: nothing went wrong, so nothing for the window.
        fprintf(stderr, "orbelline: no settings file \"%s\"; using the defaults\n", path);
        return;
    }
    // libtcod's lexer never finishes reading a file of one byte, and reads any file whole.
    BUF wrong = file.reason();
    size_t damage = readfile_findDamage(file.myBytes);
    if (file.ok() && file.myBytes.size() < 2)
        wrong.strcpy("is too short");
    else if (file.ok() && damage != std::string::npos)
        wrong = readfile_damageReason(file.myBytes, damage);
    if (!wrong.isstring()) {
        if (const char *type = config_declaredType(file.myBytes))
            wrong.sprintf("declares a setting of type %s", type);
    }
    if (!wrong.isstring())
        lcl_parse(*this, path, wrong);
    if (wrong.isstring()) {
        lcl_setDefaults(*this);
        myLeaveFile = true;
        notice_say("orbelline: settings file \"%s\" %s; using the defaults, and the file is "
                   "left as it is",
                   path, wrong.buffer());
    }
}

bool
CONFIG::save(const char *path) const
{
    if (myLeaveFile)
        return true;
    std::string out;
    const char *open = nullptr;
    for (const SETTING &s : glbSettings) {
        if (!open || strcmp(open, s.structure)) {
            out += open ? "}\n\n" : "";
            out += std::string(s.structure) + "\n{\n";
            open = s.structure;
        }
        out += std::string("    ") + s.property + " = ";
        // Appended piece by piece: g++ 12 at -O3 warns falsely on "literal" + std::string&&.
        if (s.type == TCOD_TYPE_STRING)
            out.append("\"").append(lcl_escape(myMusicFile.buffer())).append("\"");
        else if (s.type == TCOD_TYPE_INT)
            out += std::to_string(myMusicVolume.load());
        else
            out += (this->*s.flag) ? "true" : "false";
        out += "\n";
    }
    out += "}\n\n";
    return atomicfile_write(path, out);
}
