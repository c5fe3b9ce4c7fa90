#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

// What a framework page set-up dialog shows of the page: the margin fields visible in it (none, in
// this application, which prints with the document's margins) and whether its paper choice shows.
struct PageSetupLook {
    QStringList marginsShown;
    bool paperShown = false;
};

inline PageSetupLook lookAtPageSetup(const QDialog &dialog)
{
    PageSetupLook look;
    for (const char *name : {"topMargin", "leftMargin", "rightMargin", "bottomMargin"})
        if (auto *w = dialog.findChild<QWidget *>(QString::fromLatin1(name)); w && w->isVisibleTo(&dialog))
            look.marginsShown << QString::fromLatin1(name);
    auto *paper = dialog.findChild<QWidget *>(QStringLiteral("pageSizeCombo"));
    look.paperShown = paper && paper->isVisibleTo(&dialog);
    return look;
}
