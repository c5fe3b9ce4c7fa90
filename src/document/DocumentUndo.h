#pragma once

#include "src/document/records/TextClass.h"
#include "src/document/records/styleClass.h"

#include "platform/text/SameStyledText.h"

#include <QList>
#include <QString>

// The sections and stylesheet of a document, as an undo step over every section keeps them.
struct DocumentState {
    QList<TextClass> theText;        // 1-based, as the document's
    QList<styleClass> theStylesheet; // 1-based, as the document's
    QString defaultStyle;

    // The same sections (names, texts and runs, however the runs are cut), styles and default
    // style; selections, scroll positions and counts aside.
    bool sameContent(const DocumentState &other) const
    {
        if (theText.size() != other.theText.size() || theStylesheet != other.theStylesheet
            || defaultStyle != other.defaultStyle)
            return false;
        for (qsizetype i = 0; i < theText.size(); ++i) {
            const TextClass &a = theText[i];
            const TextClass &b = other.theText[i];
            if (a.name != b.name || a.text != b.text || a.sText.has_value() != b.sText.has_value()
                || (a.sText && !sameStyledText(*a.sText, *b.sText)))
                return false;
        }
        return true;
    }
};

// The undo step of a command that changed every section at once (a style edit that restyled its
// text): the document on either side of it. Undo puts `before` back when the document still
// stands as `after` left it, and swaps the two, so a second Undo does the step again, as the
// one-level snapshot of the shown section does. Any later snapshot of the shown section ends it.
struct DocumentUndo {
    DocumentState before;
    DocumentState after;
};
