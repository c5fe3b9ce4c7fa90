/*
 * Draws a sunken QFrame line whose direction is chosen again at each geometry change; equal sides
 * give a horizontal one.
 */
#include "platform/ui/Separator.h"

#include <QFrame>

Separator::Separator() : Control(new QFrame)
{
    auto *f = static_cast<QFrame *>(qtWidget());
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
}

void Separator::geometryChanged()
{
    if (auto *f = static_cast<QFrame *>(qtWidget()))
        f->setFrameShape(Width() >= Height() ? QFrame::HLine : QFrame::VLine);
}
