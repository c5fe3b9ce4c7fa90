/*
 * Runs a script and turns what the engine reports into one line of text that a test can compare
 * with a single expected string. The engine calls the event overrides during Run(), they store
 * what they get, and outcome() puts it together afterwards. The static run() does all of this on a
 * new engine; a test that reuses a recorder must reset the fields itself between runs.
 */
#pragma once

#include "platform/script/ScriptEngine.h"

#include <QStringList>

#include <ostream>

// gtest finds this by argument type and so shows a failed comparison as readable text. It must
// stay in QString's own namespace, the global one, to be found.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// An engine that records what a run reports, as one text: the printed lines joined by "|", then
// "!compile <line> <number>" or "!runtime <line> <class>: <message>".
class ScriptRecorder : public ScriptEngine {
public:
    QStringList printed;
    // Lines count from 0, so -1 stands for "no error"; 0 would mean an error on the first line.
    int compileLine = -1, compileNumber = 0;
    QString compileMessage;
    int runtimeLine = -1;
    QString runtimeClass, runtimeMessage;

    QString outcome() const
    {
        QString s = printed.join(QLatin1Char('|'));
        if (compileLine >= 0)
            s += QStringLiteral("!compile %1 %2").arg(compileLine).arg(compileNumber);
        // Class and message go into one arg() call, which fills both places in a single pass, so a
        // "%3" inside the class text would not be replaced by the message.
        if (runtimeLine >= 0)
            s += QStringLiteral("!runtime %1 %2: %3").arg(runtimeLine).arg(runtimeClass, runtimeMessage);
        return s;
    }

    static QString run(const QString &source, QObject *context = nullptr)
    {
        ScriptRecorder r;
        r.setContext(context);
        r.setSource(source);
        r.Run();
        return r.outcome();
    }

protected:
    void Event_CompilerError(int line, int errorNumber, const QString &message) override
    {
        compileLine = line;
        compileNumber = errorNumber;
        compileMessage = message;
    }
    void Event_RuntimeError(int line, const RuntimeException &error) override
    {
        runtimeLine = line;
        runtimeClass = error.typeName();
        runtimeMessage = error.Message();
    }
    void Event_Print(const QString &message) override { printed.append(message); }
};
