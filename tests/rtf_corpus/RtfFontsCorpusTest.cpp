// The fonts of the corpus's files with East Asian fonts (\dbch) beside the others, those
// LibreOffice wrote among them: each word in the font LibreOffice itself shows it in, as its own conversion of the file
// to ODT names it (content.xml and styles.xml, made once into the build folder by
// tools/rtf_corpus_odt.sh, which the test runs itself). LibreOffice shows a character in the
// font of its script (Latin, Asian, complex); a mark before a word goes with the word's letters.
#include "CorpusSupport.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include "platform/graphics/InstalledFonts.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <cstdio>

namespace {

QString referenceFolder() { return corpus::referenceFolder(QStringLiteral("rtf-corpus-odt")); }

// A word and the font of its first character.
struct Word {
    QString text;
    QString font;
};

// 0 Latin, 1 Asian, 2 complex: the script of a letter as LibreOffice chooses the font for it.
int scriptOf(char32_t c)
{
    const bool asian = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
    if (asian)
        return 1;
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0x0900 && c <= 0x0DFF) || (c >= 0x0E00 && c <= 0x0EFF))
        return 2;
    return 0;
}

// The script a word's first character shows in: a mark or digit before the word's letters goes
// with them.
int scriptOfWord(const QString &word)
{
    for (const QChar c : word)
        if (c.isLetter())
            return scriptOf(c.unicode());
    return 0;
}

// Builds words from characters, each word keeping the fonts its first character has.
class WordCollector {
public:
    void add(QChar c, const std::array<QString, 3> &fonts)
    {
        if (c.isSpace()) {
            end();
            return;
        }
        if (text_.isEmpty())
            fonts_ = fonts;
        text_ += c;
    }
    void end()
    {
        if (!text_.isEmpty())
            words.push_back({text_.toCaseFolded(), fonts_[size_t(scriptOfWord(text_))]});
        text_.clear();
    }
    QList<Word> words;

private:
    QString text_;
    std::array<QString, 3> fonts_;
};

// LibreOffice's ODT: its styles' fonts and its text, word by word.
class OdtText {
public:
    void readStyles(const QByteArray &xml) { read(xml); }
    QList<Word> readContent(const QByteArray &xml)
    {
        read(xml);
        collector_.end();
        return collector_.words;
    }

private:
    struct Style {
        QString parent;
        std::array<QString, 3> fonts;
    };

    static QString key(const QString &family, const QString &name) { return family + u'/' + name; }

    // A style's font for a script, through its parents.
    QString fontOf(QString styleKey, int script) const
    {
        for (int hops = 0; hops < 32 && styles_.contains(styleKey); ++hops) {
            const Style &style = styles_[styleKey];
            if (!style.fonts[size_t(script)].isEmpty())
                return style.fonts[size_t(script)];
            if (style.parent.isEmpty())
                break;
            styleKey = styleKey.section(u'/', 0, 0) + u'/' + style.parent;
        }
        return QString();
    }

    std::array<QString, 3> fontsHere() const
    {
        std::array<QString, 3> fonts;
        for (int script = 0; script < 3; ++script) {
            QString font;
            for (auto it = spans_.crbegin(); font.isEmpty() && it != spans_.crend(); ++it)
                font = fontOf(key(QStringLiteral("text"), *it), script);
            if (font.isEmpty())
                font = fontOf(key(QStringLiteral("paragraph"), paragraph_), script);
            if (font.isEmpty())
                font = defaults_[size_t(script)];
            fonts[size_t(script)] = faces_.value(font, font);
        }
        return fonts;
    }

    void read(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString styleKey;
        bool inDefault = false;
        bool inBody = false;
        QList<QString> elements; // the open body elements: a span pushes a style
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                const QStringView name = r.name();
                const QXmlStreamAttributes a = r.attributes();
                if (name == u"font-face") {
                    QString family = a.value(QStringLiteral("svg:font-family")).toString();
                    family.remove(u'\'');
                    faces_.insert(a.value(QStringLiteral("style:name")).toString(), family);
                } else if (name == u"style" && !inBody) {
                    styleKey = key(a.value(QStringLiteral("style:family")).toString(),
                                   a.value(QStringLiteral("style:name")).toString());
                    styles_[styleKey].parent = a.value(QStringLiteral("style:parent-style-name")).toString();
                    inDefault = false;
                } else if (name == u"default-style") {
                    inDefault = a.value(QStringLiteral("style:family")) == u"paragraph";
                    styleKey.clear();
                } else if (name == u"text-properties" && !inBody) {
                    static const char *const attributes[] = {"style:font-name", "style:font-name-asian",
                                                             "style:font-name-complex"};
                    for (int script = 0; script < 3; ++script) {
                        const QString font = a.value(QLatin1String(attributes[script])).toString();
                        if (font.isEmpty())
                            continue;
                        if (inDefault)
                            defaults_[size_t(script)] = font;
                        else if (!styleKey.isEmpty())
                            styles_[styleKey].fonts[size_t(script)] = font;
                    }
                } else if (name == u"body") {
                    inBody = true;
                } else if (inBody) {
                    if (name == u"note" || name == u"tracked-changes" || name == u"sequence-decls") {
                        r.skipCurrentElement(); // our reader shows no note's text
                        continue;
                    }
                    elements.push_back(name.toString());
                    if (name == u"p" || name == u"h") {
                        collector_.end();
                        paragraph_ = a.value(QStringLiteral("text:style-name")).toString();
                    } else if (name == u"span") {
                        spans_.push_back(a.value(QStringLiteral("text:style-name")).toString());
                    } else if (name == u"s" || name == u"tab" || name == u"line-break") {
                        collector_.add(u' ', fontsHere());
                    }
                }
            } else if (r.isEndElement() && inBody && !elements.isEmpty()) {
                const QString name = elements.takeLast();
                if (name == u"span" && !spans_.isEmpty())
                    spans_.pop_back();
                else if (name == u"p" || name == u"h")
                    collector_.end();
            } else if (r.isCharacters() && inBody) {
                const std::array<QString, 3> fonts = fontsHere();
                for (const QChar c : r.text())
                    collector_.add(c, fonts);
            }
        }
    }

    QHash<QString, Style> styles_;
    std::array<QString, 3> defaults_;
    QHash<QString, QString> faces_;
    QString paragraph_;
    QList<QString> spans_;
    WordCollector collector_;
};

