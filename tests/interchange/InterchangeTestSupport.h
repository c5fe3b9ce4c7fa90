#pragma once

#include "../document/DocumentTestSupport.h"

#include "src/document/myEditClass.h"
#include "src/document/records/styleClass.h"
#include "src/interchange/RangeDialog.h"
#include "src/storage/FileTypes.h"

#include "platform/text/StyledText.h"

// Documents whose sections hold given styled texts, and the section range dialog answered as the
// user would.
class InterchangeTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        FileTypes::_Initialize(); // the save dialogs' file types, as start-up registers them
    }

    static StyleRun run(const QString &text, const QString &font = QStringLiteral("Geneva"), int size = 12,
                        bool bold = false, Color colour = Color())
    {
        StyleRun r;
        r.Text = text;
        r.Font = font;
        r.Size = size;
        r.Bold = bold;
        r.TextColor = colour;
        return r;
    }

    // A stylesheet entry of that name, font, size and colour, italic when set.
    static styleClass textStyle(const QString &name, const QString &font, int size, bool italic, Color colour)
    {
        styleClass style;
        style.name = name;
        style.textFont = font;
        style.textSize = size;
        style.italic = italic;
        style.textColor = colour;
        return style;
    }

    static StyledText styled(const QList<StyleRun> &runs)
    {
        StyledText s;
        for (const StyleRun &r : runs)
            s.AppendStyleRun(r);
        return s;
    }

    // Sections of those names and plain texts (Geneva 12), the first row selected.
    static docWindow *documentWith(const QList<QPair<QString, QString>> &sections)
    {
        QStringList names;
        for (const auto &s : sections)
            names.append(s.first);
        docWindow *w = newDocument(names);
        for (int i = 0; i < sections.size(); ++i)
            setSection(w, i + 1, styled({run(sections[i].second)}));
        return w;
    }

    static void setSection(docWindow *w, int index, const StyledText &text)
    {
        w->theText[index].sText = text;
        w->theText[index].text = text.Text();
    }

    // Answers the next range dialog by ticking the rows of those names and pressing OK (or Cancel
    // for an empty list when cancel is set).
    static void chooseSections(TestResponder &responder, const QStringList &names, bool cancel = false)
    {
        responder.onWindow([names, cancel](Window &window) {
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            if (cancel) {
                dialog.cancelButton_Action();
                return;
            }
            dialog.unCheckAll();
            for (int r = 0; r < dialog.ListBox1->ListCount(); ++r) {
                if (names.contains(dialog.ListBox1->Cell(r, 1)))
                    dialog.ListBox1->setCell(r, 0, QString(QChar(0x221A)));
            }
            dialog.OKButton_Action();
        });
    }

    static QString cr(QString s) { return s.replace(u'|', QChar(13)); }
};
