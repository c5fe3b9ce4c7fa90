/*
 * Builds export pages by turning link codes in the styled section text into index tokens, letting
 * the encoder swap those tokens for anchors, and putting the resulting HTML into the templates.
 * The three page builders share this path and differ in where links lead: nowhere, to a heading of
 * the same page, or to another file. Names, file names, display names and anchors are parallel
 * lists, tied together by the section index. Placeholders are filled before entry tokens, so a
 * section name put in as an entry is not read as a placeholder.
 */
#include "src/htmlexport/HtmlPages.h"

#include "src/htmlexport/HtmlFind.h"
#include "src/shared/TextHelpers.h"

#include <vector>

namespace HtmlExport {

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
const QChar CR(13);
// Marks an entry of a section list inside a template line until the placeholders are filled.
constexpr QChar kEntryOpen = QChar(0xE002);
constexpr QChar kEntryClose = QChar(0xE003);
const QString kSectionPlaceholder = QStringLiteral("{section}");

// The whole string changes case, attribute names included, so values such as file names and ids
// must be joined on outside this call to keep their own case.
QString cased(const char *s, bool lcase)
{
    const QString t = QString::fromLatin1(s);
    return lcase ? t.toLower() : t.toUpper();
}

QString anchorToHref(const QString &href, const QString &displayName, bool lcase)
{
    return u'<' + cased("a href=", lcase) + u'"' + href + QStringLiteral("\">") + displayName
         + QStringLiteral("</") + cased("a", lcase) + u'>';
}

QString anchorTo(const QString &fileName, const QString &displayName, bool lcase)
{
    return anchorToHref(hrefOf(fileName), displayName, lcase);
}

struct Line {
    QString text;
    QString ending;
};

// Lines end at CR, LF or CR LF; each keeps its own ending.
QList<Line> splitLines(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != CR && c != u'\n')
            continue;
        // A CR directly followed by LF is one ending of two characters, so "a", CR, LF, "b" gives
        // two lines with no empty one between them.
        const qsizetype endLen = (c == CR && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        lines.append({text.mid(start, i - start), text.mid(i, endLen)});
        i += endLen - 1;
        start = i + 1;
    }
    // Text after the last ending is a line with an empty ending, and text that stops at an ending
    // gets no extra line, so joining the texts and endings gives back the input.
    if (start < text.size())
        lines.append({text.mid(start), QString()});
    return lines;
}

QString entryToken(int j) { return kEntryOpen + QString::number(j) + kEntryClose; }

QString replaceFirst(const QString &line, const QString &needle, const QString &with)
{
    const qsizetype p = line.indexOf(needle, 0, CI);
    return p < 0 ? line : line.left(p) + with + line.mid(p + needle.size());
}

// Each template line holding "{section}" as n copies, copy j with an entry token in place of its
// first "{section}".
QString expandSectionLines(const QString &templ, int n)
{
    if (!templ.contains(kSectionPlaceholder, CI))
        return templ;
    QString out;
    for (const Line &line : splitLines(templ)) {
        if (line.text.contains(kSectionPlaceholder, CI)) {
            // The copies follow one another directly and the line's own ending is written once
            // after the last; with n = 0 just the ending is left.
            for (int j = 0; j < n; ++j)
                out += replaceFirst(line.text, kSectionPlaceholder, entryToken(j));
        } else {
            out += line.text;
        }
        out += line.ending;
    }
    return out;
}

// Entry tokens replaced by entries[j].
QString withEntries(const QString &text, const QStringList &entries)
{
    if (!text.contains(kEntryOpen))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(kEntryOpen, i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(kEntryClose, open);
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        // value() gives an empty string for an index outside the list, so such a token vanishes.
        out += entries.value(text.mid(open + 1, close - open - 1).toInt());
        i = close + 1;
    }
    return out;
}

QString encoded(const ExportSection &section, const PageContext &c, const QStringList &anchors = {})
{
    return exportHTMLnew(section.text, c.encode, c.table, anchors, c.step, c.failures, section.name);
}

} // namespace

QString fileText(const QString &html)
{
    QString out = html;
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // LFs.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(CR, u'\n');
    return out;
}

