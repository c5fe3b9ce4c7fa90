#include "src/interchange/rtf/RtfParser.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>

// The control words the RTF reader knows, and what each group of them does to the reader's state
// and to the text it writes.

using namespace RtfModule;

// The control words this reader knows, in the groups RtfParser::DoCommand hands them to.
enum class RtfParser::Cmd {
    // Character formatting
    Plain, Bold, Italic, Underline, UnderlineOn, UnderlineOff, Outline, Shadow, Caps, SmallCaps,
    FontSize, Expand, Font, ForeColor, BackColor, DoubleByte, LowByte, HighByte, AssocBold, AssocItalic,
    AssocFontSize, AssocFont, CharStyle,
    // Paragraph formatting
    ParagraphDefault, InTable, AlignLeft, AlignCenter, AlignRight, AlignJustify, Style,
    // Lists
    ListTable, ListOverrides, ListOverride, ListLevel, ListText, OldNumbering,
    // The document's header
    Rtf, DefaultFont, Charset, CodePage, UnicodeSkip,
    // Destinations: the tables, the groups read apart or skipped, fields
    FontTable, ColorTable, Stylesheet, Info, Skip, Destination, FieldInstruction,
    // Text, breaks and table marks
    Paragraph, SectionBreak, Tab, Cell, Row, Text, Hex, Unicode, NoBreakSpace, NoBreakHyphen,
    LongDate, ShortDate, ShortTime,
    // Notes
    FootnoteMark, NoteNumbering, NoteStart,
};

enum class RtfParser::Group { Character, Paragraph, Lists, Header, Destination, Text, Notes };

