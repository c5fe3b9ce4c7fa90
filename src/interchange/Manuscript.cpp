#include "src/interchange/Manuscript.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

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

// The text of the paragraph's text pieces.
QString plainText(const Paragraph &paragraph)
{
    QString text;
    for (const Piece &piece : paragraph.pieces)
        if (piece.kind == Piece::Kind::Text)
            text += piece.text;
        else if (piece.kind == Piece::Kind::Tab || piece.kind == Piece::Kind::LineBreak)
            text += u' ';
    return text;
}

// True when the text opens with the words of name, whole: "Chapter 1: The Harbour" opens with
// "Chapter 1", "Chapter 10" does not.
bool opensWith(const QString &text, const QString &name)
{
    const QString words = name.simplified();
    const QString start = text.simplified();
    if (words.isEmpty() || !start.startsWith(words, Qt::CaseInsensitive))
        return false;
    return start.size() == words.size() || !start[words.size()].isLetterOrNumber();
}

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
    sections.push_back({xmlSafe(name), {}, {}});
    Section &section = sections.back();
    SectionReader(*this, section).read(text);
    if (!sectionHeadings)
        return;
    const QString heading = headingOfName(section.name);
    const QString opening = section.paragraphs.empty() ? QString() : plainText(section.paragraphs.front());
    if (!opensWith(opening, heading) && !opensWith(opening, section.name))
        section.heading = heading;
}

Look Book::ownLook(Look look) const
{
    for (const QString &font : defaultFonts)
        if (look.font.compare(font, Qt::CaseInsensitive) == 0) {
            look.font.clear();
            break;
        }
    return look;
}

Look Book::shownLook(const Look &look) const
{
    if (!standardManuscript)
        return look;
    return {QString(), 12, look.bold, look.italic, look.underline, Color()};
}

Look Book::shownBody() const
{
    return standardManuscript ? Look{QString(), 12, false, false, false, Color()} : body;
}

QString Book::bodyFont(const QString &formatSerif) const
{
    if (standardManuscript)
        return manuscriptFont;
    return body.font.isEmpty() ? formatSerif : body.font;
}

std::vector<PagePiece> Book::pagePieces(const PageText &page, const QString &sectionName) const
{
    // The order printing replaces them in: the date and time, the page number, the page count,
    // then the section's name, which is looked for once more in upper case.
    QString text = page.text;
    text.replace(QStringLiteral("#d"), date, Qt::CaseInsensitive);
    text.replace(QStringLiteral("#t"), time, Qt::CaseInsensitive);
    std::vector<PagePiece> pieces;
    auto addText = [&](QString part) {
        part.replace(QStringLiteral("#s"), sectionName, Qt::CaseInsensitive);
        part.replace(QStringLiteral("#S"), sectionName, Qt::CaseInsensitive);
        if (part.isEmpty())
            return;
        if (!pieces.empty() && pieces.back().kind == PagePiece::Kind::Text)
            pieces.back().text += part;
        else
            pieces.push_back({PagePiece::Kind::Text, part});
    };
    const QStringList parts = text.split(QChar(9));
    for (qsizetype p = 0; p < std::min<qsizetype>(3, parts.size()); ++p) {
        if (p > 0)
            pieces.push_back({PagePiece::Kind::Tab, {}});
        const QString &part = parts[p];
        qsizetype from = 0;
        for (qsizetype i = 0; i + 1 < part.size(); ++i) {
            if (part[i] != u'#')
                continue;
            const QChar next = part[i + 1];
            const bool number = next == u'p' || next == u'P';
            if (!number && next != u'#')
                continue;
            // "##p": the page number goes first, so a number sign stands before it.
            if (!number && i + 2 < part.size() && (part[i + 2] == u'p' || part[i + 2] == u'P'))
                continue;
            addText(part.mid(from, i - from));
            pieces.push_back({number ? PagePiece::Kind::PageNumber : PagePiece::Kind::PageCount, {}});
            from = i + 2;
            i = from - 1;
        }
        addText(part.mid(from));
    }
    return pieces;
}

bool Book::namesSection(const PageText &page)
{
    return page.text.contains(QLatin1String("#s"), Qt::CaseInsensitive);
}

qint64 Book::wordCount() const
{
    qint64 words = 0;
    for (const Section &section : sections)
        for (const Paragraph &paragraph : section.paragraphs) {
            bool inWord = false;
            for (const Piece &piece : paragraph.pieces) {
                if (piece.kind != Piece::Kind::Text) {
                    inWord = false;
                    continue;
                }
                for (const QChar c : piece.text) {
                    const bool blank = c.isSpace();
                    if (!blank && !inWord)
                        ++words;
                    inWord = !blank;
                }
            }
        }
    return words;
}

