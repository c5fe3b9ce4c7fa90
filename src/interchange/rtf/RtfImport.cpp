/*
 * Recognises RTF by file name or first bytes and runs the bytes through an RtfParser into the
 * caller's target. readRtfFile loads the whole file before it calls readRtf, so a file that fails
 * to open or read never reaches the target. readRtf ties the parser to the shared progress window
 * with two callbacks, one for the percentage and one for the user's cancel.
 */
#include "src/interchange/rtf/RtfImport.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"
#include "src/interchange/rtf/rtfProgressWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/ProgressBar.h"

#include <QElapsedTimer>
#include <QFile>

namespace RtfImport {

bool isRtfName(const QString &fileName)
{
    return fileName.endsWith(u".rtf", Qt::CaseInsensitive)
        || fileName.endsWith(u".rtfd", Qt::CaseInsensitive);
}

bool beginsAsRtf(const QByteArray &head)
{
    QByteArrayView rest(head);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    auto skipBlanks = [&rest] {
        while (!rest.isEmpty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n'))
            rest = rest.sliced(1);
    };
    skipBlanks();
    if (!rest.startsWith('{'))
        return false;
    rest = rest.sliced(1);
    skipBlanks();
    // A control word: a backslash and a letter ("\rtf1", or the "\pard" of a fragment).
    return rest.size() >= 2 && rest[0] == '\\' && RtfModule::RtfIsAlpha(static_cast<unsigned char>(rest[1]));
}

void readRtf(const QByteArray &bytes, RtfStyledTarget &target)
{
    RtfParser parser;
    rtfProgressWindow &window = rtfProgressWindow::get();
    // Declared before the window is shown, so its destructor closes the window even when Parse
    // throws.
    struct CloseOnExit {
        rtfProgressWindow &w;
        ~CloseOnExit() { w.Close(); }
    } closer{window};
    ProgressBar *bar = window.Progress;
    bar->setMaximum(100);
    // The bar redraws at once: a few times a second is enough to show the reading move.
    QElapsedTimer sinceShown;
    sinceShown.start();
    parser.setProgressCallback([bar, &sinceShown](int percent) {
        // Reports of 100 pass whatever the time since the last one, so the bar can reach its end.
        if (percent < 100 && sinceShown.elapsed() < 50)
            return;
        sinceShown.restart();
        bar->setValue(percent);
    });
    window.Show();
    window.setTitle(QStringLiteral("Importing RTF"));
    window.Refresh(true);
    // Returning true makes Parse leave its loop, yet it still flushes pending text and calls
    // Postprocess.
    parser.setCancelCheck([] {
        Application *a = app();
        return a && a->UserCancelled();
    });
    RtfInput input(bytes);
    parser.Parse(input, target);
}

QString readRtfFile(const QString &path, RtfStyledTarget &target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Can't open the file \"%1\": %2").arg(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll has no error result of its own: without this test a partly read file would be
    // imported as a shorter document.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Can't read the file \"%1\": %2").arg(path, file.errorString());
    readRtf(bytes, target);
    return {};
}

} // namespace RtfImport
