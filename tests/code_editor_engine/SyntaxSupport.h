#pragma once

#include "EngineTestSupport.h"

#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/TextLine.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

inline std::shared_ptr<HighlightContext> keywordContext(const QString &name, const QStringList &words, Color color)
{
    auto c = std::make_shared<HighlightContext>(false, true);
    c->setName(name);
    c->setHighlightColor(color);
    for (const QString &w : words)
        c->addKeyword(w);
    return c;
}

inline std::shared_ptr<HighlightContext> delimitedContext(const QString &name, const QString &start, const QString &end,
                                                          Color color, Color background = Color())
{
    auto c = std::make_shared<HighlightContext>(false, true);
    c->setName(name);
    c->setStartRegEx(start);
    c->setEndRegEx(end);
    c->setHighlightColor(color);
    c->setBackgroundColor(background);
    return c;
}

inline std::shared_ptr<HighlightContext> entryContext(const QString &name, const QString &pattern, Color color)
{
    auto c = std::make_shared<HighlightContext>(false, true);
    c->setName(name);
    c->setEntryRegEx(pattern);
    c->setHighlightColor(color);
    return c;
}

// A segment as offset, length, type and colour, for comparing whole lines.
struct Seg {
    int offset, length, type;
    Color color;
    friend bool operator==(const Seg &, const Seg &) = default;
};
inline void PrintTo(const Seg &s, std::ostream *os)
{
    *os << "{" << s.offset << "," << s.length << ",t" << s.type << ",#" << int(s.color.Red) << "." << int(s.color.Green)
        << "." << int(s.color.Blue) << "}";
}
inline std::vector<Seg> segs(const std::vector<TextSegment> &words)
{
    std::vector<Seg> out;
    for (const auto &w : words)
        out.push_back({w.offset, w.length(), w.Type, w.textColor});
    return out;
}
// A line's words where they are (an edit keeps the moved words' offsets as they were).
inline std::vector<Seg> segs(const TextLine &line)
{
    std::vector<Seg> out;
    for (size_t i = 0; i < line.words.size(); ++i) {
        const TextSegment &w = line.words[i];
        out.push_back({line.wordOffset(i), w.length(), w.Type, w.textColor});
    }
    return out;
}

constexpr Color kRed(255, 0, 0);
constexpr Color kBlue(0, 0, 255);
constexpr Color kGreen(0, 128, 0);
constexpr Color kGrey(128, 128, 128);
constexpr Color kDefault(10, 20, 30);

// A text in a buffer and its line table, for highlighting lines as the field does.
struct LinesFixture {
    GapBuffer buffer;
    LineManager lines{buffer, 4};
    void setText(const QString &text)
    {
        buffer.setText(U(text));
        lines.setText(U(text));
    }
};

inline QString resourceText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The script language's syntax definition, as the application ships it.
inline std::shared_ptr<HighlightDefinition> scriptDefinition()
{
    auto d = std::make_shared<HighlightDefinition>();
    const QString xml = resourceText(QStringLiteral(":/text/1008.txt"));
    EXPECT_FALSE(xml.isEmpty()) << "the resource OVScriptdefinition is missing";
    EXPECT_TRUE(d->loadFromXml(xml)) << d->lastError().toStdString();
    return d;
}

// A peer program, or an empty path when it is not installed.
inline QString peer(const char *name) { return QStandardPaths::findExecutable(QLatin1String(name)); }
