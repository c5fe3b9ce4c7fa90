#pragma once

#include "../interchange/InterchangeTestSupport.h"

#include "bench/StyledProse.h"

#include "src/interchange/Interchange.h"
#include "src/interchange/ManuscriptDialog.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"

#include <QProcess>
#include <QRegularExpression>

#include <memory>

// The book exports driven as the user drives them, and the programs that read their files back.
class BookExportTest : public InterchangeTest {
protected:
    using Command = void (*)(docWindow &);

    struct Peer {
        int exitCode = -1;
        QString output; // standard output and error together
    };

    static Peer runPeer(const QString &program, const QStringList &arguments, const QString &folder = {})
    {
        std::unique_ptr<QProcess> process = startPeer(program, arguments, folder);
        return finished(*process);
    }

    // A peer started, to run beside others; finished() waits for its end and reads its report.
    static std::unique_ptr<QProcess> startPeer(const QString &program, const QStringList &arguments,
                                               const QString &folder = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        // The peers draw with the machine's fonts, not the few the tests measure with.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("FONTCONFIG_FILE"));
        process->setProcessEnvironment(environment);
        if (!folder.isEmpty())
            process->setWorkingDirectory(folder);
        process->start(program, arguments);
        return process;
    }

    static Peer finished(QProcess &process)
    {
        if (!process.waitForFinished(10 * 60 * 1000))
            return {-1, QStringLiteral("timed out")};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    // epubcheck's report on the file (the jar run by the Java runtime, as its package installs it).
    static std::unique_ptr<QProcess> startEpubcheck(const QString &file)
    {
        return startPeer(QStringLiteral("java"),
                         {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), file});
    }
    static Peer epubcheck(const QString &file) { return finished(*startEpubcheck(file)); }

    // A member of a ZIP container, as bsdtar reads it.
    static QByteArray member(const QString &container, const QString &name)
    {
        QProcess process;
        process.start(QStringLiteral("bsdtar"), {QStringLiteral("-xOf"), container, name});
        process.waitForFinished(60000);
        return process.readAllStandardOutput();
    }

    static QStringList words(const QString &text)
    {
        static const QRegularExpression blanks(QStringLiteral("[\\s\\x{00A0}]+"));
        return text.split(blanks, Qt::SkipEmptyParts);
    }

    // Answers the export dialog: the author typed in when given, the page tick as set, then Export.
    static void answerDetails(TestResponder &responder, const std::optional<QString> &author = std::nullopt,
                              std::optional<bool> newPage = std::nullopt, QString *shownAuthor = nullptr)
    {
        responder.onWindow([author, newPage, shownAuthor](Window &window) {
            auto &dialog = dynamic_cast<ManuscriptDialog &>(window);
            if (shownAuthor)
                *shownAuthor = dialog.authorEdit->Text();
            if (author)
                dialog.authorEdit->setText(*author);
            if (newPage)
                dialog.newPageCheck->setValue(*newPage);
            dialog.exportButton_Action();
        });
    }

    // The command through its dialogs: the sections ticked, the details confirmed, the file chosen.
    static void exportThrough(Command command, docWindow &doc, const QStringList &sections, const QString &file,
                              const std::optional<QString> &author = std::nullopt)
    {
        TestResponder responder;
        chooseSections(responder, sections);
        answerDetails(responder, author);
        responder.choosePath(file);
        command(doc);
    }

    // A novel of 500 sections, "Chapter 1" to "Chapter 500", of 2,000 words each (a paragraph
    // every 120 words) in 34 varied runs, every seventh italic, as the benchmarks make it.
    static docWindow *novel(int scale = 1)
    {
        static const QStringList vocabulary = QStringLiteral(
            "the river ran under old bridges while café lights burned and the naïve clerk wrote letters "
            "to a sister far away about rain about bread about the long winter and its quiet roads")
            .split(u' ');
        QStringList names;
        const int sections = 500 * scale;
        for (int s = 1; s <= sections; ++s)
            names.append(QStringLiteral("Chapter %1").arg(s));
        docWindow *w = newDocument(names);
        int word = 0;
        for (int s = 1; s <= sections; ++s) {
            QString text;
            for (int i = 0; i < 2000; ++i, ++word) {
                text += vocabulary[word % vocabulary.size()];
                text += (word + 1) % 120 == 0 ? QChar(13) : QChar(32);
            }
            setSection(w, s, inVariedRuns(text, 34, 7));
        }
        w->topicsList->setListIndex(0);
        return w;
    }

    static QStringList sectionNames(const docWindow &doc)
    {
        QStringList names;
        for (int i = 1; i < doc.theText.size(); ++i)
            names.append(doc.theText[i].name);
        return names;
    }
};
