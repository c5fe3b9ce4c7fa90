#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fonts.conf of a test's own in dir, for a machine with only the fonts in these folders: it
// keeps the system's substitution rules (conf.d) but not the system's font folders. Its path, or
// empty when it could not be written.
inline QString writeFontsConf(const QTemporaryDir &dir, const QStringList &folders)
{
    QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    for (const QString &folder : folders)
        conf += QStringLiteral("  <dir>%1</dir>\n").arg(folder);
    conf += QStringLiteral("  <cachedir>%1/cache</cachedir>\n").arg(dir.path());
    conf += QStringLiteral("  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n");
    const QString path = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(conf.toUtf8()) < 0)
        return {};
    return path;
}
