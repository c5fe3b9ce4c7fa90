// Makes a manual's PDF file from its folder of HTML pages, with Qt's PDF writer: the pages in
// the order the help browser reads them (the folder's items sorted by name ignoring case,
// sub-folders where they stand), each starting a new page, styled by the folder's ".css" files.
//
//   makemanualpdf <manual folder> <output .pdf> <document title>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdio>

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The body of each page, and the style sheets, in reading order.
void collect(const QDir &folder, QStringList &bodies, QString &css)
{
    const QFileInfoList items =
        folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption
                                             | QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo &item : items) {
        if (item.isDir()) {
            collect(QDir(item.filePath()), bodies, css);
        } else if (item.fileName().endsWith(QLatin1String(".css"), Qt::CaseInsensitive)) {
            css += readText(item.filePath());
        } else {
            const QString text = readText(item.filePath());
            const QRegularExpressionMatch m = body.match(text);
            bodies.append(m.hasMatch() ? m.captured(1) : text);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: makemanualpdf <manual folder> <output .pdf> <document title>\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists()) {
        std::fprintf(stderr, "makemanualpdf: %s: not a folder\n", qPrintable(args.at(1)));
        return 1;
    }
    QStringList bodies;
    QString css;
    collect(folder, bodies, css);
    if (bodies.isEmpty()) {
        std::fprintf(stderr, "makemanualpdf: %s: no pages\n", qPrintable(args.at(1)));
        return 1;
    }
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < bodies.size(); ++i) {
        html += i == 0 ? QStringLiteral("<div>") : QStringLiteral("<div style=\"page-break-before: always\">");
        html += bodies.at(i) + QStringLiteral("</div>");
    }
    html += QStringLiteral("</body></html>");

    // Pixel sizes are meant for the screen; the PDF writer's pixels are its dots, far smaller.
    static const QRegularExpression pixels(QStringLiteral("(\\d+)px"));
    css.replace(pixels, QStringLiteral("\\1pt"));
    html.replace(pixels, QStringLiteral("\\1pt"));

    QTextDocument document;
    document.setDefaultStyleSheet(css);
    document.setHtml(html);
    document.setMetaInformation(QTextDocument::DocumentTitle, args.at(3));

    QDir().mkpath(QFileInfo(args.at(2)).absolutePath());
    QPdfWriter writer(args.at(2));
    writer.setTitle(args.at(3));
    writer.setCreator(QStringLiteral("Orvella"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                     QPageLayout::Millimeter));
    document.print(&writer);
    if (QFileInfo(args.at(2)).size() == 0) {
        std::fprintf(stderr, "makemanualpdf: %s: not written\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
