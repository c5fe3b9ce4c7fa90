/*
 * Keeps a paper size with its sides as for an upright sheet, plus an orientation flag, and
 * converts that state to and from a setup string and a Qt page layout. The sides are swapped only
 * when the size is asked for, so changing orientation never alters the stored paper. Both readers,
 * of a string and of a layout, go through setPaper for named sizes and setCustomPaper for the
 * others, so the name and the two sides change together.
 */
#include "platform/print/PrinterSetup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QSize>
#include <QStringList>

#include <algorithm>

namespace {

const QString kMagic = QStringLiteral("OrvellaPageSetup");
// About 1.75 m: beyond any sheet paper, and a preview picture of it still fits in memory.
constexpr int kMostPoints = 5000;

struct NamedPaper {
    const char *name;
    QPageSize::PageSizeId id;
};

const NamedPaper kPapers[] = {
    {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}, {"A4", QPageSize::A4},
    {"A5", QPageSize::A5},         {"A3", QPageSize::A3},       {"B5", QPageSize::B5},
    {"Tabloid", QPageSize::Tabloid}, {"Executive", QPageSize::Executive},
};

} // namespace

PrinterSetup::PrinterSetup() = default;

bool PrinterSetup::setPaper(const QString &name)
{
    for (const NamedPaper &paper : kPapers) {
        if (name.compare(QLatin1String(paper.name), Qt::CaseInsensitive) == 0) {
            const QSize size = QPageSize::sizePoints(paper.id);
            // The table's spelling is stored, not the caller's: "a4" becomes "A4", and SetupString
            // writes it that way.
            paper_ = QLatin1String(paper.name);
            portraitWidth_ = std::min(size.width(), size.height());
            portraitHeight_ = std::max(size.width(), size.height());
            return true;
        }
    }
    return false;
}

void PrinterSetup::setCustomPaper(int widthPoints, int heightPoints)
{
    paper_ = QStringLiteral("Custom");
    portraitWidth_ = std::clamp(widthPoints, 1, kMostPoints);
    portraitHeight_ = std::clamp(heightPoints, 1, kMostPoints);
}

int PrinterSetup::Width() const
{
    return landscape_ ? portraitHeight_ : portraitWidth_;
}

int PrinterSetup::Height() const
{
    return landscape_ ? portraitWidth_ : portraitHeight_;
}

QString PrinterSetup::SetupString() const
{
    QString s = kMagic + QStringLiteral(";paper=") + paper_;
    // The sides go out unturned, since the orientation is written separately: a 500 by 700 sheet
    // in landscape still gives width=500;height=700, and Width() answers 700 once it is read back.
    if (paper_ == QLatin1String("Custom"))
        s += QStringLiteral(";width=%1;height=%2").arg(portraitWidth_).arg(portraitHeight_);
    s += landscape_ ? QStringLiteral(";orientation=landscape") : QStringLiteral(";orientation=portrait");
    return s;
}

void PrinterSetup::setSetupString(const QString &setup)
{
    const QString name = documentName_;
    *this = PrinterSetup();
    // The reset clears every field, but the document name is not in the string, so it is carried
    // across.
    documentName_ = name;
    const QStringList parts = setup.split(QLatin1Char(';'));
    if (parts.isEmpty() || parts.first() != kMagic)
        return;
    QString paper;
    int width = 0;
    int height = 0;
    for (const QString &part : parts.mid(1)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const QString value = part.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("paper"))
            paper = value;
        else if (key == QLatin1String("width"))
            width = value.toInt();
        else if (key == QLatin1String("height"))
            height = value.toInt();
        else if (key == QLatin1String("orientation"))
            landscape_ = value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
    }
    // Applied after the loop, so the keys may come in any order. A missing or non-numeric side is
    // 0 here and leaves the default Letter, as an unknown name does; an orientation already read
    // still holds.
    if (paper.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) {
        if (width > 0 && height > 0)
            setCustomPaper(width, height);
    } else {
        setPaper(paper);
    }
}

QPageLayout PrinterSetup::pageLayout() const
{
    const QPageSize size(QSize(portraitWidth_, portraitHeight_), QPageSize::Point, QString(),
                         QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
}

void PrinterSetup::setPageLayout(const QPageLayout &layout)
{
    const QPageSize size = layout.pageSize();
    bool named = false;
    for (const NamedPaper &paper : kPapers) {
        if (size.id() == paper.id) {
            named = setPaper(QLatin1String(paper.name));
            break;
        }
    }
    if (!named) {
        const QSize points = size.sizePoints();
        // Short side first, as the stored sides are for an upright sheet; the layout's orientation
        // is taken separately below.
        setCustomPaper(std::min(points.width(), points.height()), std::max(points.width(), points.height()));
    }
    landscape_ = layout.orientation() == QPageLayout::Landscape;
}
