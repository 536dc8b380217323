// The markup of message templates: participants' names, pronouns and conjugated verbs.

#include "sim/msg.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"

#include <cstring>
#include <string>

// Turns a message template into a finished sentence and hands it to the message log. The short
// msg_format overloads fill the unused participants with null and call the full one, which holds
// the message lock while msg_expand walks the template. For each percent code msg_expand asks a
// MSG_PARTS, and for each bracketed verb it calls msg_buildVerb directly. Pronouns and verb forms
// both rest on the grammatical person found here, which falls back to VERB_IT when no participant
// is given.
VERB_PERSON
msg_getPerson(MOB *mob, ITEM *item, const char *text)
{
    if (mob)
        return mob->getPerson();
    if (item)
        return item->getPerson();
    if (text && gram_isnameplural(text))
        return VERB_THEY;
    return VERB_IT;
}

BUF
msg_buildFullName(MOB *mob, ITEM *item, const char *text, bool article)
{
    BUF name;
    if (mob)
        name = mob->getName();
    else if (item)
        name = item->getName();
    else if (text)
        name.strcpy(text);
    else
        name.reference("no tea");
    if (!article)
        return name;
    BUF result;
    // The two parts are joined with nothing between them, so any blank after the article has to
    // come from gram_getarticle.
    result.strcpy(gram_getarticle(name.buffer()));
    result.strcat(name.buffer());
    return result;
}

BUF
msg_buildPossessive(MOB *mob, ITEM *item, const char *text)
{
    BUF result;
    result.reference(gram_getpossessive(msg_getPerson(mob, item, text)));
    return result;
}

BUF
msg_buildReflexive(MOB *mob, ITEM *item, const char *text)
{
    BUF result;
    result.reference(gram_getreflexive(msg_getPerson(mob, item, text)));
    return result;
}

BUF
msg_buildVerb(const char *verb, MOB *mob, ITEM *item, const char *text)
{
    return gram_conjugate(verb, msg_getPerson(mob, item, text), false);
}

// Undone by msg_expand: "5% <b>" becomes "5%% %<b>" here and shows as "5% <b>" again. A ">" needs
// no protection, since it has a meaning only after an open "<". Null gives an empty text.
BUF
msg_escape(const char *text)
{
    std::string out;
    for (const char *c = text ? text : ""; *c; c++) {
        if (*c == '%' || *c == '<')
            out += '%';
        out += *c;
    }
    BUF result;
    result.strcpy(out.c_str());
    return result;
}

namespace {

// One message being expanded.
struct MSG_PARTS
{
    // msg_expand fills these fields by position, so their order must match its initialiser;
    // swapping two of the same type would still compile. The pointers are borrowed for one
    // expansion, and unused ones are null.
    MOB *subject;
    ITEM *subjectItem;
    const char *subjectText;
    const char *verb;
    MOB *object;
    ITEM *objectItem;
    const char *objectText;

    // The null checks keep two absent participants from counting as the same one. Texts are not
    // compared, so a text object is never reflexive.
    bool objectIsSubject() const
    {
        return (subject && subject == object) || (subjectItem && subjectItem == objectItem);
    }

    BUF objectName(bool article) const
    {
        if (objectIsSubject())
            return msg_buildReflexive(object, objectItem, objectText);
        return msg_buildFullName(object, objectItem, objectText, article);
    }

    BUF elementName() const
    {
        BUF result;
        // Only an item object has an element here; a creature or a text as object also gives
        // "nothing".
        if (!objectItem) {
            result.reference("nothing");
            return result;
        }
        result.reference(GAMEDEF::elementdef(objectItem->getElement())->name);
        return result;
    }

