#pragma once

// Where the corpus other projects wrote is read (in place, never copied), and what a test does
// where it is absent: skips, saying so, except in CI (CI=true), where the corpus must be there.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace corpus {

inline const QString kProjectRoot = QStringLiteral(ORVELLA_FIXTURES "/../..");

// ../shared/corpus/rtf beside the project, or the folder ORVELLA_RTF_CORPUS names.
inline QString folder()
{
    const QString given = qEnvironmentVariable("ORVELLA_RTF_CORPUS");
    return given.isEmpty() ? kProjectRoot + QStringLiteral("/../shared/corpus/rtf") : given;
}

inline bool present() { return QFileInfo(folder()).isDir(); }

inline std::string missing() { return "no corpus at " + QDir::cleanPath(folder()).toStdString(); }

// The build folder's copy of what a peer program made of the corpus.
inline QString referenceFolder(const QString &name) { return QCoreApplication::applicationDirPath() + u'/' + name; }

} // namespace corpus

// At the start of a test (or of its SetUp): where the corpus is absent, skips or, in CI, fails.
#define SKIP_WITHOUT_CORPUS()                                                                      \
    do {                                                                                           \
        if (!corpus::present()) {                                                                  \
            if (qEnvironmentVariable("CI") == u"true")                                             \
                FAIL() << corpus::missing();                                                       \
            GTEST_SKIP() << corpus::missing();                                                     \
        }                                                                                          \
    } while (false)
