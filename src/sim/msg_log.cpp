// The message log: the panel that msg_format and msg_report write to, and the turn prompt.

#include "sim/msg.h"

#include "console/panel.h"

#include <atomic>
#include <string>

LOCK glbMsgLock;

// Set once at start-up; read by both threads.
static std::atomic<PANEL *> glbPanel{nullptr};
// True while the current log line holds only the turn prompt.
static bool glbBlankNewTurn = false;

void
msg_registerpanel(PANEL *panel)
{
    AUTOLOCK hold(glbMsgLock);
    glbPanel.store(panel);
    glbBlankNewTurn = false;
    if (panel) {
        AUTOLOCK panelHold(panel->myLock);
        panel->myMore = false;
    }
}

void
msg_report(const char *text)
{
    AUTOLOCK hold(glbMsgLock);
    PANEL *panel = glbPanel.load();
    if (!panel || !text)
        return;
    std::string line(text);
    if (!line.empty() && gram_isendsentence(line.back()))
        line += "  ";
    panel->appendText(line.c_str());
    glbBlankNewTurn = false;
}

void
msg_newturn()
{
    AUTOLOCK hold(glbMsgLock);
    PANEL *panel = glbPanel.load();
    if (!panel || glbBlankNewTurn)
        return;
    glbBlankNewTurn = true;
    AUTOLOCK panelHold(panel->myLock);
    if (panel->myCursorColumn != 0)
        panel->newLine();
    panel->appendText("> ");
}

void
msg_quote(const char *text)
{
    AUTOLOCK hold(glbMsgLock);
    PANEL *panel = glbPanel.load();
    if (!panel)
        return;
    panel->setIndent(1);
    panel->newLine();
    msg_report(text);
    panel->setIndent(0);
}

void
msg_scrolltohistory(int line)
{
    AUTOLOCK hold(glbMsgLock);
    PANEL *panel = glbPanel.load();
    if (!panel)
        return;
    panel->scrollToHistoryLine(line);
    panel->setCurrentLine("> ");
    glbBlankNewTurn = true;
}

int
msg_gethistoryline()
{
    AUTOLOCK hold(glbMsgLock);
    PANEL *panel = glbPanel.load();
    return panel ? panel->getHistoryLine() : 0;
}

void
msg_clearhistory()
{
    AUTOLOCK hold(glbMsgLock);
    if (PANEL *panel = glbPanel.load())
        panel->clearHistory();
}

void
msg_update()
{
    AUTOLOCK hold(glbMsgLock);
    if (PANEL *panel = glbPanel.load())
        panel->redraw();
}

// The message lock is not held while the player types.
void
msg_getString(const char *prompt, char *buffer, int length)
{
    if (PANEL *panel = glbPanel.load())
        panel->getString(prompt, buffer, length);
}
