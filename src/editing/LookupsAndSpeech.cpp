// Online look-ups of a word and speech of the text.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/shared/prefsModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/system/Desktop.h"
#include "platform/system/Speech.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QUrl>

namespace {

// Turns the last word of a text into a dictionary or thesaurus address and opens it, and speaks
// the document's text. The address builders take the server from the preferences, or a built-in
// default when that is blank, then add the query path and the encoded word. Speech is separate: it
// uses the selection, or the whole text when nothing is selected.
QString server(const char *key, const char *fallback)
{
    QString value = prefsModule::pGetDirective(QString::fromLatin1(key)).trimmed();
    if (value.isEmpty())
        value = QString::fromLatin1(fallback);
    while (value.endsWith(u'/'))
        value.chop(1);
    return value;
}

} // namespace

namespace Editing {

QString lookupTerm(const QString &text)
{
    // Only a blank divides: "ice cream" gives "cream", and a text with no blank comes back whole.
    return text.section(u' ', -1);
}

QString definitionAddress(const QString &text)
{
    // Percent encoding leaves ASCII only, so fromLatin1 loses nothing: "é" becomes "%C3%A9".
    return server("dictionaryserver", kDefaultDictionaryServer) + QStringLiteral("/cgi-bin/dict.pl?term=")
        + QString::fromLatin1(QUrl::toPercentEncoding(lookupTerm(text)));
}

QString synonymAddress(const QString &text)
{
    return server("thesaurusserver", kDefaultThesaurusServer)
        + QStringLiteral("/cgi-bin/search?config=roget&words=")
        + QString::fromLatin1(QUrl::toPercentEncoding(lookupTerm(text)));
}

void lookupDef(const QString &text)
{
    ShowURL(definitionAddress(text));
}

void lookupSyn(const QString &text)
{
    ShowURL(synonymAddress(text));
}

void speakText(docWindow &doc)
{
    const QString selected = doc.wpText->SelText();
    if (!Speech::Speak(selected.isEmpty() ? doc.wpText->Text() : selected, true))
        MsgBox(QStringLiteral("The text cannot be spoken: no speech engine is installed.\n\n"
                              "Install one (for example the packages speech-dispatcher and espeak-ng) and "
                              "choose Speak Text again."));
}

} // namespace Editing
