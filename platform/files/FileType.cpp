/*
 * Matches file names to file types and keeps the program's one table of them. Lookups go through
 * the rows in order, so an earlier row wins where two cover the same extension. The pointers they
 * return lead into the table and hold only until it is next changed.
 */
#include "platform/files/FileType.h"

#include <QList>

QStringList FileType::extensionList() const
{
    QStringList out;
    for (QString e : extensions_.split(QLatin1Char(';'))) {
        e = e.trimmed();
        while (e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        if (!e.isEmpty())
            out << e;
    }
    return out;
}

bool FileType::matchesFileName(const QString &fileName) const
{
    for (const QString &e : extensionList()) {
        // The size test also keeps the index from going below 0: "rtf" alone does not match the
        // extension "rtf", while "a.RTF" does, with its "." at 5 - 3 - 1 = 1.
        if (fileName.size() > e.size()
            && fileName.endsWith(e, Qt::CaseInsensitive)
            && fileName.at(fileName.size() - e.size() - 1) == QLatin1Char('.'))
            return true;
    }
    return false;
}

namespace FileTypeRegistry {
namespace {
QList<FileType> &table()
{
    static QList<FileType> rows;
    return rows;
}
} // namespace

void add(const FileType &type)
{
    for (FileType &row : table()) {
        if (row.Name().compare(type.Name(), Qt::CaseInsensitive) == 0) {
            row = type;
            return;
        }
    }
    table().append(type);
}

void clear()
{
    table().clear();
}

const QList<FileType> &rows()
{
    return table();
}

const FileType *byName(const QString &name)
{
    for (const FileType &row : table()) {
        if (row.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

const FileType *forFileName(const QString &fileName)
{
    for (const FileType &row : table()) {
        if (row.matchesFileName(fileName))
            return &row;
    }
    return nullptr;
}
} // namespace FileTypeRegistry