// Our words, from the runs the reader makes of the file.
QList<Word> ourWords(const StyledText &styled)
{
    WordCollector collector;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun &run = styled.StyleRun(i);
        const std::array<QString, 3> fonts{run.Font, run.Font, run.Font};
        for (const QChar c : run.Text)
            collector.add(c, fonts);
    }
    collector.end();
    return collector.words;
}

// What our reader makes of a font name LibreOffice shows: the installed font the file's table
// resolves that name to; empty for a name the file's table does not hold (LibreOffice's own
// default, where the file names none).
QString resolved(const RtfFont *table, const QString &name)
{
    if (table)
        for (int i = 1; i <= table->count(); ++i)
            if (table->name[i].compare(name, Qt::CaseInsensitive) == 0)
                return table->getfont(table->id[i]);
    return QString();
}

// The files LibreOffice wrote: its generator, or the header it writes.
bool writtenByLibreOffice(const QByteArray &bytes)
{
    static const QRegularExpression header(QStringLiteral(R"(^\{\\rtf1\\ansi\\deff\d+\\adeflang1025)"));
    return bytes.contains("{\\*\\generator LibreOffice") || header.match(QString::fromLatin1(bytes.left(64))).hasMatch();
}

} // namespace

TEST(RtfFontsCorpusTest, EveryWordOfLibreOfficesFilesShowsInTheFontLibreOfficeShows)
{
    SKIP_WITHOUT_CORPUS();
    // Every file with East Asian fonts beside the others, LibreOffice's own among them: it reads
    // them all by the same rule.
    QStringList files;
    int libreOffices = 0;
    for (QDirIterator it(corpus::folder(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = in.readAll();
        if (!bytes.contains("\\dbch"))
            continue;
        files << file;
        libreOffices += writtenByLibreOffice(bytes);
    }
    files.sort();
    ASSERT_GE(libreOffices, 5) << "LibreOffice's files in the corpus at " << corpus::folder().toStdString();

    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("sh"), QStringList{corpus::kProjectRoot + QStringLiteral("/tools/rtf_corpus_odt.sh"),
                                                   referenceFolder()} + files);
    ASSERT_TRUE(script.waitForFinished(900000) && script.exitCode() == 0) << "tools/rtf_corpus_odt.sh failed";

    struct InstalledAgain {
        ~InstalledAgain() { InstalledFonts::setTestFonts(std::nullopt); }
    } installedAgain;
    int compared = 0;
    int differing = 0;
    int filesCompared = 0;
    for (const QString &file : std::as_const(files)) {
        const QString relative = QDir(corpus::folder()).relativeFilePath(file);
        SCOPED_TRACE(relative.toStdString());
        const QString base = referenceFolder() + u'/' + relative.chopped(4);
        if (QFile::exists(base + QStringLiteral(".unreadable")))
            continue; // LibreOffice cannot convert it either
        QFile content(base + QStringLiteral(".content.xml")), styles(base + QStringLiteral(".styles.xml"));
        ASSERT_TRUE(content.open(QIODevice::ReadOnly) && styles.open(QIODevice::ReadOnly)) << base.toStdString();
        OdtText odt;
        odt.readStyles(styles.readAll());
        const QList<Word> theirs = odt.readContent(content.readAll());

        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        // Every font the file names taken as installed, so that both readers' choices show as
        // the names the file gives.
        QStringList names;
        {
            RtfParser tables;
            RtfStyledTarget ignored;
            RtfInput input(bytes);
            tables.Parse(input, ignored);
            if (tables.fonttable)
                names = tables.fonttable->name;
        }
        InstalledFonts::setTestFonts(names);
        RtfParser parser;
        RtfStyledTarget target;
        RtfInput input(bytes);
        parser.Parse(input, target);
        const QList<Word> ours = ourWords(target.styledText());

        // Each of LibreOffice's words found a little further on in ours, and its font compared.
        ++filesCompared;
        qsizetype at = 0;
        for (const Word &word : theirs) {
            const QString want = resolved(parser.fonttable.get(), word.font);
            if (want.isEmpty())
                continue;
            qsizetype found = -1;
            for (qsizetype i = at; i < ours.size() && i < at + 40 && found < 0; ++i)
                if (ours[i].text == word.text)
                    found = i;
            if (found < 0)
                continue;
            at = found + 1;
            ++compared;
            if (ours[found].font != want) {
                if (++differing <= 20)
                    ADD_FAILURE() << "\"" << word.text.toStdString() << "\" in " << ours[found].font.toStdString()
                                  << ", LibreOffice shows " << word.font.toStdString() << " (" << want.toStdString() << ")";
            }
        }
    }
    std::printf("[ figures ] %d files (%d of them LibreOffice's), %d words compared with LibreOffice's fonts, "
                "%d in another font\n",
                filesCompared, libreOffices, compared, differing);
    EXPECT_GE(filesCompared, 5);
    EXPECT_GE(compared, 20);
    EXPECT_EQ(differing, 0);
}
