/*
 * Collects everything put through one object in pending_ and hands it to the system clipboard in a
 * single step when the object closes. Once pending_ exists, reads come from it alone, so a type
 * not yet put reads as absent even if the system clipboard holds it. Styled text is built on the
 * plain text and raw data calls, which take their MIME names from DataTypes.
 */
#include "platform/ui/clipboard/Clipboard.h"

#include "platform/core/Strings.h"
#include "platform/text/StyleScrap.h"
#include "platform/text/StyledTextData.h"
#include "platform/ui/clipboard/DataTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
const QString kStyl = QStringLiteral("styl");
}

Clipboard::Clipboard() = default;

Clipboard::~Clipboard() { Close(); }

const QMimeData *Clipboard::readable() const
{
    if (pending_)
        return pending_.get();
    return QGuiApplication::clipboard()->mimeData();
}

QMimeData &Clipboard::writable()
{
    if (!pending_)
        pending_ = std::make_unique<QMimeData>();
    return *pending_;
}

QString Clipboard::Text() const
{
    const QMimeData *m = readable();
    return m && m->hasText() ? m->text() : QString();
}

void Clipboard::setText(const QString &text) { writable().setText(text); }

bool Clipboard::TextAvailable() const
{
    const QMimeData *m = readable();
    return m && m->hasText();
}

void Clipboard::AddRawData(const QByteArray &data, const QString &macType)
{
    if (macType == QLatin1String("TEXT"))
        writable().setText(QString::fromUtf8(data));
    else
        DataTypes::put(writable(), macType, data);
}

QByteArray Clipboard::RawData(const QString &macType) const
{
    const QMimeData *m = readable();
    return m ? DataTypes::get(*m, macType) : QByteArray();
}

bool Clipboard::RawDataAvailable(const QString &macType) const
{
    const QMimeData *m = readable();
    return m && DataTypes::has(*m, macType);
}

const QString Clipboard::kStyledTextType = QStringLiteral("OrvellaStyledText");

StyledText Clipboard::StyledText() const
{
    const QString text = Text();
    ::StyledText own;
    // A setText after setStyledText replaces only the text and leaves the own form in place, so
    // the own form counts only while its text still matches.
    if (RawDataAvailable(kStyledTextType) && StyledTextData::read(RawData(kStyledTextType), &own) && sameText(own, text))
        return own;
    if (RawDataAvailable(kStyl))
        return StyleScrap::read(text, RawData(kStyl));
    ::StyledText plain;
    plain.setText(text);
    return plain;
}

bool Clipboard::sameText(const ::StyledText &own, const QString &text)
{
    // With "\n" as EndOfLine, an own text of "a\rb" matches both "a\rb" and "a\nb".
    return own.Text() == text || ReplaceAllExact(own.Text(), TextLineEnd, EndOfLine) == text;
}

void Clipboard::setStyledText(const ::StyledText &styled)
{
    setStyledText(styled, nullptr);
}

void Clipboard::setStyledText(const ::StyledText &styled, StyleScrap::Losses *lossesForOtherPrograms)
{
    setText(styled.Text());
    AddRawData(StyleScrap::write(styled, lossesForOtherPrograms), kStyl);
    AddRawData(StyledTextData::write(styled), kStyledTextType);
}

bool Clipboard::StyledTextAvailable() const
{
    return TextAvailable() && (RawDataAvailable(kStyl) || RawDataAvailable(kStyledTextType));
}

void Clipboard::KeepContent()
{
    // Copies each format, because the clipboard owns its QMimeData. Puts not yet committed are
    // dropped when pending_ is replaced.
    auto kept = std::make_unique<QMimeData>();
    if (const QMimeData *now = QGuiApplication::clipboard()->mimeData())
        for (const QString &format : now->formats())
            kept->setData(format, now->data(format));
    pending_ = std::move(kept);
}

void Clipboard::Clear()
{
    // Dropped first, or the destructor's Close() would put the content back.
    pending_.reset();
    QGuiApplication::clipboard()->clear();
}

void Clipboard::Close()
{
    // The clipboard takes ownership, and release() leaves pending_ null, so a second Close() does
    // nothing. With nothing put, the clipboard stays as it is.
    if (pending_)
        QGuiApplication::clipboard()->setMimeData(pending_.release());
}
