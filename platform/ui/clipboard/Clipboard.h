#pragma once

#include "platform/text/StyleScrap.h"
#include "platform/text/StyledText.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QMimeData;

// The framework's clipboard object: make one per use. Reading sees the system clipboard (or what
// this object has put and not yet committed). Writing collects the text and typed data put
// through this object and commits them together, replacing the clipboard's content, at Close()
// or when the object goes:
//
//     Clipboard c;
//     c.setText(text);
//     c.AddRawData(StyleScrap::write(styled), "styl");
//     c.Close();
//
// Types travel as DataTypes describes ("RTF " is text/rtf). Text is given and read as it stands
// (line ends are not converted).
class Clipboard {
public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;

    QString Text() const;
    void setText(const QString &text);
    bool TextAvailable() const;

    void AddRawData(const QByteArray &data, const QString &macType);
    QByteArray RawData(const QString &macType) const;
    bool RawDataAvailable(const QString &macType) const;

    // Text plus its style runs. Written three ways: the text, the classic 'styl' scrap for other
    // programs, and the whole styled text in this program's own form (kStyledTextType), which
    // keeps every font name and run that the scrap cannot. Reading takes the own form when it
    // matches the text, else 'styl'; a clipboard with text and neither gives one unstyled run.
    ::StyledText StyledText() const;
    void setStyledText(const ::StyledText &styled);
    // setStyledText, telling in *lossesForOtherPrograms what the 'styl' scrap could not keep.
    void setStyledText(const ::StyledText &styled, StyleScrap::Losses *lossesForOtherPrograms);
    bool StyledTextAvailable() const;

    // The type of the own form (application/x-orvella-OrvellaStyledText).
    static const QString kStyledTextType;
    // Whether the plain text on the clipboard is that of the own form: as it stands, or with its
    // CR line ends written as the desktop's (EndOfLine), as text leaving the program is.
    static bool sameText(const ::StyledText &own, const QString &text);

    // Starts the content to be committed from what the clipboard holds now, so what is put next
    // is added to it (a further form of the same copy) instead of replacing it.
    void KeepContent();
    // Empties the clipboard at once.
    void Clear();
    // Commits what was put; further puts start a new content.
    void Close();

private:
    const QMimeData *readable() const;
    QMimeData &writable();

    std::unique_ptr<QMimeData> pending_;
};
