#pragma once

#include "../interchange/InterchangeTestSupport.h"

#include "src/htmlexport/HTMLExportWindow.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/ResourceText.h"
#include "src/shared/SupportFolder.h"

#include "platform/testing/TestResponder.h"

#include <QDir>
#include <QFile>

#include <functional>

// The exports' tests: the HTML special characters read and no auto reduce, as at start-up; the
// shipped templates put in place on request, and File > Export > as HTML answered as the user would.
class HtmlExportTestBase : public InterchangeTest {
protected:
    void SetUp() override
    {
        InterchangeTest::SetUp();
        App::readHTMLSpecialChars(ResourceText::text(300));
        GlobalsModule::gAutoReduce = 0;
    }

    // The shipped templates, in the support folder of the test's home.
    static void installShippedTemplates()
    {
        const QString templates =
            GlobalsModule::returnSupportFileLocation(QStringLiteral("HTML Templates")).NativePath();
        QDir().mkpath(templates);
        const QDir shipped(QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/HTML Templates"));
        for (const QString &name : shipped.entryList(QDir::Files)) {
            QFile::remove(templates + "/" + name);
            QFile::copy(shipped.filePath(name), templates + "/" + name);
        }
    }

    // Readies responder for the HTML export: the range dialog ticks names, the options window is
    // set by drive and Export... pressed, the save dialog gets file.
    static void answerHTMLExport(TestResponder &responder, const QStringList &names,
                                 const std::function<void(HTMLExportWindow &)> &drive, const QString &file)
    {
        chooseSections(responder, names);
        responder.onWindow([drive](Window &window) {
            auto &options = dynamic_cast<HTMLExportWindow &>(window);
            drive(options);
            options.okButton_Action();
        });
        responder.choosePath(file);
    }
};