    // The expansion of "%" followed by `code`.
    BUF expandCode(char code) const
    {
        BUF result;
        switch (code) {
        case 'S':
            return msg_buildFullName(subject, subjectItem, subjectText, true);
        case 'O':
            return objectName(true);
        case 'o':
            return objectName(false);
        case 'r':
            return msg_buildPossessive(subject, subjectItem, subjectText);
        case 'v':
            // A template read from the world file may ask for a verb that no caller gives.
            if (verb)
                return msg_buildVerb(verb, subject, subjectItem, subjectText);
            return result;
        case 'E':
            return elementName();
        case '%':
            result.reference("%");
            return result;
        case '<':
            result.reference("<");
            return result;
        }
        // An unknown code disappears together with its percent sign: "a%xb" expands to "ab".
        return result;
    }
};

} // namespace

// Inserted names and texts go straight to the output and are not scanned again, so a "%" or "<"
// inside them stays literal. Only the template itself is read as markup.
BUF
msg_expand(const char *fmt, MOB *subject, ITEM *subjectItem, const char *subjectText,
           const char *verb, MOB *object, ITEM *objectItem, const char *objectText)
{
    MSG_PARTS parts{subject, subjectItem, subjectText, verb, object, objectItem, objectText};
    std::string out;
    for (const char *c = fmt ? fmt : ""; *c; c++) {
        if (*c == '%') {
            if (!c[1]) {
                out += '%'; // a lone "%" at the end shows as itself
                break;
            }
            c++;
            BUF piece = parts.expandCode(*c);
            if (piece.buffer())
                out += piece.buffer();
            continue;
        }
        if (*c == '<') {
            const char *close = strchr(c + 1, '>');
            if (!close) {
                out += *c; // not a verb: shown as written
                continue;
            }
            // For "<be>" the brackets are 3 apart, so 3 - 1 = 2 characters are taken. Setting c to
            // the closing bracket afterwards lets the loop's own step move past it.
            std::string phrase(c + 1, close - c - 1);
            BUF verbText = msg_buildVerb(phrase.c_str(), subject, subjectItem, subjectText);
            if (verbText.buffer())
                out += verbText.buffer();
            c = close;
            continue;
        }
        out += *c;
    }
    // back() needs a non-empty string, hence the first test. The check sees the expanded text, so
    // a sentence end brought in by a final name or text counts too.
    if (!out.empty() && gram_isendsentence(out.back()))
        out += "  ";
    return gram_capitalize(out.c_str());
}

void
msg_format(const char *fmt, MOB *subject, ITEM *subjectItem, const char *subjectText,
           const char *verb, MOB *object, ITEM *objectItem, const char *objectText)
{
    // msg_report takes this lock again in the same thread, so LOCK must remain one that its holder
    // can take twice. Holding it from here keeps expansion and output together as one step.
    AUTOLOCK hold(glbMsgLock);
    BUF text =
        msg_expand(fmt, subject, subjectItem, subjectText, verb, object, objectItem, objectText);
    msg_report(text.buffer());
}

void
msg_format(const char *fmt, MOB *subject)
{
    msg_format(fmt, subject, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void
msg_format(const char *fmt, ITEM *subjectItem)
{
    msg_format(fmt, nullptr, subjectItem, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The overloads differ only in pointer type, so a bare nullptr as object would be ambiguous.
// Passing the same creature twice makes %O reflexive, as actionFire does when no direction is
// given.
void
msg_format(const char *fmt, MOB *subject, MOB *object)
{
    msg_format(fmt, subject, nullptr, nullptr, nullptr, object, nullptr, nullptr);
}

void
msg_format(const char *fmt, MOB *subject, ITEM *objectItem)
{
    msg_format(fmt, subject, nullptr, nullptr, nullptr, nullptr, objectItem, nullptr);
}

// The way in for names and other outside text: as object text it is shown literally and needs no
// msg_escape.
void
msg_format(const char *fmt, MOB *subject, const char *objectText)
{
    msg_format(fmt, subject, nullptr, nullptr, nullptr, nullptr, nullptr, objectText);
}

// The overload that supplies %v: doRangedAttack passes "%S %v %O." with the attack's verb, which
// is then conjugated for the subject.
void
msg_format(const char *fmt, MOB *subject, const char *verb, MOB *object)
{
    msg_format(fmt, subject, nullptr, nullptr, verb, object, nullptr, nullptr);
}