int Book::lookIndex(const Look &given)
{
    const Look look = defaultFonts.isEmpty() ? given : ownLook(given);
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

PageVariants pageVariants(const Book &book)
{
    PageVariants v;
    const auto fill = [&book](const PageText &page, std::vector<std::vector<PagePiece>> &variants, std::vector<int> &of) {
        of.assign(book.sections.size(), -1);
        if (page.text.isEmpty())
            return;
        const bool named = Book::namesSection(page);
        QHash<QString, int> byName;
        for (size_t s = 0; s < book.sections.size(); ++s) {
            const QString name = named ? book.sections[s].name : QString();
            const auto found = byName.constFind(name);
            if (found != byName.constEnd()) {
                of[s] = *found;
                continue;
            }
            of[s] = int(variants.size());
            byName.insert(name, of[s]);
            variants.push_back(book.pagePieces(page, name));
        }
        if (variants.empty())
            variants.push_back(book.pagePieces(page, QString()));
    };
    fill(book.header, v.headers, v.headerOf);
    fill(book.footer, v.footers, v.footerOf);
    return v;
}

std::vector<Role> manuscriptRoles(const Section &section)
{
    std::vector<Role> roles(section.paragraphs.size(), Role::Indented);
    bool first = true;
    bool afterBreak = false;
    for (size_t i = 0; i < roles.size(); ++i) {
        if (isSceneBreak(section.paragraphs[i])) {
            roles[i] = first || afterBreak ? Role::Left : Role::SceneBreak;
            afterBreak = afterBreak || !first;
            continue;
        }
        roles[i] = first ? Role::First : Role::Indented;
        first = false;
        afterBreak = false;
    }
    // A break that no text follows.
    for (size_t i = roles.size(); i-- > 0 && (roles[i] == Role::SceneBreak || roles[i] == Role::Left);)
        roles[i] = Role::Left;
    return roles;
}

QString headingOfName(const QString &name)
{
    // The kinds a section's name brings from an imported file.
    static const QRegularExpression extension(
        QStringLiteral("\\.(rtf|rtfd|txt|text|doc|docx|odt|html?|md|markdown|ovx?|pdf|fdx|tex)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = name.trimmed();
    const QRegularExpressionMatch m = extension.match(trimmed);
    if (!m.hasMatch() || m.capturedStart() == 0)
        return name;
    return trimmed.left(m.capturedStart()).trimmed();
}

bool isSceneBreak(const Paragraph &paragraph)
{
    for (const Piece &piece : paragraph.pieces)
        if (piece.kind == Piece::Kind::Bookmark || piece.kind == Piece::Kind::Link)
            return false;
    const QString text = plainText(paragraph).simplified();
    return text.isEmpty() || text == QLatin1String("*") || text == QLatin1String("* * *") || text == QLatin1String("#");
}

QString approximateWords(qint64 words)
{
    const qint64 rounded = std::max<qint64>(100, (words + 50) / 100 * 100);
    return QStringLiteral("about %1 words").arg(QLocale(QLocale::English).toString(rounded));
}

QString surnameOf(const QString &author)
{
    const QStringList names = author.simplified().split(u' ', Qt::SkipEmptyParts);
    return names.isEmpty() ? QString() : names.last();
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
    // The name keeps the country ("en_US"), which the short tag leaves out for a language's
    // first country.
    QString tag = locale.name();
    tag.replace(u'_', u'-');
    return validLanguage(tag) ? tag : locale.bcp47Name();
}

bool validLanguage(const QString &tag)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$"));
    return form.match(tag).hasMatch();
}

Paper localePaper()
{
    Paper paper;
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C || locale.measurementSystem() != QLocale::ImperialUSSystem) {
        paper.width = 595.28; // A4, 210 by 297 mm
        paper.height = 841.89;
    }
    return paper;
}

QByteArray readCover(const QString &path, QString &error, QString *type)
{
    constexpr qint64 kLargest = 32 * 1024 * 1024;
    const QString name = QStringLiteral("\u201C") + QFileInfo(path).fileName() + QStringLiteral("\u201D");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The cover picture ") + name + QStringLiteral(" could not be read. ") + file.errorString();
        return {};
    }
    if (file.size() > kLargest) {
        error = QStringLiteral("The cover picture ") + name + QStringLiteral(" is larger than 32 MB.");
        return {};
    }
    QByteArray bytes = file.readAll();
    const bool png = bytes.startsWith("\x89PNG\r\n\x1a\n");
    const bool jpeg = bytes.startsWith("\xff\xd8\xff");
    if (!png && !jpeg) {
        error = name + QStringLiteral(" is not a PNG or JPEG picture.");
        return {};
    }
    if (type)
        *type = png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
    error.clear();
    return bytes;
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