QString singleSectionPage(const ExportSection &section, const PageContext &c)
{
    ExportSection withWords = section;
    withWords.text = linkCodesToTokens(section.text, LinkTargets());
    return fillPlaceholders(withoutLinkMarks(c.templates.document),
                            {{QStringLiteral("{title}"), c.table.encode(section.name)},
                             {QStringLiteral("{sectiontext}"), encoded(withWords, c)}});
}

QString oneFilePage(const QList<ExportSection> &sections, const PageContext &c)
{
    const bool lc = c.encode.lcase;
    // Each heading carries an id, so a link code naming a section of the page leads to its heading.
    auto id = [](int i) { return QStringLiteral("section-%1").arg(i + 1); };
    auto heading = [&](int i) {
        return u'<' + cased("h2 id=", lc) + u'"' + id(i) + QStringLiteral("\">") + c.table.encode(sections[i].name)
             + QStringLiteral("</") + cased("h2", lc) + u'>';
    };
    QStringList names, anchors;
    for (int i = 0; i < sections.size(); ++i) {
        names.append(sections[i].name);
        // The address is the fragment of the id that heading() writes for the same i, so section 0
        // is reached by "#section-1".
        anchors.append(anchorToHref(u'#' + id(i), c.table.encode(sections[i].name), lc));
    }
    const LinkTargets targets = linkTargets(names);
    QString body;
    for (int i = 0; i < sections.size(); ++i) {
        // The first section gets its heading here and the others after the rule that ends the
        // section before them, so three sections give three headings and two rules.
        if (i == 0)
            body += CR + heading(i) + CR;
        ExportSection section = sections[i];
        section.text = linkCodesToTokens(section.text, targets);
        body += encoded(section, c, anchors) + CR;
        if (i + 1 < sections.size())
            body += u'<' + cased("hr", lc) + u'>' + CR + heading(i + 1) + CR;
    }
    const QString page = fillPlaceholders(withoutLinkMarks(c.templates.document),
                                          {{QStringLiteral("{title}"), c.table.encode(c.windowTitle)},
                                           {QStringLiteral("{sectiontext}"), body}});
    return HTMLstripBlankHREF(page);
}

// Inserting overwrites an equal key, so for "Intro" and "INTRO" the key "intro" first holds 1 and
// ends as 0.
LinkTargets linkTargets(const QStringList &names)
{
    LinkTargets targets;
    targets.reserve(names.size());
    // From the last, so that the first of names differing in case only is the one kept.
    for (int j = int(names.size()) - 1; j >= 0; --j)
        targets.insert(names[j].toLower(), j);
    return targets;
}

StyledText linkCodesToTokens(const StyledText &text, const QStringList &names)
{
    return linkCodesToTokens(text, linkTargets(names));
}

StyledText linkCodesToTokens(const StyledText &text, const LinkTargets &targets)
{
    // A half-open range in the joined text of all runs; the spans are found in ascending order and
    // do not overlap.
    struct Span {
        int start;
        int end;
        QString replacement;
    };
    // Codes are sought in the joined text because one code may be spread over several style runs;
    // the loop below maps the positions back to the runs.
    const QString plain = text.Text();
    std::vector<Span> spans;
    qsizetype p = findCI(plain, QStringLiteral("<link "), 0);
    while (p >= 0) {
        const qsizetype q = plain.indexOf(u'>', p + 6);
        if (q < 0)
            break; // no later code can close either; the encoder removes what it can
        const QString name = GlobalsModule::extractSectionName(plain.mid(p, q - p + 1));
        // A code naming no section of the export keeps its words as plain text.
        const auto target = targets.constFind(name.toLower());
        const QString token = target == targets.constEnd() ? name : linkToken(*target);
        spans.push_back({int(p), int(q + 1), token});
        p = findCI(plain, QStringLiteral("<link "), q + 1);
    }
    if (spans.empty())
        return text;
    StyledText out;
    size_t k = 0;
    int offset = 0;
    for (int r = 0; r < text.StyleRunCount(); ++r) {
        const StyleRun &run = text.StyleRun(r);
        const int length = int(run.Text.size());
        auto piece = [&out, &run](const QString &t) {
            if (t.isEmpty())
                return;
            StyleRun copy = run;
            copy.Text = t;
            out.AppendStyleRun(copy);
        };
        int pos = 0;
        // With runs of 5 and 7 characters and a code at 2 to 10, the first run gives its 2 leading
        // characters and the replacement, then pos is 5 and the loop stops with k unchanged. The
        // second run starts at offset 5, finds the code's start already behind it, sets pos to 10
        // - 5 = 5, moves k on and gives its last 2 characters.
        while (k < spans.size() && spans[k].start < offset + length) {
            const Span &s = spans[k];
            // The replacement is written once, in the style of the run where the code starts; a
            // run that the code merely continues into fails this test.
            if (s.start >= offset + pos) {
                piece(run.Text.mid(pos, s.start - offset - pos));
                piece(s.replacement);
            }
            pos = std::min(length, s.end - offset);
            if (s.end <= offset + length)
                ++k;
            else
                break;
        }
        piece(run.Text.mid(pos));
        offset += length;
    }
    return out;
}

