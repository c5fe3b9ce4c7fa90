#pragma once

#include <QString>

class QPageLayout;

// A printer set-up: the paper and orientation a print job uses, the framework's PrinterSetup.
//
// Its setup string is what documents store (plain ASCII, XML-safe), for example
//     "OrvellaPageSetup;paper=Letter;orientation=portrait"
// or, for a paper size no name covers, "paper=Custom;width=500;height=700" (points). A string
// this layer did not write, or cannot read, gives the default set-up: US Letter, portrait.
//
// Sizes are in points (72 to the inch) at the set-up's resolution of 72 dots per inch, so one
// point of a page is one pixel of a preview picture.
class PrinterSetup {
public:
    PrinterSetup();

    QString SetupString() const;
    void setSetupString(const QString &setup);

    // The sheet, orientation applied.
    int Width() const;
    int Height() const;
    // The sheet: the whole of it can be drawn on (full-page printing).
    int PageWidth() const { return Width(); }
    int PageHeight() const { return Height(); }
    int PageLeft() const { return 0; }
    int PageTop() const { return 0; }
    int HorizontalResolution() const { return 72; }
    int VerticalResolution() const { return 72; }

    bool Landscape() const { return landscape_; }
    void setLandscape(bool landscape) { landscape_ = landscape; }
    // Sets the paper by its name ("Letter", "A4", "Legal", ...); an unknown name changes nothing
    // and answers false.
    bool setPaper(const QString &name);
    void setCustomPaper(int widthPoints, int heightPoints);
    QString PaperName() const { return paper_; }

    // The name of what is printed: the title of a PDF file written, the job's name for a printer.
    // Not part of the set-up string.
    QString DocumentName() const { return documentName_; }
    void setDocumentName(const QString &name) { documentName_ = name; }

    // Platform-internal: the set-up as a Qt page layout (no margins) and back.
    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout &layout);

private:
    QString paper_ = QStringLiteral("Letter");
    int portraitWidth_ = 612;
    int portraitHeight_ = 792;
    bool landscape_ = false;
    QString documentName_;
};
