#include "src/interchange/Manuscript.h"

#include <QLocale>

namespace Manuscript {

namespace {

const QChar kParagraphEnd(13);
const QChar kLineBreak(10);
const QChar kTab(9);

// True when the text at from begins with code, ASCII letters compared without case.
bool startsWithCode(const QString &text, qsizetype from, QLatin1StringView code)
{
    if (text.size() - from < code.size())
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        char16_t c = text[from + i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (c != char16_t(code[i].unicode()))
            return false;
    }
    return true;
}

// Reads one section's text into paragraphs. A paragraph that holds nothing but codes is left out,
// its page break passed on to the next paragraph.
class SectionReader {
public:
    SectionReader(Book &book, Section &section) : book_(book), section_(section) {}

    void read(const StyledText &text)
    {
        const QString plain = text.Text();
        runEnds_.reserve(size_t(text.StyleRunCount()));
        looks_.reserve(size_t(text.StyleRunCount()));
        qsizetype end = 0;
        for (int i = 0; i < text.StyleRunCount(); ++i) {
            const StyleRun &run = text.StyleRun(i);
            end += run.Text.size();
            runEnds_.push_back(end);
            looks_.push_back(book_.lookIndex(lookOf(run)));
        }
        qsizetype from = 0;
        qsizetype i = 0;
        const qsizetype size = plain.size();
        while (i < size) {
            const QChar c = plain[i];
            if (c != u'<' && c != kParagraphEnd && c != kLineBreak && c != kTab) {
                ++i;
                continue;
            }
            addText(plain, from, i);
            if (c == kParagraphEnd) {
                endParagraph();
                from = i = i + 1;
            } else if (c == kLineBreak || c == kTab) {
                addPiece(c == kTab ? Piece::Kind::Tab : Piece::Kind::LineBreak, QString(), i);
                from = i = i + 1;
            } else {
                from = i = code(plain, i);
            }
        }
        addText(plain, from, size);
        endParagraph();
        // A trailing paragraph end leaves an empty last paragraph that no reader shows.
        if (section_.paragraphs.size() > 1 && section_.paragraphs.back().pieces.empty())
            section_.paragraphs.pop_back();
    }

private:
    // The code at i, read into the paragraph; gives where the text goes on. A "<" that opens no
    // code is text.
    qsizetype code(const QString &plain, qsizetype i)
    {
        if (startsWithCode(plain, i, QLatin1StringView("<n>"))) {
            pageBreak_ = true;
            hadCode_ = true;
            return i + 3;
        }
        if (startsWithCode(plain, i, QLatin1StringView("<c>"))) {
            paragraph_.centred = true;
            hadCode_ = true;
            return i + 3;
        }
        if (startsWithCode(plain, i, QLatin1StringView("<tab>"))) {
            addPiece(Piece::Kind::Tab, QString(), i);
            return i + 5;
        }
        if (startsWithCode(plain, i, QLatin1StringView("<bookmark>"))) {
            hadCode_ = true;
            return i + 10;
        }
        for (const auto &[opening, kind] : {std::pair{QLatin1StringView("<bookmark "), Piece::Kind::Bookmark},
                                            std::pair{QLatin1StringView("<link "), Piece::Kind::Link}}) {
            if (!startsWithCode(plain, i, opening))
                continue;
            const qsizetype close = plain.indexOf(u'>', i + opening.size());
            if (close < 0)
                break;
            const QString name = plain.mid(i + opening.size(), close - i - opening.size()).trimmed();
            hadCode_ = true;
            if (!name.isEmpty())
                addPiece(kind, name, i);
            return close + 1;
        }
        addText(plain, i, i + 1);
        return i + 1;
    }

    int lookAt(qsizetype offset)
    {
        while (run_ + 1 < runEnds_.size() && runEnds_[run_] <= offset)
            ++run_;
        return looks_.empty() ? book_.lookIndex(book_.body) : looks_[run_];
    }

    void addPiece(Piece::Kind kind, const QString &text, qsizetype at)
    {
        paragraph_.pieces.push_back({kind, text, lookAt(at)});
    }