QList<Page> perSectionPages(const QList<ExportSection> &sections, const QString &tocFileName, bool withTOC,
                            const PageContext &c)
{
    const bool lc = c.encode.lcase;
    const int n = int(sections.size());
    QStringList names, files, display, anchors;
    for (const ExportSection &s : sections) {
        names.append(s.name);
        files.append(htmlFileName(s.name));
        display.append(c.table.encode(s.name));
    }
    // The anchors and the links to neighbouring pages are built after this step, so a file that
    // had to be renamed is linked by its final name.
    files = uniqueFileNames(files, withTOC ? tocFileName : QString());
    for (int j = 0; j < n; ++j)
        anchors.append(anchorTo(files[j], display[j], lc));

    const LinkTargets targets = linkTargets(names);
    // Expanded once for all pages, with tokens in place of anchors because each page shows its own
    // entry differently.
    const QString docTemplate = expandSectionLines(withoutLinkMarks(c.templates.document), n);
    const bool listsSections = docTemplate.contains(kEntryOpen);
    const QString tocTemplate = withoutLinkMarks(c.templates.toc);
    QString tocEntries;
    QList<Page> pages;
    for (int i = 0; i < n; ++i) {
        QHash<QString, QString> values{{QStringLiteral("{title}"), display[i]}};
        ExportSection section = sections[i];
        section.text = linkCodesToTokens(section.text, targets);
        if (withTOC) {
            // The first page has no previous file and the last no next one; the address is then
            // empty, and HTMLstripBlankHREF takes out the anchor around it.
            values.insert(QStringLiteral("{previousfile}"), i > 0 ? hrefOf(files[i - 1]) : QString());
            values.insert(QStringLiteral("{previousname}"), i > 0 ? display[i - 1] : QString());
            values.insert(QStringLiteral("{nextfile}"), i + 1 < n ? hrefOf(files[i + 1]) : QString());
            values.insert(QStringLiteral("{nextname}"), i + 1 < n ? display[i + 1] : QString());
            values.insert(QStringLiteral("{tocfilename}"), hrefOf(tocFileName));
        } else {
            // Filled with empty text, so the placeholders do not show and anchors addressed by
            // them are removed as well.
            for (const char *key : {"{previousfile}", "{previousname}", "{nextfile}", "{nextname}"})
                values.insert(QString::fromLatin1(key), QString());
        }
        values.insert(QStringLiteral("{sectiontext}"), encoded(section, c, anchors));
        QString html = fillPlaceholders(docTemplate, values);
        if (listsSections) {
            // The page's own entry in bold, the others linked.
            QStringList entries = anchors;
            entries[i] = u'<' + cased("b", lc) + u'>' + display[i] + QStringLiteral("</") + cased("b", lc) + u'>';
            html = withEntries(html, entries);
        }
        pages.append({files[i], HTMLstripBlankHREF(html)});

        if (withTOC) {
            for (const Line &line : splitLines(tocTemplate)) {
                // The line's first placeholder becomes the entry of section i, and each copy ends
                // in CR whatever ending the template line has.
                if (line.text.contains(kSectionPlaceholder, CI))
                    tocEntries += replaceFirst(line.text, kSectionPlaceholder, entryToken(i)) + CR;
            }
        }
    }
    if (withTOC) {
        QString toc;
        for (const Line &line : splitLines(tocTemplate))
            toc += line.text.contains(kSectionPlaceholder, CI) ? tocEntries : line.text + line.ending;
        toc = fillPlaceholders(toc, {{QStringLiteral("{title}"), c.table.encode(c.windowTitle)}});
        pages.append({tocFileName, HTMLstripBlankHREF(withEntries(toc, anchors))});
    }
    return pages;
}

} // namespace HtmlExport
