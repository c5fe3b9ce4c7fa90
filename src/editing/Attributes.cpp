// Copy Attributes and Paste Attributes: the selection's character attributes, kept per window.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace Editing {

void menuDoCopyAttributes(docWindow &doc)
{
    const EditField &text = *doc.wpText;
    AttributesClass &kept = doc.theAttributes;
    kept.textColor = text.SelTextColor();
    kept.textfont = text.SelTextFont(); // "" for several fonts: then nothing counts as copied
    kept.textsize = text.SelTextSize();
    kept.bold = text.SelBold();
    kept.italic = text.SelItalic();
    kept.underline = text.SelUnderline();
}

void menuDoPasteAttributes(docWindow &doc)
{
    const AttributesClass &kept = doc.theAttributes;
    if (kept.textfont.isEmpty())
        return;
    // Only attributes change, which the text area does not report: the document is marked here.
    doc.textHasChanged(true);
    EditField &text = *doc.wpText;
    text.setSelTextColor(kept.textColor);
    text.setSelTextFont(kept.textfont);
    if (kept.textsize > 0) // -1: the copied selection had several sizes
        text.setSelTextSize(kept.textsize);
    text.setSelBold(kept.bold);
    text.setSelItalic(kept.italic);
    text.setSelUnderline(kept.underline);
    doc.updateDisplay();
}

} // namespace Editing