    // The text [from, to) as one piece per run it touches.
    void addText(const QString &plain, qsizetype from, qsizetype to)
    {
        while (from < to) {
            const int look = lookAt(from);
            const qsizetype runEnd = run_ < runEnds_.size() ? std::min(runEnds_[run_], to) : to;
            const qsizetype end = runEnd > from ? runEnd : to;
            // A "<" that opens no code joins the text around it.
            std::vector<Piece> &pieces = paragraph_.pieces;
            if (!pieces.empty() && pieces.back().kind == Piece::Kind::Text && pieces.back().look == look)
                pieces.back().text += xmlSafe(plain.mid(from, end - from));
            else
                pieces.push_back({Piece::Kind::Text, xmlSafe(plain.mid(from, end - from)), look});
            from = end;
        }
    }

    void endParagraph()
    {
        if (paragraph_.pieces.empty() && hadCode_) {
            // Only codes: the break waits for the next paragraph, the centring goes with it.
            paragraph_ = Paragraph();
            hadCode_ = false;
            return;
        }
        paragraph_.pageBreakBefore = pageBreak_;
        section_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = Paragraph();
        pageBreak_ = false;
        hadCode_ = false;
    }

    Book &book_;
    Section &section_;
    Paragraph paragraph_;
    bool pageBreak_ = false;
    bool hadCode_ = false;
    std::vector<qsizetype> runEnds_;
    std::vector<int> looks_;
    size_t run_ = 0;
};

bool allowedInXml(char16_t c)
{
    if (c < 0x20)
        return c == 9 || c == 10 || c == 13;
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

size_t qHash(const Look &look, size_t seed)
{
    return qHashMulti(seed, look.font, look.size, look.bold, look.italic, look.underline, look.colour, look.style);
}

Look lookOf(const StyleRun &run)
{
    return {run.Font, run.Size, run.Bold, run.Italic, run.Underline, run.TextColor, run.Style};
}

void Book::addSection(const QString &name, const StyledText &text)
{
    sections.push_back({xmlSafe(name), {}});
    SectionReader(*this, sections.back()).read(text);
}

int Book::lookIndex(const Look &look)
{
    const auto found = lookIndex_.constFind(look);
    if (found != lookIndex_.constEnd())
        return *found;
    const int index = int(looks_.size());
    looks_.append(look);
    lookIndex_.insert(look, index);
    return index;
}

int Book::styleOfLook(int look) const
{
    const auto found = styleOfLook_.constFind(look);
    if (found != styleOfLook_.constEnd())
        return *found;
    int style = -1;
    const QString name = look >= 0 && look < looks_.size() ? xmlSafe(looks_[look].style) : QString();
    for (size_t i = 0; i < styles.size() && !name.isEmpty(); ++i) {
        if (styles[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            style = int(i);
            break;
        }
    }
    styleOfLook_.insert(look, style);
    return style;
}

int Book::sectionNamed(const QString &name) const
{
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString xmlSafe(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t c = units[i];
        if (!allowedInXml(c) || QChar::isSurrogate(c))
            break;
    }
    if (i == size)
        return text;
    QString out;
    out.reserve(size);
    out.append(QStringView(text).left(i));
    for (; i < size; ++i) {
        const char16_t c = units[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            out.append(QChar(c));
            out.append(QChar(units[++i]));
        } else if (allowedInXml(c) && !QChar::isSurrogate(c)) {
            out.append(QChar(c));
        }
    }
    return out;
}

QString systemLanguage()
{
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        return QStringLiteral("en");
    const QString tag = locale.bcp47Name();
    return tag.isEmpty() ? QStringLiteral("en") : tag;
}

QString utcStamp(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
}

QString hexColour(Color colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.Red, 2, 16, QLatin1Char('0'))
        .arg(colour.Green, 2, 16, QLatin1Char('0'))
        .arg(colour.Blue, 2, 16, QLatin1Char('0'));
}

} // namespace Manuscript
