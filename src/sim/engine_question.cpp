// The question channel: the engine thread queues a question and blocks until the UI thread
// answers it; direct questions are answered on the spot by the registered answerer.

#include "sim/engine.h"

#include "core/assert.h"
#include "core/text.h"

#include <cctype>
#include <cstdlib>

// Defined here, with the channel, so that code that only asks questions does not pull in
// the engine's loop.
ENGINE *glbEngine = nullptr;

static thread_local bool theOnEngineThread = false;

bool
ENGINE::isEngineThread()
{
    return theOnEngineThread;
}

void
ENGINE::markEngineThread(bool on)
{
    theOnEngineThread = on;
}

// Registered by the UI (and by tests) on the thread that asks direct questions.
static ENGINE::ANSWERER theDirectAnswerer;

void
ENGINE::setDirectAnswerer(ANSWERER answerer)
{
    theDirectAnswerer = std::move(answerer);
}

ENGINE::Response
ENGINE::askQuestion(const Question &q, bool direct)
{
    if (direct) {
        // The engine thread would block the UI it waits for.
        ORB_ASSERT(!isEngineThread());
        ORB_ASSERT(theDirectAnswerer);
        return theDirectAnswerer(q);
    }
    if (!glbEngine)
        return Response();
    // Only the engine thread may block on the UI.
    ORB_ASSERT(isEngineThread());
    if (!glbEngine->myQuestionsAllowed)
        return Response();
    return glbEngine->queueQuestion(q);
}

// The engine has at most one question outstanding, so the first response is its answer.
ENGINE::Response
ENGINE::queueQuestion(const Question &q)
{
    myQuestionCoolDown = QUESTION_COOLDOWN;
    myQuestionQueue.append(q);
    signalUI();
    AUTOLOCK hold(myResponseQueue.myLock);
    Response answer;
    while (!myResponseQueue.remove(answer))
        myResponseQueue.myCond.wait(myResponseQueue.myLock);
    return answer;
}

BUF
ENGINE::askQuestionText(BUF prompt, bool direct)
{
    Question q;
    q.type = QUESTION_TEXT;
    q.text = prompt;
    Response r = askQuestion(q, direct);
    return r.type == 1 ? r.text : BUF();
}

BUF
ENGINE::askQuestionTextCanned(const char *section, const char *key, bool direct)
{
    return askQuestionText(text_lookup(section, key), direct);
}

int
ENGINE::askQuestionList(BUF prompt, const PTRLIST<BUF> &choices, int defaultChoice, bool direct)
{
    Question q;
    q.type = QUESTION_LIST;
    q.text = prompt;
    q.choices = choices;
    q.defaultChoice = defaultChoice;
    Response r = askQuestion(q, direct);
    return r.type == 2 ? r.choice : -1;
}

int
ENGINE::askQuestionList(BUF prompt, const char **choices, int defaultChoice, bool direct)
{
    PTRLIST<BUF> rows;
    for (int i = 0; choices[i]; i++) {
        BUF row;
        row.reference(choices[i]);
        rows.append(row);
    }
    return askQuestionList(prompt, rows, defaultChoice, direct);
}

bool
ENGINE::askQuestionNum(BUF prompt, int &value, bool direct)
{
    Question q;
    q.type = QUESTION_TEXT;
    q.text = prompt;
    Response r = askQuestion(q, direct);
    const char *text = r.text.buffer();
    if (r.type != 1 || !text)
        return false;
    unsigned char first = text[0];
    if (first != '+' && first != '-' && !isdigit(first))
        return false;
    value = int(strtol(text, nullptr, 10));
    return true;
}

void
ENGINE::popupText(const char *text)
{
    BUF copy;
    copy.strcpy(text);
    myPopupQueue.append(copy);
}

bool
ENGINE::getQuestion(Question &q)
{
    if (!myQuestionQueue.remove(q))
        return false;
    AUTOLOCK hold(myResponseQueue.myLock);
    myAnswersOwed++;
    return true;
}

void
ENGINE::answerQuestion(const Response &r)
{
    ORB_ASSERT(!isEngineThread());
    AUTOLOCK hold(myResponseQueue.myLock);
    // Every answer belongs to a question taken and not yet answered.
    ORB_ASSERT(myAnswersOwed > 0);
    myAnswersOwed--;
    myResponseQueue.append(r);
}

void
ENGINE::answerAnyQuestions(const ANSWERER &answerer)
{
    Question q;
    while (getQuestion(q))
        answerQuestion(answerer ? answerer(q) : Response());
}

BUF
ENGINE::getNextPopup()
{
    BUF text;
    myPopupQueue.remove(text);
    return text;
}
