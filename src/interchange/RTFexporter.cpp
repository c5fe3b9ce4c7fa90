#include "src/interchange/RTFexporter.h"

#include "src/shared/PreferenceValues.h"

#include "platform/core/TextEncoding.h"
#include "platform/text/StyledText.h"

#include <QHash>

#include <array>
#include <vector>

namespace RTFexporter {

namespace {

constexpr char16_t kCR = 13;
constexpr char16_t kLF = 10;

// Appends text escaped; `before` is the character in front of it (0 for none). A LF straight
// after a CR (also one ending the previous run) belongs to that CR's paragraph end. Every character beyond ASCII goes as \uN with a "?" for
// readers without Unicode (the header's \uc1), so no reader's idea of the charset matters. The
// "?" goes as \'3f: some readers skip the character after a bare one as well.
void appendEscaped(QString &out, QStringView text, char16_t before)
{
    const char16_t *c = text.utf16();
    const qsizetype to = text.size();
    qsizetype plain = 0; // start of the characters not yet appended that go as they are
    for (qsizetype i = 0; i < to; ++i) {
        const char16_t ch = c[i];
        if (ch != kCR && ch != kLF && ch < 128 && ch != u'\\' && ch != u'{' && ch != u'}')
            continue;
        out.append(QStringView(c + plain, i - plain));
        plain = i + 1;
        if (ch == kCR) {
            out += QLatin1String("\\par ");
        } else if (ch == kLF) {
            if ((i == 0 ? before : c[i - 1]) != kCR)
                out += QLatin1String("\\par ");
        } else if (ch >= 128) {
            out += QLatin1String("\\u");
            out += QString::number(qint16(ch));
            out += QLatin1String("\\'3f");
        } else {
            out += QLatin1Char('\\');
            out += QChar(ch);
        }
    }
    out.append(QStringView(c + plain, to - plain));
}

QString escaped(const QString &text)
{
    QString out;
    appendEscaped(out, text, 0);
    return out;
}

// The RTF of the runs of styles, with `characters` characters of text in all; pieceOf(i) gives
// the text of run i and the character before it.
template <class PieceOf>
QString rtfOf(const StyledText &styles, qsizetype characters, PieceOf pieceOf)
{
    const int n = styles.StyleRunCount();
    std::vector<int> fontNumber(n), colourIndex(n), size(n);
    QHash<QString, int> fonts;   // case-folded name -> number
    QStringList fontNames;       // in number order, as first written
    QHash<quint32, int> colours; // 0xRRGGBB -> index
    std::vector<Color> colourList;
    // The character styles the runs are in, numbered from kFirstStyle in order of first use, each
    // described by its first run.
    constexpr int kFirstStyle = 10;
    std::vector<int> styleNumber(n, 0);
    QHash<QString, int> styleNumbers; // case-folded name -> number
    std::vector<int> styleRun;        // the first run of each style
    for (int i = 0; i < n; ++i) {
        const StyleRun &run = styles.StyleRun(i);
        if (!run.Style.isEmpty()) {
            const QString key = run.Style.toCaseFolded();
            auto st = styleNumbers.constFind(key);
            if (st == styleNumbers.constEnd()) {
                st = styleNumbers.insert(key, kFirstStyle + int(styleRun.size()));
                styleRun.push_back(i);
            }
            styleNumber[i] = *st;
        }
        // In the application's range, so that 2 * size cannot overflow.
        size[i] = int(std::clamp<qint64>(qint64(run.Size) + GlobalsModule::gAutoReduce, 1, 1000));
        const QString key = run.Font.toCaseFolded();
        auto f = fonts.constFind(key);
        if (f == fonts.constEnd()) {
            fontNames.append(run.Font);
            f = fonts.insert(key, int(fontNames.size()));
        }
        fontNumber[i] = *f;
        const quint32 rgb = (quint32(run.TextColor.Red) << 16) | (quint32(run.TextColor.Green) << 8) | run.TextColor.Blue;
        auto c = colours.constFind(rgb);
        if (c == colours.constEnd()) {
            c = colours.insert(rgb, int(colourList.size()));
            colourList.push_back(run.TextColor);
        }
        colourIndex[i] = *c;
    }

    // Run i's font, size, colour and faces as control words.
    auto formatting = [&](int i) {
        const StyleRun &run = styles.StyleRun(i);
        QString words = QLatin1String("\\f") + QString::number(fontNumber[i]) + QLatin1String("\\fs")
            + QString::number(2 * size[i]) + QLatin1String("\\cf") + QString::number(colourIndex[i]);
        if (run.Bold)
            words += QLatin1String("\\b");
        if (run.Italic)
            words += QLatin1String("\\i");
        if (run.Underline)
            words += QLatin1String("\\ul");
        return words;
    };
    QString out;
    out.reserve(characters + characters / 8 + 512 + n * 40);
    out += QLatin1String("{\\rtf0\\mac\\deff21\\uc1{\\fonttbl");
    for (int f = 0; f < fontNames.size(); ++f) {
        out += QLatin1String("{\\f") + QString::number(f + 1) + QLatin1String(" \\fnil ") + escaped(fontNames[f])
            + QLatin1String(";}");
    }
    out += QLatin1String("}\r{\\colortbl");
    for (const Color &c : colourList) {
        out += QLatin1String("\\red") + QString::number(c.Red) + QLatin1String("\\green") + QString::number(c.Green)
            + QLatin1String("\\blue") + QString::number(c.Blue) + QLatin1Char(';');
    }
    out += QLatin1String("}\r{\\stylesheet{\\sbasedon222\\snext Normal;}");
    for (size_t k = 0; k < styleRun.size(); ++k) {
        const int i = styleRun[k];
        out += QLatin1String("{\\*\\cs") + QString::number(kFirstStyle + int(k)) + QLatin1String(" \\additive")
            + formatting(i) + QLatin1Char(' ') + escaped(styles.StyleRun(i).Style)
            + QLatin1String(";}");
    }
    out += QLatin1String("}\r"
                         "\\paperw12240\\paperh15840\\margt1160\\margb1160\\"
                         "margl1160\\margr1160\\widowctrl\\ftnbj\\ftnrestart\\ftnstart1\\pgnstart1"
                         "\\deftab720\\sectd\\linemod0\\linex0\\cols1\\colsx0\r"
                         "\\pard\\plain");
    if (n == 0) {
        out += QLatin1Char('}');
        return out;
    }
    for (int i = 0; i < n; ++i) {
        out += QLatin1String("\\pard\\ql{\\plain");
        if (styleNumber[i] != 0)
            out += QLatin1String("\\cs") + QString::number(styleNumber[i]);
        out += formatting(i) + QLatin1Char(' ');
        const auto [piece, before] = pieceOf(i);
        appendEscaped(out, piece, before);
        if (i + 1 < n)
            out += QLatin1Char('}');
        out += QLatin1Char('\r');
    }
    out += QLatin1String("}}");
    return out;
}

} // namespace

QString convertToRTF(const QString &text, const StyledText &styles, bool /*flag*/)
{
    const int n = styles.StyleRunCount();
    const qsizetype length = text.size();
    return rtfOf(styles, length, [&](int i) {
        const qsizetype from = std::clamp<qsizetype>(styles.StyleRunRange(i).StartPos, 0, length);
        const qsizetype to = i + 1 < n ? std::clamp<qsizetype>(styles.StyleRunRange(i + 1).StartPos, from, length) : length;
        return std::pair<QStringView, char16_t>(QStringView(text).mid(from, to - from),
                                                from > 0 ? text[from - 1].unicode() : char16_t(0));
    });
}

QString convertToRTF(const StyledText &styles)
{
    // The runs' own texts: no copy of the whole text is made.
    char16_t last = 0;
    return rtfOf(styles, styles.Length(), [&](int i) {
        const QString &text = styles.StyleRun(i).Text;
        const char16_t before = last;
        if (!text.isEmpty())
            last = text.back().unicode();
        return std::pair<QStringView, char16_t>(QStringView(text), before);
    });
}

int normalizeColor(int component)
{
    const int u = component >= 0 ? component : component + 65536;
    return int(double(u) / 65536.0 * 256.0);
}

QString NumToFont2(int /*fontNumber*/) { return QString(); }

} // namespace RTFexporter
