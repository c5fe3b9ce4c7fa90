// Styled text to an HTML fragment.

#include "src/htmlexport/HtmlText.h"

#include "src/interchange/OutputCodes.h"

#include <exception>

namespace HtmlExport {

namespace {

namespace codes = Interchange::codes;

constexpr int kDefaultPoints = 12; // a run of the field's default size
constexpr int kCharactersPerStep = 500;

// Changes the whole string, so callers pass only tag and attribute names, never text or attribute
// values.
QString cased(const QString &s, bool lcase) { return lcase ? s.toLower() : s.toUpper(); }

// Pads to two digits: 10 gives "0A" and 255 gives "FF". The width is a minimum, so a value above
// 255 would give three digits.
QString hex2(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

// The codes HTML cannot carry removed; "<C>" and "<N>" kept as centre and rule tags, which the
// entity step escapes and HTMLConvertCentertags restores.
StyledText withoutCodes(const StyledText &source)
{
    // Always answers true, so the passes are never asked to stop and the stopped flag is not
    // looked at.
    const codes::Yield go = [] { return true; };
    bool stopped = false;
    StyledText t = codes::replaceFixedCode(source, QStringLiteral("<C>"), QStringLiteral("<CENTER>"), go, &stopped);
    t = codes::replaceFixedCode(t, QStringLiteral("<N>"), QStringLiteral("<HR>"), go, &stopped);
    t = codes::removeClosedCodes(t, QStringLiteral("<bookmark "), go, &stopped);
    // The bare form needs its own pass, since the search above includes the blank after the word.
    t = codes::replaceFixedCode(t, QStringLiteral("<bookmark>"), QString(), go, &stopped);
    t = codes::replaceFixedCode(t, QStringLiteral("<tab>"), QString(QChar(9)), go, &stopped);
    t = codes::removeClosedCodes(t, QStringLiteral("<link "), go, &stopped);
    t = codes::removeClosedCodes(t, QStringLiteral("<insert "), go, &stopped);
    return t;
}

// The older encoder's form: blanks around "=", carriage returns as line breaks.
enum class Form { Fragment, OldPage };

void appendRun(QString &html, const StyleRun &run, const EncodeOptions &o, Form form = Form::Fragment)
{
    const QString equals = form == Form::OldPage ? QStringLiteral(" = ") : QStringLiteral("=");
    QString attributes;
    if (o.keepFonts) {
        const Color c = run.TextColor;
        // Black is written as no colour attribute at all.
        if (c.Red != 0 || c.Green != 0 || c.Blue != 0)
            attributes += cased(QStringLiteral(" color"), o.lcase) + equals + u'#' + hex2(c.Red) + hex2(c.Green)
                        + hex2(c.Blue);
        const int points = (run.Size > 0 ? run.Size : kDefaultPoints) + o.autoReduce;
        // The points are halved, 3 is taken off, the fraction is cut and the result is held within
        // 1 to 7. So 12 points give 3, 11 give 2, and 24 give 9, held to 7. A size of 2 is left
        // unwritten.
        const int size = std::clamp(int(points / 2.0 - 3.0), 1, 7);
        if (size != 2)
            attributes += cased(QStringLiteral(" size"), o.lcase) + equals + QString::number(size);
        // No face attribute: the page's own style sheet chooses the type.
    }
    QString closing;
    // Without keepFonts, or with black text at size 2, nothing was collected and no font tag is
    // written.
    if (!attributes.isEmpty()) {
        html += cased(QStringLiteral("<font"), o.lcase) + attributes + u'>';
        closing = cased(QStringLiteral("</font>"), o.lcase);
    }
    const bool faces[3] = {run.Bold, run.Italic, run.Underline};
    const char *names[3] = {"b", "i", "u"};
    for (int f = 0; f < 3; ++f) {
        if (!faces[f])
            continue;
        const QString name = cased(QString::fromLatin1(names[f]), o.lcase);
        html += u'<' + name + u'>';
        // Closing tags go in front of those already collected, so they come out in reverse order
        // of opening. A coloured bold italic run opens font, b, i and closes i, b, font.
        closing.prepend(QLatin1String("</") + name + u'>');
    }
    if (run.Text.contains(QChar(13))) {
        QString text = run.Text;
        if (form == Form::OldPage)
            text.replace(QChar(13), QStringLiteral("<BR>"));
        else
            text.replace(QChar(13), cased(QStringLiteral("<p>"), o.lcase) + QChar(13));
        html += text;
    } else {
        html += run.Text;
    }
    html += closing;
}

// Swaps each marked number for the anchor at that index. With three anchors, a mark holding 1
// becomes the second, while one holding 3 or something other than a number disappears with its
// content.
QString withAnchors(const QString &html, const QStringList &anchors)
{
    if (!html.contains(kLinkOpen))
        return withoutLinkMarks(html);
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype open = html.indexOf(kLinkOpen, i);
        if (open < 0) {
            out += QStringView(html).mid(i);
            break;
        }
        out += QStringView(html).mid(i, open - i);
        const qsizetype close = html.indexOf(kLinkClose, open + 1);
        if (close < 0) {
            // An opening mark with no closing one after it loses only itself; the text behind it
            // is kept. Stepping by one relies on the mark being a single character.
            i = open + 1;
            continue;
        }
        bool ok = false;
        const int index = html.mid(open + 1, close - open - 1).toInt(&ok);
        if (ok && index >= 0 && index < anchors.size())
            out += anchors[index];
        i = close + 1;
    }
    return withoutLinkMarks(out);
}

} // namespace

// Puts the runs between fixed page tags in a single pass, with none of the later passes that
// exportHTMLnew makes.
QString encodeAsHTML(const StyledText &text)
{
    QString html = QStringLiteral("<HTML><BODY>") + QChar(13);
    for (int n = 0; n < text.StyleRunCount(); ++n)
        appendRun(html, text.StyleRun(n), {true, false, 0}, Form::OldPage);
    return html + QChar(13) + QStringLiteral("</BODY></HTML>");
}

QString exportHTMLnew(const StyledText &text, const EncodeOptions &options, const EntityTable &table,
                      const QStringList &anchors, const std::function<void()> &step, QStringList *failures,
                      const QString &what)
{
    // plain and encoded serve the fallback at the end. They tell whether the text already went
    // through the entity step when an exception came, so that it is encoded once and not twice.
    QString plain = text.Text();
    bool encoded = false;
    try {
        // Entities are replaced before appendRun adds its tags; done afterwards, this step would
        // escape those tags as well.
        const StyledText cleaned = replaceSpecialChars(withoutCodes(text), table);
        plain = cleaned.Text();
        encoded = true;
        QString html;
        // Room for a quarter more than the text, plus 64, so that typical markup does not make the
        // string grow again and again.
        html.reserve(plain.size() + plain.size() / 4 + 64);
        int steps = 0;
        for (int n = 0; n < cleaned.StyleRunCount(); ++n) {
            appendRun(html, cleaned.StyleRun(n), options);
            // At most one step per run, and no more steps than started blocks of 500 characters.
            // If the first run yields 1200 characters, it and the next two runs each step, then
            // none does until the output passes 1500.
            if (step && steps < html.size() / double(kCharactersPerStep)) {
                step();
                ++steps;
            }
        }
        html = HTMLMakeMarkedLinksHot(html, options.lcase);
        html = withAnchors(html, anchors);
        html = HTMLConvertCentertags(html, options.lcase);
        // Runs after links, anchors and centre tags are in place, so it sees them together with
        // the style tags.
        html = HTMLNestInlineTags(html);
        html = HTMLUnconvertMarkedHTML(html, table);
        return html + QChar(13);
    } catch (const std::exception &e) {
        // The caller may pass no list. The error is noted under the name in what and not thrown
        // on, so the fallback text is returned instead.
        if (failures)
            failures->append(what + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    } catch (...) {
        if (failures)
            failures->append(what + QStringLiteral(": the text could not be converted."));
    }
    // The fallback is the text as the page's reader should see it: never raw markup.
    return QStringLiteral("[Severe error ocurred. Unable to convert to HTML.] ") + QChar(13)
         + withoutLinkMarks(encoded ? plain : table.encode(plain));
}

} // namespace HtmlExport
