#pragma once

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include "platform/graphics/InstalledFonts.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// Readable failure output (the escapes keep control characters visible).
static void PrintTo(const QString &s, std::ostream *os)
{
    QString shown = s;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\t', QStringLiteral("\\t"));
    *os << '"' << shown.toStdString() << '"';
}
[[maybe_unused]] static void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[';
    for (const QString &s : l) {
        PrintTo(s, os);
        *os << ", ";
    }
    *os << ']';
}

namespace rtftest {

// Records every call, so the order of texts and states can be checked.
struct RecordingTarget : RtfTarget {
    QStringList events;
    std::vector<RtfState> states;
    QString text;
    bool ready = true;

    void SetState(const RtfState &s) override
    {
        events << (QStringLiteral("state") + (s.bold ? QStringLiteral(" bold") : QString()));
        states.push_back(s);
    }
    void Write(const QString &t) override
    {
        events << QStringLiteral("write ") + t;
        text += t;
    }
    bool Preprocess() override
    {
        events << QStringLiteral("pre");
        return ready;
    }
    bool Postprocess() override
    {
        events << QStringLiteral("post");
        return true;
    }
    void Export(RtfTarget &) override {}
};

inline QString readInto(RtfTarget &target, const QByteArray &rtf)
{
    RtfParser parser;
    RtfInput input(rtf);
    parser.Parse(input, target);
    return {};
}

inline RtfStyledTarget read(const QByteArray &rtf)
{
    RtfStyledTarget target;
    readInto(target, rtf);
    return target;
}

inline QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(ORVELLA_FIXTURES "/rtf/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// A known set of installed fonts, so font substitution does not depend on the machine.
struct TestFonts {
    TestFonts()
    {
        InstalledFonts::setTestFonts(QStringList{QStringLiteral("Times New Roman"),
                                                 QStringLiteral("Helvetica"),
                                                 QStringLiteral("Geneva")});
    }
    ~TestFonts() { InstalledFonts::setTestFonts(std::nullopt); }
};

// "text|B" style summary of the runs: B bold, I italic, U underline, the size and the font.
inline QStringList runSummary(const StyledText &s)
{
    QStringList out;
    for (int i = 0; i < s.StyleRunCount(); ++i) {
        const StyleRun &r = s.StyleRun(i);
        QString flags;
        if (r.Bold)
            flags += u'B';
        if (r.Italic)
            flags += u'I';
        if (r.Underline)
            flags += u'U';
        out << QStringLiteral("%1|%2 %3 %4").arg(r.Text, flags).arg(r.Size).arg(r.Font);
    }
    return out;
}

} // namespace rtftest
