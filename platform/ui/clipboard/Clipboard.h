#pragma once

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

    // Text plus its style runs ('styl'). A clipboard with text but no 'styl' gives the text as one
    // unstyled run.
    ::StyledText StyledText() const;
    void setStyledText(const ::StyledText &styled);
    bool StyledTextAvailable() const;

    // Empties the clipboard at once.
    void Clear();
    // Commits what was put; further puts start a new content.
    void Close();

private:
    const QMimeData *readable() const;
    QMimeData &writable();

    std::unique_ptr<QMimeData> pending_;
};
