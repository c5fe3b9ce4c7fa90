/*
 * Appends XML text to one byte array while keeping a stack of open element names and a flag for a
 * start tag that still lacks its closing bracket. Content and child elements pass through
 * endStartTag(), which writes that bracket late so that an element closed at once can still become
 * "<a/>".
 */
#include "platform/xml/XmlStreamWriter.h"

#include "platform/xml/XmlEscape.h"

XmlStreamWriter::XmlStreamWriter(Declaration declaration)
{
    if (declaration == Declaration::Written)
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void XmlStreamWriter::endStartTag()
{
    if (inStartTag_) {
        out_ += '>';
        inStartTag_ = false;
    }
}

void XmlStreamWriter::startElement(const char *name)
{
    endStartTag();
    out_ += '<';
    out_ += name;
    open_.push_back(name);
    inStartTag_ = true;
}

void XmlStreamWriter::attribute(const char *name, QStringView value)
{
    if (!inStartTag_)
        return;
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    XmlEscape::appendAttributeValue(out_, value.toUtf8().constData());
    out_ += '"';
}

void XmlStreamWriter::endElement()
{
    if (open_.empty())
        return;
    if (inStartTag_) {
        out_ += "/>";
        inStartTag_ = false;
    } else {
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    open_.pop_back();
}

void XmlStreamWriter::text(QStringView text)
{
    if (text.isEmpty())
        return;
    endStartTag();
    XmlEscape::appendText(out_, text.toUtf8().constData());
}

void XmlStreamWriter::append(const QByteArray &piece)
{
    if (piece.isEmpty())
        return;
    endStartTag();
    out_ += piece;
}

QByteArray XmlStreamWriter::take()
{
    // Each pass pops one name, so the innermost element closes first and the loop ends.
    while (!open_.empty())
        endElement();
    // A moved-from array has no promised content, hence the clear() that follows.
    QByteArray out = std::move(out_);
    out_.clear();
    return out;
}
