#pragma once

// A document's print settings. A new record holds 0 in every number and false in every flag.
// Printing works from the application-wide copies (see PrintGlobals::docPrintToPrintSettings).
class docPrintingClass {
public:
    // Points added to every text size at print time (-2 prints 14-point text at 12 points);
    // headers and footers keep their sizes.
    int autoResize = 0;
    bool sectionsNewPage = false;
    double lineSpacing = 0; // factor: 2 is double spacing
    // Margins in whole points (72 to the inch).
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    bool useHeader = false;
    bool useFooter = false;

    friend bool operator==(const docPrintingClass &, const docPrintingClass &) = default;
};
