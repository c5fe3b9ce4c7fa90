#pragma once

#include "src/shared/HTMLSpecialCharClass.h"

#include "platform/text/StyledText.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The text side of the HTML export: character entities, automatic links, the markup-code passes,
// styled text to an HTML fragment, file names and the options string. Everything here works on
// values and touches no window, so the export, the tests and the benchmark share it.
//
// Lower-case flag: every tag and attribute name the export writes itself is lower case when the
// document's lcase option is on and upper case when it is off.
namespace HtmlExport {

// ---------------------------------------------------------------------------------------------
// Character entities

// The HTML character table as a lookup: the first row of a character wins. Rows whose character
// is longer than one character are matched only by entityOf on the whole string.
class EntityTable {
public:
    EntityTable() = default;
    // rows is 1-based like gHTMLSpecialCharTable: element 0 is not read.
    explicit EntityTable(const QList<HTMLSpecialCharClass> &rows);
    // The table loaded at launch.
    static EntityTable current();

    // The entity of the first row whose character equals s exactly; s itself when none.
    QString entityOf(const QString &s) const;
    // Each character replaced by its entity.
    QString encode(const QString &text) const;
    // The entities this table writes turned back into their characters, in one pass from the
    // left ("&amp;lt;" gives "&lt;").
    QString decode(const QString &text) const;
    bool isEmpty() const { return byString_.isEmpty(); }

private:
    const QString *lookup(QChar c) const;

    std::array<QString, 128> ascii_;
    std::array<bool, 128> hasAscii_{};
    QHash<QChar, QString> other_;
    QHash<QString, QString> byString_;
    QHash<QString, QString> reverse_;
    int longestEntity_ = 0;
};

// The styled text with every character that has a row replaced by its entity; runs kept.
StyledText replaceSpecialChars(const StyledText &text, const EntityTable &table);

// ---------------------------------------------------------------------------------------------
// Markup passes on HTML text (the document's own angle brackets stand as "&lt;" and "&gt;")

// Mail, web and file-transfer addresses typed in the text become anchors. Text inside tags and
// inside anchors is left alone; a word holding "://" is never a mail address; a web or
// file-transfer word that holds a ":" before its scheme is not linked, and no raw double quote
// reaches an href.
QString HTMLMakeLinksHot(const QString &html, bool lcase);
// HTMLMakeLinksHot on every stretch outside the raw-HTML blocks ("&lt;h&gt;" .. "&lt;/h&gt;").
QString HTMLMakeMarkedLinksHot(const QString &html, bool lcase);
// "&lt;CENTER&gt;" (any case) becomes a centre tag closed at the end of its paragraph (before the
// next "<p>" or "<br>", else at the end of the text); "&lt;HR&gt;" becomes a rule.
QString HTMLConvertCentertags(const QString &html, bool lcase);
// Closes the open inline tags (font, b, i, u, a) before each block tag (p, center, hr, headings,
// lists, tables...) and opens them again where text follows, so no inline element holds a block.
// Elements left empty by that are not written.
QString HTMLNestInlineTags(const QString &html);
// Raw-HTML blocks unescaped: their codes removed and every entity the table wrote undone.
QString HTMLUnconvertMarkedHTML(const QString &html, const EntityTable &table);
// Anchors with an empty address removed; what they enclosed stays.
QString HTMLstripBlankHREF(const QString &html);

// Link tokens: where the one-file-per-section export turns a link code into a link to another
// page, it puts a token (two private-use marks around the link's index) into the section text.
// Encoding leaves tokens alone; the encoder then puts in the anchor of that index.
inline constexpr QChar kLinkOpen = QChar(0xE000);
inline constexpr QChar kLinkClose = QChar(0xE001);
QString linkToken(int index);
// The text without the link marks, so a document cannot forge a link token.
QString withoutLinkMarks(const QString &text);
StyledText withoutLinkMarks(const StyledText &text);

// ---------------------------------------------------------------------------------------------
// Styled text to HTML

struct EncodeOptions {
    bool keepFonts = false;
    bool lcase = true;
    int autoReduce = 0;   // points added to every run's size
};

// The HTML fragment of a section's styled text (insert codes already expanded): codes HTML cannot
// carry removed, entities in, one set of tags per style run, "<p>" before each carriage return,
// then the markup passes; ends with a carriage return. anchors holds the anchors of the link
// tokens in the text, by index. step, when given, is called once per further 500 characters of
// output. Throws nothing: a failure gives the error text and the entity-encoded plain text, and
// adds a line to failures.
QString exportHTMLnew(const StyledText &text, const EncodeOptions &options, const EntityTable &table,
                      const QStringList &anchors = {}, const std::function<void()> &step = {},
                      QStringList *failures = nullptr, const QString &what = {});

// The older whole-document encoder, kept for scripts and tools that want a bare page: every run
// under its own upper-case font and style tags (" COLOR = #", " SIZE = " with the run's own size),
// carriage returns as "<BR>", no codes removed, no entities.
QString encodeAsHTML(const StyledText &text);

// ---------------------------------------------------------------------------------------------
// File names, options, templates

// The HTML file name of a section's name or a window's title: at most 26 characters of it,
// ".html", blanks and characters outside printable ASCII as "_", lower case (unless keepCase, as
// the save dialog proposes it); "/", "\", ":" and NUL as "_" and a leading "." as "_", so the name
// always stays inside its folder.
QString htmlFileName(const QString &name, bool keepCase = false);
// Every character outside printable ASCII (codes 32..126) as "_".
QString HTMLokayFilename(const QString &name);
// names made unique, letter case ignored, by "-2", "-3" ... before ".html"; none equals reserved.
QStringList uniqueFileNames(const QStringList &names, const QString &reserved);
// A file name for use in an href or a placeholder: URL specials percent-encoded, so the name
// cannot end the attribute or become a query or fragment.
QString hrefOf(const QString &fileName);

// The five options of the options string "oneFile,generateTOC,keepFonts,lcase,templateName".
struct HtmlOptions {
    bool oneFile = false;
    bool generateTOC = false;
    bool keepFonts = false;
    bool lcase = false;
    QString templateName;

    friend bool operator==(const HtmlOptions &, const HtmlOptions &) = default;
};
// Field n is the text between the (n-1)-th and n-th comma; a flag is true only for "T" (any case).
HtmlOptions parseOptions(const QString &options);
QString optionsString(const HtmlOptions &options);

// The template name stored in a document, used only when it is a plain file name: not empty, no
// "/", "\", ":" or NUL, not starting with ".". Empty otherwise.
QString safeTemplateName(const QString &name);

// The document template and the table-of-contents template for a name, from the folder's
// name + "-doc.html" and name + "-toc.html", each falling back to "default-doc.html" /
// "default-toc.html" and then to the built-in text. An empty or unsafe name gives the built-in
// pair. folderPath empty: the support folder's "HTML Templates".
struct TemplatePair {
    QString document;
    QString toc;
    QStringList unreadable; // the template files that are there but could not be read
};
TemplatePair HTMLreturnTemplates(const QString &templateName, const QString &folderPath = {});
// The template names the folder offers: each visible ".html" file's name without ".html", "-toc"
// and "-doc", letter case ignored, each name once.
QStringList templateNames(const QString &folderPath = {});

// Fills a template: every placeholder of values ("{title}" -> text, any case) is replaced in one
// pass over the template, so text put in is never read again. Placeholders not in values stay.
QString fillPlaceholders(const QString &templ, const QHash<QString, QString> &values);

} // namespace HtmlExport
