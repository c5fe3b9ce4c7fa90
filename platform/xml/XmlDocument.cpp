#include "platform/xml/XmlDocument.h"

#include "platform/xml/XmlStore.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned parseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

// 1-based line of a byte offset; CR LF, LF and CR each end a line.
int lineAt(const QByteArray &text, qsizetype offset)
{
    int line = 1;
    offset = std::min(offset, text.size());
    for (qsizetype i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// The name of the last tag that begins at or before offset ("" when there is none).
QString tagNameBefore(const QByteArray &text, qsizetype offset)
{
    qsizetype open = text.lastIndexOf('<', std::min(offset, text.size() - 1));
    if (open < 0)
        return QString();
    qsizetype start = open + 1;
    if (start < text.size() && (text[start] == '/' || text[start] == '?'))
        ++start;
    qsizetype end = start;
    while (end < text.size()) {
        char c = text[end];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || c == '/' || c == '<'
            || c == '=' || c == '"' || c == '\'')
            break;
        ++end;
    }
    return QString::fromUtf8(text.mid(start, end - start));
}

// The byte offset of the first NUL in the text, raw or as a character reference ("&#0;",
// "&#x0;") outside comments, CDATA sections and processing instructions, where references are
// taken literally; -1 when there is none. XML does not allow the character, and pugixml would
// cut a text or attribute value short at it.
qsizetype firstNul(const QByteArray &text)
{
    const qsizetype raw = text.indexOf('\0');
    const qsizetype n = raw < 0 ? text.size() : raw;
    static const struct {
        QByteArrayView open, close;
    } literal[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    // Only '<' and '&' start what is looked at; the bytes between are passed over at once. The
    // array's data ends in a NUL, and none comes before n, so the search stops by then.
    const char *data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char *next = std::strpbrk(data + i, "<&");
        if (!next || next - data >= n)
            break;
        i = next - data;
        if (text[i] == '<') {
            for (const auto &l : literal) {
                if (QByteArrayView(text).sliced(i).startsWith(l.open)) {
                    const qsizetype close = text.indexOf(l.close, i + l.open.size());
                    if (close < 0 || close >= n)
                        return raw;
                    i = close + l.close.size() - 1;
                    break;
                }
            }
        } else if (text[i] == '&' && i + 2 < n && text[i + 1] == '#') {
            const bool hex = text[i + 2] == 'x';
            qsizetype j = i + (hex ? 3 : 2);
            const qsizetype digits = j;
            bool zero = true;
            for (; j < n; ++j) {
                const char c = text[j];
                const bool digit = (c >= '0' && c <= '9')
                    || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
                if (!digit)
                    break;
                zero = zero && c == '0';
            }
            if (j > digits && j < n && text[j] == ';' && zero)
                return i;
        }
    }
    return raw;
}

} // namespace

XmlDocument::XmlDocument()
{
    XmlNodeAccess::makeDocument(*this, std::make_shared<XmlStore>());
}

XmlElement XmlDocument::CreateElement(const QString &name)
{
    if (!isXmlName(name))
        throw XmlException(QStringLiteral("Invalid element name \"%1\"").arg(name));
    const auto &store = XmlNodeAccess::store(*this);
    pugi::xml_node element = store->limbo.append_child(pugi::node_element);
    element.set_name(name.toUtf8().constData());
    return XmlElement(XmlNodeAccess::wrap(store, element));
}

XmlTextNode XmlDocument::CreateTextNode(const QString &text)
{
    refuseNul(text, QStringLiteral("The text"), QStringLiteral("#text"));
    const auto &store = XmlNodeAccess::store(*this);
    pugi::xml_node node = store->limbo.append_child(pugi::node_pcdata);
    node.set_value(text.toUtf8().constData());
    return XmlTextNode(XmlNodeAccess::wrap(store, node));
}

XmlTextNode XmlDocument::CreateTextNodeUtf8(const QByteArray &utf8)
{
    if (utf8.contains('\0'))
        refuseNul(QString::fromUtf8(utf8), QStringLiteral("The text"), QStringLiteral("#text"));
    const auto &store = XmlNodeAccess::store(*this);
    pugi::xml_node node = store->limbo.append_child(pugi::node_pcdata);
    node.set_value(utf8.constData(), size_t(utf8.size()));
    return XmlTextNode(XmlNodeAccess::wrap(store, node));
}

XmlElement XmlDocument::DocumentElement() const
{
    const auto &store = XmlNodeAccess::store(*this);
    for (pugi::xml_node c = store->doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && c != store->limbo)
            return XmlElement(XmlNodeAccess::wrap(store, c));
    }
    return XmlElement();
}

void XmlDocument::LoadXml(const QString &text)
{
    LoadXmlUtf8(text.toUtf8());
}

void XmlDocument::LoadXmlUtf8(const QByteArray &utf8)
{
    const auto &store = XmlNodeAccess::store(*this);
    if (const qsizetype nul = firstNul(utf8); nul >= 0) {
        store->doc.reset();
        store->treeReplaced();
        const QString node = tagNameBefore(utf8, nul);
        throw XmlException(QStringLiteral("The node \"%1\" holds a NUL character (U+0000), which XML cannot hold").arg(node),
                           QString::number(lineAt(utf8, nul)), node);
    }
    pugi::xml_parse_result result =
        store->doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), parseOptions,
                               pugi::encoding_utf8);
    qsizetype errorOffset = result.offset;
    QString message = QString::fromUtf8(result.description());
    bool failed = !result;
    if (!failed) {
        // pugixml accepts several top-level elements; XML does not.
        int elements = 0;
        for (pugi::xml_node c = store->doc.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element && ++elements == 2) {
                failed = true;
                errorOffset = c.offset_debug() >= 0 ? c.offset_debug() : utf8.size();
                message = QStringLiteral("More than one document element");
                break;
            }
        }
    }
    if (failed)
        store->doc.reset();
    store->treeReplaced();
    if (failed) {
        throw XmlException(message, QString::number(lineAt(utf8, errorOffset)),
                           tagNameBefore(utf8, errorOffset), static_cast<int>(result.status));
    }
}
