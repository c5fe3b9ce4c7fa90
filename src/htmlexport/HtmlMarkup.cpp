// The passes that turn escaped markup and typed addresses in an HTML fragment into HTML.

#include "src/htmlexport/HtmlText.h"

#include "src/htmlexport/HtmlFind.h"

#include <algorithm>
#include <vector>

namespace HtmlExport {

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// The marks are matched in their escaped form, because these passes run on text whose angle
// brackets are already entities. Both begin with "&", which meets findCI's demand for a first
// character that is not a letter.
const QString kBlockOpen = QStringLiteral("&lt;h&gt;");
const QString kBlockClose = QStringLiteral("&lt;/h&gt;");

QString tag(const char *name, bool lcase)
{
    const QString t = QString::fromLatin1(name);
    return lcase ? t.toLower() : t.toUpper();
}

// Replaces every occurrence of needle (letter case ignored) in one pass.
QString replaceAll(const QString &text, const QString &needle, const QString &replacement)
{
    // The search runs on the original text and resumes behind each match, so a replacement is
    // never searched again. The needle must not be empty: findCI would answer with the same
    // position each time and the loop would not end.
    qsizetype p = findCI(text, needle, 0);
    if (p < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (p >= 0) {
        out += QStringView(text).mid(copied, p - copied);
        out += replacement;
        copied = p + needle.size();
        p = findCI(text, needle, copied);
    }
    out += QStringView(text).mid(copied);
    return out;
}

struct Range {
    qsizetype start;
    qsizetype end; // last index inside
};

// Every tag, and every anchor from its opening tag through its "</a>": the text that typed
// addresses are never looked for in.
std::vector<Range> protectedRanges(const QString &text)
{
    // The ranges come out in ascending order and never overlap, because each search starts behind
    // the previous end. linkPass relies on this to walk them with a single index.
    std::vector<Range> ranges;
    qsizetype i = text.indexOf(u'<');
    while (i >= 0) {
        qsizetype end = text.indexOf(u'>', i + 1);
        if (end < 0)
            end = text.size() - 1;
        const QStringView opening = QStringView(text).mid(i, end - i + 1);
        // An anchor is protected as a whole, so that an address in its visible text does not get a
        // second anchor inside the first. With "</a>" found at 20 the last protected index is 23;
        // without one, everything to the end of the text is protected.
        if (opening.startsWith(u"<a ", CI) || opening.compare(u"<a>", CI) == 0) {
            const qsizetype close = findCI(text, QLatin1String("</a>"), end + 1);
            end = close < 0 ? text.size() - 1 : close + 3;
        }
        ranges.push_back({i, end});
        i = text.indexOf(u'<', end + 1);
    }
    return ranges;
}

// The stops differ by side because a word may touch a tag: on its left the tag ends in ">", on its
// right the next one begins with "<".
bool isLeftStop(QChar c) { return c == u' ' || c == QChar(13) || c == u'>'; }
bool isRightStop(QChar c) { return c == u' ' || c == QChar(13) || c == u'<'; }

// The word around the character at mark (0-based), as [start, end); false when either part, the
// one before the mark or the one from it, is shorter than two characters.
bool wordAround(const QString &text, qsizetype mark, qsizetype floor, qsizetype &start, qsizetype &end)
{
    // floor is the end of what the caller has already copied, so a word can't reach back into text
    // that is written. For "ab@c" the mark is 2, start 0 and end 4, which just passes; "a@bc"
    // fails with one character before the mark.
    start = mark;
    while (start > floor && !isLeftStop(text[start - 1]))
        --start;
    end = mark + 1;
    while (end < text.size() && !isRightStop(text[end]))
        ++end;
    return mark - start >= 2 && end - mark >= 2;
}

QString trimmed(const QString &word)
{
    if (word.size() >= 8 && word.startsWith(QLatin1String("&lt;"), CI) && word.endsWith(QLatin1String("&gt;"), CI))
        return word.mid(4, word.size() - 8);
    return word;
}

QString anchor(const QString &href, const QString &text, bool lcase)
{
    // A quote inside the address would end the href attribute early.
    QString safe = href;
    safe.replace(u'"', QLatin1String("&quot;"));
    return QLatin1Char('<') + tag("a href=", lcase) + u'"' + safe + QLatin1String("\">") + text + QLatin1String("</")
         + tag("a", lcase) + u'>';
}

enum class Kind { Mail, Web, FileTransfer };

QString linkPass(const QString &text, Kind kind, bool lcase)
{
    const QString needle = kind == Kind::Mail ? QStringLiteral("@")
                         : kind == Kind::Web  ? QStringLiteral("http://")
                                              : QStringLiteral("ftp://");
    // "@" is found as it stands; a scheme by its "://", then its letters, case ignored.
    auto next = [&text, &needle, kind](qsizetype from) -> qsizetype {
        if (kind == Kind::Mail)
            return text.indexOf(u'@', from);
        const qsizetype letters = needle.size() - 3;
        for (qsizetype s = text.indexOf(QLatin1String("://"), from + letters); s >= 0;
             s = text.indexOf(QLatin1String("://"), s + 1)) {
            if (QStringView(text).mid(s - letters, letters).compare(QStringView(needle).left(letters), CI) == 0)
                return s - letters;
        }
        return -1;
    };
    qsizetype p = next(0);
    if (p < 0)
        return text;
    // The ranges belong to the text as this pass receives it, so they include the anchors an
    // earlier pass has made. Positions in out are never compared with them.
    const std::vector<Range> ranges = protectedRanges(text);
    size_t r = 0;
    QString out;
    out.reserve(text.size() + 256);
    qsizetype copied = 0;
    while (p >= 0) {
        // Matches only move forward, so ranges that end before p are finished with and r never
        // goes back. A match inside a range sends the search to the first character behind that
        // range.
        while (r < ranges.size() && ranges[r].end < p)
            ++r;
        if (r < ranges.size() && ranges[r].start <= p) {
            p = next(ranges[r].end + 1);
            continue;
        }
        const qsizetype mark = kind == Kind::Mail ? p : p + 5;
        qsizetype start = 0, end = 0;
        bool linked = false;
        if (mark < text.size() && wordAround(text, mark, copied, start, end)) {
            const QString word = text.mid(start, end - start);
            const QString address = trimmed(word);
            QString href;
            if (kind == Kind::Mail) {
                if (word.size() > 3 && !word.contains(QLatin1String("://"))) {
                    href = address.startsWith(QLatin1String("mailto:"), CI) ? address
                                                                            : tag("mailto:", lcase) + address;
                    linked = true;
                }
            } else {
                // A word such as "javascript:...http://" is no web address.
                const qsizetype scheme = address.indexOf(needle, 0, CI);
                if (scheme >= 0 && !address.left(scheme).contains(u':')) {
                    href = address;
                    linked = true;
                }
            }
            if (linked) {
                out += QStringView(text).mid(copied, start - copied);
                out += anchor(href, address, lcase);
                copied = end;
                p = next(end);
                continue;
            }
        }
        p = next(p + (kind == Kind::Mail ? 2 : needle.size()));
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

QString HTMLMakeLinksHot(const QString &html, bool lcase)
{
    // The passes are nested, so each one sees the anchors of those before it as protected ranges
    // and does not link the same word twice.
    return linkPass(linkPass(linkPass(html, Kind::Mail, lcase), Kind::Web, lcase), Kind::FileTransfer, lcase);
}

// Links addresses only outside the marked blocks. The blocks are copied with their marks still in
// place, so this has to run before HTMLUnconvertMarkedHTML, which removes the marks and would
// leave nothing to tell a block by. A block without a closing mark reaches to the end of the
// fragment.
QString HTMLMakeMarkedLinksHot(const QString &html, bool lcase)
{
    QString out;
    qsizetype from = 0;
    while (from <= html.size()) {
        const qsizetype open = findCI(html, kBlockOpen, from);
        if (open < 0) {
            out += HTMLMakeLinksHot(html.mid(from), lcase);
            break;
        }
        out += HTMLMakeLinksHot(html.mid(from, open - from), lcase);
        const qsizetype close = findCI(html, kBlockClose, open + kBlockOpen.size());
        const qsizetype end = close < 0 ? html.size() : close + kBlockClose.size();
        out += QStringView(html).mid(open, end - open);
        from = end;
        if (end == html.size())
            break;
    }
    return out;
}

// Walks the escaped centre tags once, writing each as a real tag and noting where it has to be
// closed. For "&lt;center&gt;A<p>B" the tag takes up 14 characters and the paragraph ends at 15,
// which gives "<center>A</center><p>B".
QString HTMLConvertCentertags(const QString &html, bool lcase)
{
    static const QString centre = QStringLiteral("&lt;center&gt;");
    const QString open = tag("<center>", lcase);
    const QString close = tag("</center>", lcase);
    // Each centre tag is closed where its paragraph ends: before the "<p>" or "<br>" after it.
    auto paragraphEnd = [&html](qsizetype from) {
        const qsizetype p = findCI(html, QLatin1String("<p>"), from);
        const qsizetype br = findCI(html, QLatin1String("<br>"), from);
        if (p < 0)
            return br < 0 ? html.size() : br;
        return br < 0 ? p : std::min(p, br);
    };
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    std::vector<qsizetype> closes; // pending closing positions, in order
    qsizetype p = findCI(html, centre, 0);
    // Writes the closing tags due up to limit, together with the text before them. Positions are
    // queued in ascending order and none lies before copied, so the output keeps the order of the
    // source. Two centre tags in one paragraph share a position, and the second close then follows
    // an empty stretch.
    auto flushBefore = [&](qsizetype limit) {
        while (!closes.empty() && closes.front() <= limit) {
            const qsizetype at = closes.front();
            out += QStringView(html).mid(copied, at - copied);
            copied = at;
            out += close;
            closes.erase(closes.begin());
        }
    };
    while (p >= 0) {
        // Closings due before this tag must be written first, or the text copied next would run
        // past their positions.
        flushBefore(p);
        out += QStringView(html).mid(copied, p - copied);
        out += open;
        copied = p + centre.size();
        closes.push_back(paragraphEnd(copied));
        p = findCI(html, centre, copied);
    }
    // Covers the closings behind the last centre tag, including those at the very end when no
    // paragraph end followed.
    flushBefore(html.size());
    out += QStringView(html).mid(copied);
    return replaceAll(out, QStringLiteral("&lt;HR&gt;"), tag("<hr>", lcase));
}

// Rewrites inline tags so that they nest properly and never span a block tag. A start tag waits in
// pending until text needs it, then moves to open; end tags and block tags close what is open and
// put the interrupted elements back into pending. "<b><i>x</b>y</i>" becomes
// "<b><i>x</i></b><i>y</i>", and "<b>x<p>y</b>" becomes "<b>x</b><p><b>y</b>".
QString HTMLNestInlineTags(const QString &html)
{
    struct Open {
        QString name;  // lower case
        QString start; // the start tag as written
    };
    static const QStringList inlineTags = {QStringLiteral("font"), QStringLiteral("b"), QStringLiteral("i"),
                                           QStringLiteral("u"), QStringLiteral("a")};
    static const QStringList blockTags = {
        QStringLiteral("p"), QStringLiteral("center"), QStringLiteral("hr"), QStringLiteral("div"),
        QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("dl"),
        QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th")};
    std::vector<Open> open;    // written and not yet closed, innermost last
    std::vector<Open> pending; // closed before a block, to be opened again before text
    QString out;
    out.reserve(html.size() + html.size() / 8);
    // Writes the waiting start tags, outermost first, and moves them to the inner end of open, so
    // both lists keep the order of nesting.
    auto reopen = [&] {
        for (const Open &o : pending)
            out += o.start;
        open.insert(open.end(), pending.begin(), pending.end());
        pending.clear();
    };
    auto closingOf = [](const Open &o, const QString &start) {
        // The closing tag in the letter case of its start tag.
        const bool upper = start.size() > 1 && start[1].isUpper();
        return QStringLiteral("</") + (upper ? o.name.toUpper() : o.name) + u'>';
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c != u'<') {
            // Text up to the next tag goes across whole; tags waiting to open again are written
            // before its first character that is not a line end.
            qsizetype next = html.indexOf(u'<', i);
            if (next < 0)
                next = html.size();
            qsizetype k = i;
            // Line ends between blocks do not count as text, so no empty element is made around
            // them; a space does count.
            if (!pending.empty()) {
                while (k < next && (html[k] == QChar(13) || html[k] == QChar(10)))
                    ++k;
                out += QStringView(html).mid(i, k - i);
                if (k < next)
                    reopen();
            }
            out += QStringView(html).mid(k, next - k);
            i = next;
            continue;
        }
        const qsizetype end = html.indexOf(u'>', i);
        // A "<" without a ">" is no tag: the rest is copied as text, and the elements still open
        // are closed after the loop.
        if (end < 0) {
            if (!pending.empty())
                reopen();
            out += QStringView(html).mid(i);
            break;
        }
        const QString tag = html.mid(i, end + 1 - i);
        i = end + 1;
        const bool closing = tag.size() > 1 && tag[1] == u'/';
        qsizetype n = closing ? 2 : 1;
        qsizetype e = n;
        while (e < tag.size() && tag[e].isLetterOrNumber())
            ++e;
        const QString name = tag.mid(n, e - n).toLower();
        if (inlineTags.contains(name)) {
            if (!closing) {
                pending.push_back({name, tag}); // written when text comes
                continue;
            }
            // Waiting tags are searched before open ones because they are the inner ones, and from
            // the back so that the innermost of the same name is taken. An element that gets no
            // text, such as "<b></b>", thereby vanishes.
            auto inPending = std::find_if(pending.rbegin(), pending.rend(), [&](const Open &o) { return o.name == name; });
            if (inPending != pending.rend()) {
                // The base of a reverse iterator points one place behind its element, so the step
                // by next is what makes erase hit the element found.
                pending.erase(std::next(inPending).base()); // it ends before any text: nothing to write
                continue;
            }
            auto inOpen = std::find_if(open.rbegin(), open.rend(), [&](const Open &o) { return o.name == name; });
            if (inOpen == open.rend()) {
                out += tag; // a stray closing tag stays as written
                continue;
            }
            // Elements opened inside it and not closed end with it and go on after it.
            std::vector<Open> inner(inOpen.base(), open.end());
            // inner holds only what was opened after the matched element. It is closed from the
            // innermost outwards, before the closing tag itself is written.
            for (auto it = inner.rbegin(); it != inner.rend(); ++it)
                out += closingOf(*it, it->start);
            out += tag;
            open.erase(std::next(inOpen).base(), open.end());
            // The interrupted elements go in front because they surround any tag already waiting.
            // With "b" and "i" open and "u" waiting, closing "b" leaves "i", "u" in that order.
            pending.insert(pending.begin(), inner.begin(), inner.end());
            continue;
        }
        // The name is compared without its slash, so a closing block tag interrupts the open
        // elements just as an opening one does. When nothing is open, waiting tags simply go on
        // waiting behind the block tag.
        if (blockTags.contains(name) && !open.empty()) {
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                out += closingOf(*it, it->start);
            pending.insert(pending.begin(), open.begin(), open.end());
            open.clear();
        } else if (!blockTags.contains(name) && !pending.empty()) {
            reopen(); // another inline element (<br>, an image) goes inside them
        }
        out += tag;
    }
    // Elements never closed in the fragment are closed here, innermost first. Tags still in
    // pending had no text after them and are dropped.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        out += closingOf(*it, it->start);
    return out;
}

// Replaces each marked block with its decoded content, so that markup typed there becomes real
// HTML, and drops the marks. The search continues in the source behind the block, so decoded text
// is not scanned for marks. Without a closing mark, everything to the end is decoded.
QString HTMLUnconvertMarkedHTML(const QString &html, const EntityTable &table)
{
    qsizetype p = findCI(html, kBlockOpen, 0);
    if (p < 0)
        return html;
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    while (p >= 0) {
        out += QStringView(html).mid(copied, p - copied);
        const qsizetype inner = p + kBlockOpen.size();
        const qsizetype close = findCI(html, kBlockClose, inner);
        const qsizetype innerEnd = close < 0 ? html.size() : close;
        QString block = html.mid(inner, innerEnd - inner);
        // A block ends at the first closing mark, so an opening mark repeated inside it would
        // otherwise be decoded into a stray tag.
        block = replaceAll(block, kBlockOpen, QString());
        out += table.decode(block);
        copied = close < 0 ? html.size() : close + kBlockClose.size();
        p = findCI(html, kBlockOpen, copied);
    }
    out += QStringView(html).mid(copied);
    return out;
}

// Removes anchors whose start tag is exactly an empty href and keeps the text between the tags.
// With such a tag of 11 characters at 0 and "</a>" at 12, the one character at 11 is kept and
// copying resumes at 16.
QString HTMLstripBlankHREF(const QString &html)
{
    static const QString blank = QStringLiteral("<a href=\"\">");
    qsizetype p = findCI(html, blank, 0);
    if (p < 0)
        return html;
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    while (p >= 0) {
        const qsizetype q = findCI(html, QLatin1String("</a>"), p + blank.size());
        // An anchor that is never closed stays as written, along with everything behind it.
        if (q < 0)
            break;
        out += QStringView(html).mid(copied, p - copied);
        out += QStringView(html).mid(p + blank.size(), q - p - blank.size());
        copied = q + 4;
        p = findCI(html, blank, copied);
    }
    out += QStringView(html).mid(copied);
    return out;
}

QString linkToken(int index) { return kLinkOpen + QString::number(index) + kLinkClose; }

// Removes the four private-use characters U+E000 to U+E003 and nothing else, so digits between
// them would stay. The export puts each section's text through the styled form after expanding its
// inserts, so characters brought in by an insert are removed too.
QString withoutLinkMarks(const QString &text)
{
    QString out = text;
    out.removeIf([](QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xE003; });
    return out;
}

// Works run by run, so each stretch keeps its own style even when it gets shorter.
StyledText withoutLinkMarks(const StyledText &text)
{
    StyledText out;
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        StyleRun run = text.StyleRun(i);
        run.Text = withoutLinkMarks(run.Text);
        out.AppendStyleRun(run);
    }
    return out;
}

} // namespace HtmlExport