namespace {

using Cmd = RtfParser::Cmd;
using Group = RtfParser::Group;

struct Entry {
    Group group;
    Cmd cmd;
    const char16_t *text = nullptr; // Cmd::Text
};

const QHash<QString, Entry> &commandTable()
{
    static const QHash<QString, Entry> table = [] {
        QHash<QString, Entry> t;
        // The words of one group: in(Group::Character)({"b"}, Cmd::Bold).
        auto in = [&t](Group group) {
            return [&t, group](std::initializer_list<const char *> words, Cmd cmd, const char16_t *text = nullptr) {
                for (const char *w : words)
                    t.insert(QString::fromLatin1(w), Entry{group, cmd, text});
            };
        };
        const auto character = in(Group::Character);
        character({"plain"}, Cmd::Plain);
        character({"b"}, Cmd::Bold);
        character({"i"}, Cmd::Italic);
        character({"ul"}, Cmd::Underline);
        character({"uld", "uldb", "ulw"}, Cmd::UnderlineOn);
        character({"ulnone"}, Cmd::UnderlineOff);
        character({"outl"}, Cmd::Outline);
        character({"shad"}, Cmd::Shadow);
        character({"caps"}, Cmd::Caps);
        character({"smcaps", "scaps"}, Cmd::SmallCaps);
        character({"fs"}, Cmd::FontSize);
        character({"expnd"}, Cmd::Expand);
        character({"f"}, Cmd::Font);
        character({"dbch"}, Cmd::DoubleByte);
        character({"loch"}, Cmd::LowByte);
        character({"hich"}, Cmd::HighByte);
        character({"ab"}, Cmd::AssocBold);
        character({"ai"}, Cmd::AssocItalic);
        character({"afs"}, Cmd::AssocFontSize);
        character({"af"}, Cmd::AssocFont);
        character({"cf"}, Cmd::ForeColor);
        character({"cb"}, Cmd::BackColor);
        character({"cs"}, Cmd::CharStyle);
        const auto paragraph = in(Group::Paragraph);
        paragraph({"pard"}, Cmd::ParagraphDefault);
        paragraph({"intbl"}, Cmd::InTable);
        paragraph({"ql"}, Cmd::AlignLeft);
        paragraph({"qc"}, Cmd::AlignCenter);
        paragraph({"qr"}, Cmd::AlignRight);
        paragraph({"qj"}, Cmd::AlignJustify);
        paragraph({"s"}, Cmd::Style);
        const auto lists = in(Group::Lists);
        lists({"listtable"}, Cmd::ListTable);
        lists({"listoverridetable"}, Cmd::ListOverrides);
        lists({"ls"}, Cmd::ListOverride);
        lists({"ilvl"}, Cmd::ListLevel);
        lists({"listtext", "pntext"}, Cmd::ListText);
        lists({"pn"}, Cmd::OldNumbering);
        const auto header = in(Group::Header);
        header({"rtf"}, Cmd::Rtf);
        header({"deff"}, Cmd::DefaultFont);
        header({"ansi", "mac", "pc", "pca", "deflang"}, Cmd::Charset);
        header({"ansicp", "ansicpg"}, Cmd::CodePage);
        header({"uc"}, Cmd::UnicodeSkip);
        const auto destination = in(Group::Destination);
        destination({"fonttbl"}, Cmd::FontTable);
        destination({"colortbl"}, Cmd::ColorTable);
        destination({"stylesheet"}, Cmd::Stylesheet);
        destination({"info"}, Cmd::Info);
        // Groups with nothing to show: pictures, headers and footers, notes, index and contents
        // entries, objects, a field's instruction (its result is kept), the fallback of nested
        // tables for readers without them, and the tables and data of later writers that a
        // damaged file may hold without the "\*" that marks them.
        destination({"macpict", "pmmetafile", "wmetafile", "dibitmap", "wbitmap", "pict", "nonshppict",
                     "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
                     "footnote", "annotation", "xe", "tc", "object", "nonesttables",
                     "themedata", "xmlnstbl", "generator", "datastore", "colorschememapping", "latentstyles",
                     "list", "listlevel", "leveltext", "levelnumbers", "listname", "listoverride", "rsidtbl",
                     "revtbl", "pgdsctbl", "filetbl",
                     "pnseclvl", "bkmkstart", "bkmkend", "userprops", "docvar", "mmathPr", "objdata",
                     "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "wgrffmtfilter", "xmlopen"},
                    Cmd::Skip);
        destination({"*"}, Cmd::Destination);
        destination({"fldinst"}, Cmd::FieldInstruction);
        const auto text = in(Group::Text);
        text({"par", "line", "\n", "\r", "\x03"}, Cmd::Paragraph);
        text({"sect"}, Cmd::SectionBreak);
        text({"tab"}, Cmd::Tab);
        text({"cell", "nestcell"}, Cmd::Cell);
        text({"row", "nestrow"}, Cmd::Row);
        text({"emdash"}, Cmd::Text, u"\u2014");
        text({"endash"}, Cmd::Text, u"\u2013");
        text({"bullet"}, Cmd::Text, u"\u2022");
        text({"lquote"}, Cmd::Text, u"\u2018");
        text({"rquote"}, Cmd::Text, u"\u2019");
        text({"ldblquote"}, Cmd::Text, u"\u201C");
        text({"rdblquote"}, Cmd::Text, u"\u201D");
        text({"{"}, Cmd::Text, u"{");
        text({"}"}, Cmd::Text, u"}");
        text({"\\"}, Cmd::Text, u"\\");
        text({"'"}, Cmd::Hex);
        text({"u"}, Cmd::Unicode);
        text({"~"}, Cmd::NoBreakSpace);
        text({"_"}, Cmd::NoBreakHyphen);
        text({"chdate", "chdpl"}, Cmd::LongDate);
        text({"chdpa"}, Cmd::ShortDate);
        text({"chtime"}, Cmd::ShortTime);
        const auto notes = in(Group::Notes);
        notes({"chftn"}, Cmd::FootnoteMark);
        notes({"ftnnar", "ftnnalc", "ftnnauc", "ftnnrlc", "ftnnruc", "ftnnchi", "sftnnar", "sftnnalc", "sftnnauc",
               "sftnnrlc", "sftnnruc", "sftnnchi", "aftnnar", "aftnnalc", "aftnnauc", "aftnnrlc", "aftnnruc",
               "aftnnchi", "saftnnar", "saftnnalc", "saftnnauc", "saftnnrlc", "saftnnruc", "saftnnchi"},
              Cmd::NoteNumbering);
        notes({"ftnstart", "aftnstart", "sftnstart", "saftnstart"}, Cmd::NoteStart);
        return t;
    }();
    return table;
}

const Entry *lookup(const QString &word)
{
    const auto &table = commandTable();
    auto it = table.constFind(word);
    if (it == table.constEnd()) {
        // Control words are ASCII letters.
        bool hasUpper = false;
        for (const QChar c : word)
            hasUpper = hasUpper || (c >= u'A' && c <= u'Z');
        if (!hasUpper)
            return nullptr;
        it = table.constFind(word.toLower());
        if (it == table.constEnd())
            return nullptr;
    }
    return &*it;
}

// The words that only write text: they leave the state as it was.
bool writesText(Cmd cmd)
{
    switch (cmd) {
    case Cmd::Paragraph: case Cmd::SectionBreak: case Cmd::Tab: case Cmd::Cell: case Cmd::Row: case Cmd::Text: case Cmd::Hex:
    case Cmd::Unicode: case Cmd::NoBreakSpace: case Cmd::NoBreakHyphen: case Cmd::LongDate:
    case Cmd::ShortDate: case Cmd::ShortTime: case Cmd::FootnoteMark:
        return true;
    default:
        return false;
    }
}

// "{\* ...}" groups whose contents are read all the same: a nested table's row properties hold
// the row's end, and an old drawing object holds the text of its text box.
bool readsMarkedDestination(const QString &word)
{
    return word == u"nesttableprops" || word == u"do" || word == u"listtable" || word == u"listoverridetable"
        || word == u"pn" || word == u"fldinst";
}

} // namespace

void RtfParser::DoCommand(const QString &word, int parameter)
{
    const Entry *entry = lookup(word);
    // A word this reader does not know changes nothing: no state to hand over.
    if (!entry)
        return;
    switch (entry->group) {
    case Group::Character: characterWord(entry->cmd, parameter); break;
    case Group::Paragraph: paragraphWord(entry->cmd, parameter); break;
    case Group::Lists: listWord(entry->cmd, parameter); break;
    case Group::Header: headerWord(entry->cmd, word, parameter); break;
    case Group::Destination:
        // The word after a "\*" read in its place has handed its state over itself.
        if (!destinationWord(entry->cmd, parameter))
            return;
        break;
    case Group::Text: textWord(entry->cmd, entry->text, word, parameter); break;
    case Group::Notes: noteWord(entry->cmd, word, parameter); break;
    }
    if (!writesText(entry->cmd))
        stateChanged_ = true;
}

void RtfParser::characterWord(Cmd cmd, int parameter)
{
    RtfState &st = current();
    switch (cmd) {
    case Cmd::Plain:
        // As every RTF reader does: the document's default font, 12 pt, the automatic
        // colour, no character attributes.
        st.SetPlain();
        st.textsize = 12;
        st.foregroundcolor = Color(0, 0, 0);
        st.backgroundcolor = Color();
        st.font = QStringLiteral("System");
        // The document's encoding, then the default font's where it has one of its own.
        st.encoding = documentEncoding_;
        st.symbolfont = RtfSymbols::None;
        if (fonttable)
            selectFont(st, defaultfontid);
        break;
    case Cmd::Bold: st.bold = parameter == 1; break;
    case Cmd::Italic: st.italic = parameter == 1; break;
    case Cmd::Underline: st.underline = parameter == 1; break;
    case Cmd::UnderlineOn: st.underline = true; break;
    case Cmd::UnderlineOff: st.underline = false; break;
    case Cmd::Outline: st.outline = parameter == 1; break;
    case Cmd::Shadow: st.shadow = parameter == 1; break;
    case Cmd::Caps: st.capitals = parameter == 1; break;
    case Cmd::SmallCaps: st.smallcapitals = parameter == 1; break;
    case Cmd::FontSize: st.textsize = std::clamp(parameter / 2.0, kMinTextSize, kMaxTextSize); break;
    case Cmd::Expand: st.expanded = parameter / 4.0; break;
    case Cmd::Font:
        if (fonttable)
            selectFont(st, parameter);
        break;
    case Cmd::DoubleByte: st.doublebyte = true, st.highbyte = false; break;
    case Cmd::LowByte: st.doublebyte = st.highbyte = false; break;
    case Cmd::HighByte: st.highbyte = true, st.doublebyte = false; break;
    case Cmd::AssocBold: st.assocbold = parameter == 1; break;
    case Cmd::AssocItalic: st.associtalic = parameter == 1; break;
    case Cmd::AssocFontSize: st.assocsize = std::clamp(parameter / 2.0, kMinTextSize, kMaxTextSize); break;
    case Cmd::AssocFont:
        // The font of the kind of text the \hich or \dbch before it names; elsewhere (after
        // \rtlch, \ltrch, \loch) the font of right-to-left text, which is not shown apart.
        if (fonttable && st.highbyte)
            st.hichfont = fonttable->getfont(parameter);
        else if (fonttable && st.doublebyte)
            st.dbchfont = fonttable->getfont(parameter);
        break;
    // Without a colour table the colour stays as it was.
    case Cmd::ForeColor:
        if (colortable)
            st.foregroundcolor = colortable->getcolor(parameter);
        break;
    case Cmd::BackColor:
        if (colortable)
            st.backgroundcolor = colortable->getcolor(parameter);
        break;
    case Cmd::CharStyle:
        // Only the style's name: the runs of a file in a character style carry its look as well.
        st.charstyle.clear();
        for (const RtfStylesheet &entry : stylesheets)
            if (entry.cs == parameter) {
                st.charstyle = entry.label.trimmed();
                break;
            }
        break;
    default: break;
    }
}

void RtfParser::paragraphWord(Cmd cmd, int parameter)
{
    RtfState &st = current();
    switch (cmd) {
    case Cmd::ParagraphDefault:
        st.alignment = 1;
        st.intable = false;
        st.list = st.listlevel = 0;
        oldNumbering_.reset();
        labelPending_ = !listText_.text.isEmpty();
        break;
    case Cmd::InTable: st.intable = true; break;
    case Cmd::AlignLeft: st.alignment = 1; break;
    case Cmd::AlignCenter: st.alignment = 2; break;
    case Cmd::AlignRight: st.alignment = 3; break;
    case Cmd::AlignJustify: st.alignment = 4; break;
    case Cmd::Style: ApplyStyle(parameter); break;
    default: break;
    }
}

void RtfParser::listWord(Cmd cmd, int parameter)
{
    RtfState &st = current();
    switch (cmd) {
    case Cmd::ListTable:
        lists_.parseTable(*input, fonttable.get(), documentEncoding_);
        pop();
        break;
    case Cmd::ListOverrides:
        lists_.parseOverrides(*input);
        pop();
        break;
    case Cmd::ListOverride:
        st.list = parameter;
        labelPending_ = labelPending_ || parameter > 0;
        break;
    case Cmd::ListLevel: st.listlevel = std::clamp(parameter, 0, 8); break;
    case Cmd::ListText:
        // The writer's own text of the paragraph's number: kept aside for a list the tables
        // do not describe.
        if (listTextDepth_ == 0 && currenttarget) {
            labelPending_ = false;
            writeTableMarks();
            flushBytes();
            listText_.text.clear();
            listTextOwner_ = currenttarget;
            currenttarget = &listText_;
            listTextDepth_ = int(state.size());
            stateChanged_ = true;
        }
        break;
    case Cmd::OldNumbering:
        readOldNumbering();
        pop();
        // Its label stands before the paragraph's text unless the writer's own \pntext does.
        labelPending_ = labelPending_ || oldNumbering_.has_value();
        break;
    default: break;
    }
}

void RtfParser::headerWord(Cmd cmd, const QString &word, int parameter)
{
    RtfState &st = current();
    switch (cmd) {
    case Cmd::Rtf:
        rtfversion = parameter;
        // The document's own group; a fragment without one is read group after group.
        if (state.size() == 2)
            opened_ = true;
        break;
    case Cmd::DefaultFont: defaultfontid = parameter; break;
    case Cmd::Charset:
    case Cmd::CodePage:
        // The words of the document's header: its encoding, also for \plain later on.
        st.SetEncoding(word, cmd == Cmd::Charset ? 0 : parameter);
        if (word.compare(u"deflang", Qt::CaseInsensitive) != 0)
            documentEncoding_ = st.encoding;
        break;
    case Cmd::UnicodeSkip: st.unicodeskip = std::max(0, parameter); break;
    default: break;
    }
}

bool RtfParser::destinationWord(Cmd cmd, int parameter)
{
    switch (cmd) {
    case Cmd::FontTable: {
        fonttable = std::make_unique<RtfFont>();
        const bool complete = fonttable->parse(*input, current().encoding);
        pop();
        if (!complete) {
            fonttable.reset();
        } else {
            // The default font belongs to the group that holds the table, the document's.
            const QString name = fonttable->getfont(defaultfontid);
            if (!name.isEmpty())
                current().font = name;
        }
        break;
    }
    case Cmd::ColorTable:
        colortable = std::make_unique<RtfColor>();
        if (!colortable->parse(*input))
            colortable.reset();
        pop();
        break;
    case Cmd::Stylesheet:
        ParseStylesheet();
        pop();
        break;
    case Cmd::Info:
        ParseInfo();
        pop();
        break;
    case Cmd::Skip: skipDestination(); break;
    case Cmd::Destination:
        // Only right after "{" does "\*" mark the group as one to skip when the word after it
        // is not known; elsewhere it drops just the word after it.
        if (groupStart_) {
            groupStart_ = false;
            const int next = input->read();
            if (next == '\\') {
                QString marked;
                RtfParseCommand(*input, marked, parameter);
                if (readsMarkedDestination(marked)) {
                    DoCommand(marked, parameter);
                    return false;
                }
            } else if (next >= 0) {
                input->back();
            }
            skipDestination();
        } else {
            skipNextControlWord();
        }
        break;
    case Cmd::FieldInstruction:
        readFieldInstruction();
        pop();
        break;
    default: break;
    }
    return true;
}

void RtfParser::textWord(Cmd cmd, const char16_t *text, const QString &word, int parameter)
{
    switch (cmd) {
    case Cmd::SectionBreak:
        // A section's end ends its paragraph; right after a paragraph mark it adds none.
        if (written_ == paragraphEndAt_)
            break;
        [[fallthrough]];
    case Cmd::Paragraph:
        // Inside a table the mark waits: a cell's last paragraph mark is part of its end.
        if (current().intable && word == u"par") {
            writeTableMarks();
            pendingTableParagraph_ = true;
        } else {
            Write(QStringLiteral("\r"));
            paragraphEndAt_ = written_;
        }
        // The paragraph's list goes on into the next one until a \pard.
        previousNumbered_ = oldNumbering_.has_value();
        listText_.text.clear();
        labelPending_ = current().list > 0 || oldNumbering_.has_value();
        break;
    case Cmd::Row:
        // A row is one line; its cells are joined by tabs, none after the last.
        pendingTableParagraph_ = false;
        pendingCell_ = false;
        Write(QStringLiteral("\r"));
        paragraphEndAt_ = written_;
        break;
    case Cmd::Cell:
        pendingTableParagraph_ = false;
        writeTableMarks();
        pendingCell_ = true;
        break;
    case Cmd::Tab: Write(QStringLiteral("\t")); break;
    case Cmd::Text: Write(QString::fromUtf16(text)); break;
    case Cmd::Hex:
        writeByte(static_cast<char>(parameter & 0xFF));
        takeRawTrailByte();
        break;
    case Cmd::Unicode:
        writeUnicode(parameter);
        skipFallback();
        break;
    case Cmd::NoBreakSpace: Write(QString(QChar(0x00A0))); break;
    case Cmd::NoBreakHyphen: Write(QStringLiteral("-")); break;
    case Cmd::LongDate: Write(QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat)); break;
    case Cmd::ShortDate: Write(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)); break;
    case Cmd::ShortTime: Write(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat)); break;
    default: break;
    }
}

void RtfParser::noteWord(Cmd cmd, const QString &word, int parameter)
{
    // The words of endnotes start "a" or "sa" (\aftnnar, \saftnstart); the others are footnotes'.
    const bool endnote = word.startsWith(u"a", Qt::CaseInsensitive) || word.startsWith(u"sa", Qt::CaseInsensitive);
    switch (cmd) {
    // The number of a note where its reference stands (the note itself is not read), counted and
    // written as the file numbers footnotes or endnotes.
    case Cmd::FootnoteMark: {
        NoteNumbers &notes = endnoteFollows() ? endnotes_ : footnotes_;
        Write(noteNumberText(notes.format, notes.start + notes.count++));
        break;
    }
    case Cmd::NoteNumbering: {
        const QString style = word.right(3).toLower();
        const int format = style == u"nar" ? 0 : style == u"ruc" ? 1 : style == u"rlc" ? 2 : style == u"auc" ? 3
                         : style == u"alc" ? 4 : kChicago;
        (endnote ? endnotes_ : footnotes_).format = format;
        break;
    }
    case Cmd::NoteStart: (endnote ? endnotes_ : footnotes_).start = std::max(parameter, 0); break;
    default: break;
    }
}
