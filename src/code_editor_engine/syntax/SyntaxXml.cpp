// The XML form of syntax definitions: reading and writing of HighlightDefinition,
// HighlightContext and SymbolsDefinition.

#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Contexts with this name are left out by both writers, at the top level and nested.
const QString kWhitespace = QLatin1String(HighlightContext::WhitespaceName);

// Text, comments and other node kinds never match, and case is ignored, so "Keywords" and
// "keywords" are the same element.
bool named(const XmlNode &node, const char *name)
{
    return node.Type() == XmlNode::ElementNode && node.Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The text of an element: its text and CDATA children joined; "" when it has none.
QString textOf(const XmlNode &node)
{
    // Only direct children count, and nothing is trimmed here, since spaces can matter in a
    // pattern. A comment in the middle is skipped: "a", a comment and "b" give "ab".
    QString text;
    for (XmlNode c = node.FirstChild(); c; c = c.NextSibling())
        if (c.Type() == XmlNode::TextNode || c.Type() == XmlNode::CDATASectionNode)
            text += c.Value();
    return text;
}

// The decimal number at the start of a value; `fallback` when it does not begin with one.
double leadingNumber(const QString &value, double fallback)
{
    // The rest of the value is ignored: "1.2.3" gives 1.2 and "2 tabs" gives 2, while ".5" gives
    // the fallback because a digit must come first.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?[0-9]+(\\.[0-9]+)?)"));
    const auto m = number.match(value);
    return m.hasMatch() ? m.captured(1).toDouble() : fallback;
}

// A flag attribute: read only when present and not empty; then true exactly for "true".
void readFlag(const XmlNode &node, const char *name, bool &flag, void (HighlightContext::*set)(bool), HighlightContext &c)
{
    // Case is ignored, so "TRUE" sets the flag, while "yes" or "1" clears it. A missing attribute
    // leaves the context's own value.
    const QString v = node.GetAttribute(QLatin1String(name));
    if (!v.isEmpty())
        (c.*set)(v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    (void)flag;
}

// A missing attribute arrives as empty text and so means no, as does "true".
bool YN2Bool(const QString &text) { return text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }
QString bool2YN(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

// Puts a new line indented by `level` tabs before node, and with `closing` also as its last child,
// so that its end tag starts a line at the same indent.
void IndentNode(XmlDocument &doc, XmlNode &node, int level, bool closing)
{
    // The node must already have a parent, because the indent goes in as its sibling. With
    // closing, call this after the last child has been appended, or the end tag's indent would
    // land between children.
    const QString indent = QLatin1Char('\n') + QString(level, QLatin1Char('\t'));
    XmlNode parent = node.Parent();
    parent.Insert(doc.CreateTextNode(indent), node);
    if (closing)
        node.AppendChild(doc.CreateTextNode(indent));
}

// The element is indented from outside only: white space put inside would be read back by textOf
// as part of the value. The element is returned so that the caller can add attributes.
XmlNode appendText(XmlDocument &doc, XmlNode &parent, const QString &name, const QString &text, int level)
{
    XmlNode e = parent.AppendChild(doc.CreateElement(name));
    e.AppendChild(doc.CreateTextNode(text));
    IndentNode(doc, e, level, false);
    return e;
}

} // namespace

// Takes one to six hex digits, bare or after "#", "&h" or "0x". "#FF8000" gives 255, 128, 0. Short
// forms are plain numbers, not doubled digits: "#F00" is 0x000F00 and gives 0, 15, 0. Other text
// gives Color().
Color ColorFromXml(const QString &value)
{
    QString v = value.trimmed();
    if (v.startsWith(QLatin1Char('#')))
        v = v.mid(1);
    else if (v.startsWith(QLatin1String("&h"), Qt::CaseInsensitive) || v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = v.mid(2);
    // With at most six digits the conversion below can neither fail nor overflow, so its result
    // needs no check.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,6}$"));
    if (!hex.match(v).hasMatch())
        return Color();
    const uint rgb = v.toUInt(nullptr, 16);
    return Color(int((rgb >> 16) & 255), int((rgb >> 8) & 255), int(rgb & 255));
}

// Leading zeros are not written: 0, 0, 255 becomes "#FF", which ColorFromXml reads back as the
// same colour. Each part must lie in 0 to 255, or its bits would run into the neighbouring part.
QString ColorToXml(Color c)
{
    const uint rgb = (uint(c.Red) << 16) | (uint(c.Green) << 8) | uint(c.Blue);
    return QLatin1Char('#') + QString::number(rgb, 16).toUpper();
}

// ---- SymbolsDefinition

void SymbolsDefinition::loadFromXmlNode(const XmlNode &node)
{
    setType(node.GetAttribute(QStringLiteral("type")));
    for (XmlNode c = node.FirstChild(); c; c = c.NextSibling())
        if (named(c, "entryRegEx"))
            setEntryRegex(textOf(c));
}

void SymbolsDefinition::appendToXMLNode(XmlDocument &doc, XmlNode &parent, int level) const
{
    XmlNode e = parent.AppendChild(doc.CreateElement(QStringLiteral("symbol")));
    e.SetAttribute(QStringLiteral("type"), mType);
    // An empty pattern writes no element, and on reading a missing element leaves the pattern of a
    // new object untouched.
    if (!mRegex.isEmpty())
        appendText(doc, e, QStringLiteral("entryRegEx"), mRegex, level + 1);
    IndentNode(doc, e, level, true);
}

// ---- HighlightContext

bool HighlightContext::loadFromXmlNode(const XmlNode &node, int depth)
{
    // Bounds the recursion. Top contexts start at depth 1, so depth MaxDepth itself is still
    // accepted. A false passes up through every level and ends the whole load.
    if (depth > MaxDepth)
        return false;
    setName(node.GetAttribute(QStringLiteral("name")));
    setHighlightColor(ColorFromXml(node.GetAttribute(QStringLiteral("highlightColor"))));
    // An absent background is left unset, so the writer omits it again, whereas an absent
    // highlightColor is set to Color().
    const QString background = node.GetAttribute(QStringLiteral("backgroundColor"));
    if (!background.isEmpty())
        setBackgroundColor(ColorFromXml(background));
    readFlag(node, "bold", mBold, &HighlightContext::setBold, *this);
    readFlag(node, "italic", mItalic, &HighlightContext::setItalic, *this);
    readFlag(node, "underline", mUnderline, &HighlightContext::setUnderline, *this);
    for (XmlNode c = node.FirstChild(); c; c = c.NextSibling()) {
        if (named(c, "startRegEx")) {
            setStartRegEx(textOf(c));
        } else if (named(c, "endRegEx")) {
            setEndRegEx(textOf(c));
        } else if (named(c, "entryRegEx")) {
            setEntryRegEx(textOf(c));
        } else if (named(c, "keywords") || named(c, "regExes")) {
            // Both lists have the same layout, and every child element is an item whatever its
            // name; the writer uses "string".
            const bool keywords = named(c, "keywords");
            for (XmlNode item = c.FirstChild(); item; item = item.NextSibling()) {
                if (item.Type() != XmlNode::ElementNode)
                    continue; // comments and the layout's white space
                if (keywords)
                    addKeyword(textOf(item));
                else
                    addRegEx(textOf(item));
            }
        } else if (named(c, "highlightContext")) {
            // Case sensitivity is not stored per context, so it is handed down from the parent.
            // The sub-context is added only after it has loaded completely, with its own children.
            auto sub = std::make_shared<HighlightContext>(mCaseSensitive, true);
            if (!sub->loadFromXmlNode(c, depth + 1))
                return false;
            addSubContext(sub);
        }
    }
    return true;
}

void HighlightContext::appendToXMLNode(XmlDocument &doc, XmlNode &parent, int level) const
{
    XmlNode e = parent.AppendChild(doc.CreateElement(QStringLiteral("highlightContext")));
    e.SetAttribute(QStringLiteral("name"), _name);
    e.SetAttribute(QStringLiteral("highlightColor"), ColorToXml(_color));
    if (mHasbackgroundcolor)
        e.SetAttribute(QStringLiteral("backgroundColor"), ColorToXml(mBackgroundcolor));
    // Only set flags are written, as readFlag leaves a flag alone when its attribute is missing.
    if (mBold)
        e.SetAttribute(QStringLiteral("bold"), QStringLiteral("true"));
    if (mItalic)
        e.SetAttribute(QStringLiteral("italic"), QStringLiteral("true"));
    if (mUnderline)
        e.SetAttribute(QStringLiteral("underline"), QStringLiteral("true"));
    if (!_startRegex.isEmpty())
        appendText(doc, e, QStringLiteral("startRegEx"), _startRegex, level + 1);
    if (!_endRegex.isEmpty())
        appendText(doc, e, QStringLiteral("endRegEx"), _endRegex, level + 1);
    if (!_entryRegEx.isEmpty())
        appendText(doc, e, QStringLiteral("entryRegEx"), _entryRegEx, level + 1);
    // The list sits one level below the context and its items two: for a context at level 2, three
    // and four tabs. An empty list writes nothing.
    auto list = [&](const char *name, const QStringList &items) {
        if (items.isEmpty())
            return;
        XmlNode l = e.AppendChild(doc.CreateElement(QLatin1String(name)));
        for (const QString &item : items)
            appendText(doc, l, QStringLiteral("string"), item, level + 2);
        IndentNode(doc, l, level + 1, true);
    };
    list("keywords", mKeywords);
    list("regExes", mRegexes);
    for (const auto &c : mSubContexts)
        if (c->Name() != kWhitespace)
            c->appendToXMLNode(doc, e, level + 1);
    // Comes last because it also appends the indent of the end tag, which must follow all
    // children.
    IndentNode(doc, e, level, true);
}

// ---- HighlightDefinition

bool HighlightDefinition::loadFromXml(const QString &text)
{
    // Cleared first, so that a message found afterwards belongs to this load. Elements go straight
    // into this object as they are read, so after a failure it holds what came before the faulty
    // part.
    mLastError.clear();
    try {
        if (readXml(text))
            return true;
    } catch (const RuntimeException &e) { // XmlException from the parser, RegExException
        mLastError = e.Message();
    }
    if (mLastError.isEmpty())
        mLastError = QStringLiteral("Not a syntax definition");
    return false;
}

bool HighlightDefinition::readXml(const QString &text)
{
    XmlDocument doc;
    doc.LoadXml(text);
    const XmlNode root = doc.DocumentElement();
    if (!root || !named(root, "highlightDefinition")) {
        mLastError = QStringLiteral("The root element is not highlightDefinition");
        return false;
    }
    // A missing version counts as 0 and is accepted. "1.2" converts to the same double as the
    // literal and passes, "1.10" is read as 1.1 and passes, "1.3" is refused.
    if (leadingNumber(root.GetAttribute(QStringLiteral("version")), 0) > 1.2) {
        mLastError = QStringLiteral("Version %1 is newer than 1.2").arg(root.GetAttribute(QStringLiteral("version")));
        return false;
    }
    for (XmlNode c = root.FirstChild(); c; c = c.NextSibling()) {
        if (named(c, "name")) {
            setName(textOf(c));
        } else if (named(c, "blockStartMarker")) {
            // A missing indent counts as 0, and a fraction is cut off: "2.7" gives 2.
            addBlockStartMarker(textOf(c), int(leadingNumber(c.GetAttribute(QStringLiteral("indent")), 0)));
        } else if (named(c, "blockEndMarker")) {
            addBlockEndMarker(textOf(c));
        } else if (named(c, "symbols")) {
            for (XmlNode s = c.FirstChild(); s; s = s.NextSibling()) {
                if (s.Type() != XmlNode::ElementNode)
                    continue;
                auto kind = std::make_shared<SymbolsDefinition>();
                kind->loadFromXmlNode(s);
                addSymbol(kind);
            }
        } else if (named(c, "contexts")) {
            // The attributes must be read before the child elements, since each context takes its
            // case sensitivity when it is constructed.
            setDefaultColor(ColorFromXml(c.GetAttribute(QStringLiteral("defaultColor"))));
            setCaseSensitive(YN2Bool(c.GetAttribute(QStringLiteral("caseSensitive"))));
            for (XmlNode e = c.FirstChild(); e; e = e.NextSibling()) {
                if (e.Type() != XmlNode::ElementNode)
                    continue;
                auto context = std::make_shared<HighlightContext>(CaseSensitive(), true);
                if (!context->loadFromXmlNode(e, 1)) {
                    mLastError = QStringLiteral("Contexts are nested deeper than %1 levels").arg(HighlightContext::MaxDepth);
                    return false;
                }
                addContext(context);
            }
        }
    }
    // Patterns are checked once everything is read, and the outcome decides the load. If no
    // message was left, loadFromXml puts in a general one.
    return checkPatterns(&mLastError);
}

bool HighlightDefinition::loadFromXmlFile(const QString &path)
{
    // A file that cannot be opened returns false without touching mLastError, so the message may
    // stem from an earlier load. Text mode turns CR LF line ends into LF before parsing.
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return loadFromXml(QString::fromUtf8(f.readAll()));
}

QString HighlightDefinition::toXml() const
{
    XmlDocument doc;
    XmlNode root = doc.AppendChild(doc.CreateElement(QStringLiteral("highlightDefinition")));
    root.SetAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    appendText(doc, root, QStringLiteral("name"), _name, 1);
    // The markers at index 0 are the ones written, and an end marker only together with a start
    // marker.
    if (blockStartDef.Count() > 0) {
        XmlNode start = appendText(doc, root, QStringLiteral("blockStartMarker"), blockStartDef.Key(0), 1);
        start.SetAttribute(QStringLiteral("indent"), QString::number(blockStartDef.Value(blockStartDef.Key(0))));
        // A definition with a start marker but no end marker writes an empty end marker.
        appendText(doc, root, QStringLiteral("blockEndMarker"), blockEndDef.Count() > 0 ? blockEndDef.Key(0) : QString(), 1);
    }
    // Both this element and contexts are written even when they have no children.
    XmlNode symbols = root.AppendChild(doc.CreateElement(QStringLiteral("symbols")));
    for (const auto &kind : mSymbols)
        kind->appendToXMLNode(doc, symbols, 2);
    XmlNode contexts = root.AppendChild(doc.CreateElement(QStringLiteral("contexts")));
    contexts.SetAttribute(QStringLiteral("defaultColor"), ColorToXml(_defaultColor));
    contexts.SetAttribute(QStringLiteral("caseSensitive"), bool2YN(_caseSensitive));
    for (const auto &c : mSubContexts)
        if (c->Name() != kWhitespace)
            c->appendToXMLNode(doc, contexts, 2);
    // Done after filling, so that the closing indents come last. The opening indent is inserted
    // before its node, so it does not matter that contexts already follows symbols.
    IndentNode(doc, symbols, 1, true);
    IndentNode(doc, contexts, 1, true);
    // Puts the root's end tag on a line of its own, without tabs.
    root.AppendChild(doc.CreateTextNode(QStringLiteral("\n")));
    return doc.ToString();
}

bool HighlightDefinition::saveAsXml(const QString &path) const
{
    if (path.isEmpty())
        return false;
    QFile f(path);
    // Opened without text mode, so the line feeds from toXml are written unchanged on every
    // platform.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = toXml().toUtf8();
    // A full write may only have reached QFile's buffer, so the flush must succeed too before this
    // counts as saved.
    return f.write(bytes) == bytes.size() && f.flush();
}
