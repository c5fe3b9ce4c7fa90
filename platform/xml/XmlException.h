#pragma once

#include "platform/core/RuntimeException.h"

#include <QString>

// A fault of XML: a text that does not parse, or a tree operation the document does not allow.
// Line and Node are texts, as they appear in messages: the 1-based line of a parse error and the
// name of the tag nearest before it; both are "" for a fault of a tree operation.
class XmlException : public RuntimeException {
public:
    explicit XmlException(QString message, QString line = QString(), QString node = QString(),
                          int errorNumber = 0)
        : RuntimeException(std::move(message), errorNumber), line_(std::move(line)),
          node_(std::move(node))
    {
    }

    const QString &Line() const { return line_; }
    const QString &Node() const { return node_; }
    QString typeName() const override { return QStringLiteral("XmlException"); }

private:
    QString line_;
    QString node_;
};
