/*
 * Gives each test a private temporary folder and a spelling module reset before and after it.
 * Setup loads no dictionaries: a test calls load, or writes its own files and starts the module
 * itself. The module's state is global, so without the resets one test's words would reach the
 * next.
 */
#pragma once

#include "src/spelling_core/spellingModule.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

// Three dictionary files in a temporary folder, loaded into the module for each test.
class SpellingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        spellingModule::reset();
    }
    void TearDown() override { spellingModule::reset(); }

    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    FolderItem item(const QString &name) const { return GetFolderItem(path(name)); }

    // A failed ASSERT leaves only this method, not its caller. The file closes on return, so the
    // bytes are on disk before anything reads them.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        // The marker tells a file that is absent from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Writes the main list (words with their computed keys), the index built from it in list
    // order and, when given, the user dictionary, then loads them.
    void load(const QStringList &words, const QByteArray &userDictionary = QByteArray("<none>"))
    {
        QByteArray list;
        // QHash has no dependable order, so this keeps the keys as first met. With bat and bad,
        // both B6, the index gets one line holding "bat|bad".
        QList<QString> order;
        QHash<QString, QStringList> byKey;
        for (const QString &w : words) {
            const QString key = spellingModule::soundexRedefined(w);
            list += (w + QLatin1Char('\t') + key + QLatin1Char('\n')).toUtf8();
            if (!byKey.contains(key))
                order.append(key);
            byKey[key].append(w);
        }
        QByteArray index;
        for (const QString &key : order)
            index += (key + QLatin1Char('\t') + byKey.value(key).join(QLatin1Char('|')) + QLatin1Char('\n')).toUtf8();
        write(QStringLiteral("EnglishUS.txt"), list);
        write(QStringLiteral("EnglishUSdx.txt"), index);
        // The default writes no file, while an empty array writes an empty one.
        if (userDictionary != "<none>")
            write(QStringLiteral("userdictionary.txt"), userDictionary);
        spellingModule::initSpellingSystem(item(QStringLiteral("EnglishUS.txt")), item(QStringLiteral("EnglishUSdx.txt")),
                                           item(QStringLiteral("userdictionary.txt")));
        ASSERT_TRUE(spellingModule::initialized);
    }

    QTemporaryDir dir;
};
