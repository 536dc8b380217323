#pragma once
// The message formatter: every sentence the game tells the player goes through msg_format
// into the message log, a PANEL. Templates carry markup:
//   %S subject, %O object (reflexive when it is the subject), %o object without article,
//   %r subject's possessive, %v the verb argument, %E the object item's element,
//   %% a percent sign, %< an angle bracket, <verb> the verb conjugated for the subject.
// Templates are program text. Text typed by the player goes in as object or subject text,
// or through msg_escape, never pasted into a template.
// Both threads write to the log: glbMsgLock is always taken before the panel's own lock.

#include "core/buf.h"
#include "core/grammar.h"
#include "core/thread.h"

class MOB;
class ITEM;
class PANEL;

extern LOCK glbMsgLock;

// Makes the panel the message log (its "-- MORE --" pause switched off).
void msg_registerpanel(PANEL *panel);

void msg_format(const char *fmt, MOB *subject, ITEM *subjectItem, const char *subjectText,
                const char *verb, MOB *object, ITEM *objectItem, const char *objectText);
void msg_format(const char *fmt, MOB *subject);
void msg_format(const char *fmt, ITEM *subjectItem);
void msg_format(const char *fmt, MOB *subject, MOB *object);
void msg_format(const char *fmt, MOB *subject, ITEM *objectItem);
void msg_format(const char *fmt, MOB *subject, const char *objectText);
void msg_format(const char *fmt, MOB *subject, const char *verb, MOB *object);

// The template with its markup expanded, capitalised and with two blanks after a final
// sentence end: what msg_format reports.
BUF msg_expand(const char *fmt, MOB *subject, ITEM *subjectItem, const char *subjectText,
               const char *verb, MOB *object, ITEM *objectItem, const char *objectText);
// A text that a template shows literally: "%" and "<" protected.
BUF msg_escape(const char *text);

// Appends a finished text, with two blanks after it when it ends a sentence.
void msg_report(const char *text);
// Opens the turn prompt "> " on a fresh line, once per run of quiet turns.
void msg_newturn();
void msg_quote(const char *text);
void msg_scrolltohistory(int line);
int msg_gethistoryline();
void msg_clearhistory();
void msg_update();
void msg_getString(const char *prompt, char *buffer, int length);

// The pieces of the markup for one participant (creature, else item, else text).
BUF msg_buildFullName(MOB *mob, ITEM *item, const char *text, bool article);
BUF msg_buildPossessive(MOB *mob, ITEM *item, const char *text);
BUF msg_buildReflexive(MOB *mob, ITEM *item, const char *text);
BUF msg_buildVerb(const char *verb, MOB *mob, ITEM *item, const char *text);
VERB_PERSON msg_getPerson(MOB *mob, ITEM *item, const char *text);
