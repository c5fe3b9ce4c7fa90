#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// A classic resource fork, read whole: resources by type and id or name, in the order of the
// fork's resource map. Types are compared byte for byte ("styl" is not "STYL"); a type text is
// taken as its first four MacRoman bytes, padded with blanks, so "PRINTING" finds "PRIN" as the
// classic resource services did. Names are MacRoman Pascal strings.
class ResourceFork {
public:
    // None when the bytes are not a well-formed fork.
    static std::shared_ptr<ResourceFork> fromBytes(const QByteArray &fork);

    int ResourceCount(const QString &type) const;
    // The name of the resource of that type at position index (from 0); "" out of range.
    QString ResourceName(const QString &type, int index) const;
    // The data of the resource of that type and name: the first in map order with exactly that
    // name, else the first whose name matches ignoring case; empty when there is none.
    QByteArray GetNamedResource(const QString &type, const QString &name) const;
    QByteArray GetResource(const QString &type, int id) const;
    void Close();

private:
    struct Resource {
        QByteArray type;
        qint16 id = 0;
        QString name;
        QByteArray data;
    };
    static QByteArray typeCode(const QString &type);

    QList<Resource> resources_;
};
