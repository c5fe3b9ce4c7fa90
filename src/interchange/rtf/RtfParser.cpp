#include "src/interchange/rtf/RtfParser.h"

#include "platform/core/TextEncoding.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <array>
#include <unordered_set>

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

// The bytes that end a stretch of plain text.
constexpr std::array<bool, 256> kEndsText = [] {
    std::array<bool, 256> ends {};
    for (const unsigned char b : {'{', '}', '\\', '\r', '\n', '\x03'})
        ends[b] = true;
    return ends;
}();

// Encodings whose bytes below 0x80 are ASCII, one byte a character, with no state between bytes.
bool keepsAscii(int code)
{
    const std::optional<TextEncoding> encoding = RtfState::textEncodingFor(code);
    if (!encoding)
        return false;
    const TextEncoding::Kind kind = encoding->kind();
    return kind == TextEncoding::Windows1252 || kind == TextEncoding::MacRoman || kind == TextEncoding::Latin1;
}

// Every byte a printable ASCII character or a tab.
bool printableAscii(QByteArrayView bytes)
{
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x7F || (u < 0x20 && u != '\t'))
            return false;
    }
    return true;
}

constexpr qint64 kCancelInterval = 64 * 1024;

// The pending bytes' encodings for text in a symbol font.
constexpr int kSymbolBytes = -2;
constexpr int kWingdingsBytes = -3;

int symbolBytesFor(const RtfState &st)
{
    return st.symbolfont == RtfSymbols::Wingdings ? kWingdingsBytes : kSymbolBytes;
}

bool isSymbolBytes(int encoding) { return encoding == kSymbolBytes || encoding == kWingdingsBytes; }

// "{\* ...}" groups whose contents are read all the same: a nested table's row properties hold
// the row's end, and an old drawing object holds the text of its text box.
bool readsMarkedDestination(const QString &word)
{
    return word == u"nesttableprops" || word == u"do" || word == u"listtable" || word == u"listoverridetable"
        || word == u"pn" || word == u"fldinst";
}

// Drops the control characters that are no text: all of C0 but the tab.
void dropControlCharacters(QString &text)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 || c == u'\t')
            text[kept++] = text[i];
    }
    text.truncate(kept);
}

bool hasControlCharacter(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t')
            return true;
    return false;
}

} // namespace

RtfParser::RtfParser() : encoding(QStringLiteral("ansi"))
{
    // A file that names no character set is read as Windows-1252, as other readers read it.
    state.emplace_back();
    state.back().encoding = documentEncoding_;
}

RtfParser::~RtfParser() = default;

void RtfParser::Parse(RtfInput &stream, RtfTarget &target)
{
    input = &stream;
    currenttarget = &target;
    if (!target.Preprocess())
        return;
    const qint64 size = stream.size();
    const qint64 step = size / 100;
    qint64 nextProgress = step > 0 ? step : std::numeric_limits<qint64>::max();
    qint64 nextCancelCheck = kCancelInterval;
    if (progress_)
        progress_(0);
    const char *data = stream.bytes().constData();
    QString word;
    int parameter = 0;
    while (!stream.atEnd()) {
        // The document's own group has closed: what follows (a NUL, junk) is not part of it.
        if (opened_ && state.size() <= 1 && overflowDepth_ == 0)
            break;
        const int c = stream.read();
        const qint64 pos = stream.position();
        if (pos >= nextCancelCheck) {
            nextCancelCheck = pos + kCancelInterval;
            if (cancelCheck_ && cancelCheck_())
                break;
        }
        if (progress_ && pos >= nextProgress) {
            progress_(static_cast<int>(std::min<qint64>(100, pos / step)));
            nextProgress = (pos / step + 1) * step;
        }
        switch (c) {
        case '{':
            push();
            groupStart_ = true;
            break;
        case '}':
            groupStart_ = false;
            if (overflowDepth_ > 0) {
                --overflowDepth_;
                break;
            }
            if (state.size() <= 1)
                goto done;
            pop();
            stateChanged_ = true;
            if (!symbolField_.isEmpty() && state.size() < size_t(symbolFieldDepth_))
                endSymbolField();
            break;
        case '\\': {
            bool hasNumber = false;
            wordRead_ = true;
            RtfParseCommand(stream, word, parameter, &hasNumber);
            const QChar only = word.size() == 1 ? word[0] : QChar();
            if (isBinaryWord(word))
                stream.skip(parameter);
            else if (only == u'u' && !hasNumber)
                ; // "\u" without its number (cut off by the end): no character
            else
                DoCommand(word, parameter);
            if (only != u'*')
                groupStart_ = false;
            break;
        }
        case '\r':
        case '\n':
        case 3:
            break;
        default: {
            groupStart_ = false;
            // Outside every group, or the blanks between the first "{" and its first word (a
            // header broken over lines): not part of the document.
            if (state.size() <= 1 || !wordRead_)
                break;
            // A run of plain text bytes goes over at once; in a double-byte code page a trail
            // byte is taken whatever it is, a brace or a backslash too.
            const int code = current().encoding;
            const bool pairs = current().symbolfont == RtfSymbols::None && RtfState::isDoubleByte(code);
            bool trail = pairs && trailExpected_ && trailEncoding_ == code;
            qint64 end = pos - 1;
            // The run stops where the next progress report or cancel check is due (the first
            // byte is always part of it).
            const qint64 limit =
                std::max(pos, std::min(size, std::min(progress_ ? nextProgress : size, nextCancelCheck)));
            if (!trail && !pairs) {
                const auto *bytes = reinterpret_cast<const unsigned char *>(data);
                while (end < limit && !kEndsText[bytes[end]])
                    ++end;
            }
            while (end < size) {
                const char b = data[end];
                if (trail && !(b == '\\' && end + 1 < size && data[end + 1] == '\'')) {
                    trail = false;
                    ++end;
                    continue;
                }
                if (end >= limit || b == '{' || b == '}' || b == '\\' || b == '\r' || b == '\n' || b == 3)
                    break;
                trail = pairs && RtfState::isLeadByte(code, static_cast<unsigned char>(b));
                ++end;
            }
            if (highSurrogate_) {
                highSurrogate_ = 0;
                Write(QString(QChar(0xFFFD)));
            }
            writeTableMarks();
            deliverState();
            const int bytesEncoding = current().symbolfont != RtfSymbols::None ? symbolBytesFor(current()) : code;
            const QByteArrayView stretch(data + pos - 1, end - pos + 1);
            noteText();
            if (pendingBytes_.isEmpty() && decoder_ && decoderEncoding_ == bytesEncoding && asciiAsIs_
                && printableAscii(stretch)) {
                // Nothing waits to be decoded and the decoder keeps this text as it is.
                if (currenttarget)
                    currenttarget->WriteLatin1(QLatin1StringView(stretch.data(), stretch.size()));
            } else {
                if (pendingBytes_.isEmpty())
                    pendingEncoding_ = bytesEncoding;
                else if (pendingEncoding_ != bytesEncoding)
                    flushBytes();
                pendingBytes_.append(stretch);
            }
            trailExpected_ = trail;
            trailEncoding_ = code;
            stream.skip(end - pos);
            break;
        }
        }
    }
done:
    if (listTextDepth_ > 0) { // cut off inside a list text
        flushBytes();
        currenttarget = listTextOwner_;
        listTextDepth_ = 0;
        stateChanged_ = true;
    }
    // A number waiting for a paragraph that never came is not written.
    labelPending_ = false;
    writeTableMarks();
    flushBytes();
    if (highSurrogate_) {
        highSurrogate_ = 0;
        target.Write(QString(QChar(0xFFFD)));
    }
    if (decoder_) {
        QString rest = decoder_->finish();
        dropControlCharacters(rest);
        if (!rest.isEmpty())
            target.Write(rest);
    }
    target.Postprocess();
}

void RtfParser::push()
{
    if (state.size() >= static_cast<size_t>(kMaxDepth))
        ++overflowDepth_;
    else
        state.push_back(current().Clone());
}

bool RtfParser::pop()
{
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return true;
    }
    if (state.size() <= 1)
        return false;
    state.pop_back();
    if (listTextDepth_ > 0 && state.size() < size_t(listTextDepth_)) {
        // The end of the list text's group: the text waits for the paragraph's first text.
        flushBytes();
        currenttarget = listTextOwner_;
        listTextDepth_ = 0;
        labelPending_ = true;
        stateChanged_ = true;
    }
    return true;
}

void RtfParser::writeByte(char byte)
{
    writeTableMarks();
    if (highSurrogate_) {
        highSurrogate_ = 0;
        Write(QString(QChar(0xFFFD)));
    }
    deliverState();
    const int code = current().encoding;
    const int bytesEncoding = current().symbolfont != RtfSymbols::None ? symbolBytesFor(current()) : code;
    if (pendingBytes_.isEmpty())
        pendingEncoding_ = bytesEncoding;
    else if (pendingEncoding_ != bytesEncoding)
        flushBytes();
    pendingBytes_ += byte;
    noteText();
    const bool pairs = !isSymbolBytes(bytesEncoding) && RtfState::isDoubleByte(code);
    if (pairs && trailExpected_ && trailEncoding_ == code)
        trailExpected_ = false;
    else
        trailExpected_ = pairs && RtfState::isLeadByte(code, static_cast<unsigned char>(byte));
    trailEncoding_ = code;
}

void RtfParser::takeRawTrailByte()
{
    if (!trailExpected_ || input->atEnd())
        return;
    const int next = input->read();
    if (next == '{' || next == '}') {
        writeByte(char(next));
        return;
    }
    if (next == '\\') {
        const int after = input->read();
        if (after == '\\' || after == '{' || after == '}') {
            writeByte(char(after)); // an escaped trail byte
            return;
        }
        if (after >= 0)
            input->back();
        if (after == '\'') {
            input->back(); // the trail byte comes as an escape of its own
            return;
        }
        writeByte('\\'); // a backslash written raw as the trail byte
        return;
    }
    input->back(); // an ordinary byte: the text reader takes it as the trail
}

void RtfParser::flushBytes()
{
    if (pendingBytes_.isEmpty())
        return;
    if (!decoder_ || decoderEncoding_ != pendingEncoding_) {
        if (decoder_) {
            QString rest = decoder_->finish();
            dropControlCharacters(rest);
            if (!rest.isEmpty() && currenttarget)
                currenttarget->Write(rest);
        }
        decoder_.reset();
        if (isSymbolBytes(pendingEncoding_))
            decoder_ = std::make_unique<TextDecoder>(Encodings::WindowsLatin1);
        else if (const auto enc = RtfState::textEncodingFor(pendingEncoding_))
            decoder_ = std::make_unique<TextDecoder>(*enc);
        decoderEncoding_ = pendingEncoding_;
        asciiAsIs_ = !isSymbolBytes(pendingEncoding_) && decoder_ && keepsAscii(pendingEncoding_);
    }
    // Most text is printable ASCII in an encoding that keeps it: it goes over as it stands.
    if (asciiAsIs_ && printableAscii(pendingBytes_)) {
        if (currenttarget)
            currenttarget->WriteLatin1(QLatin1StringView(pendingBytes_));
        pendingBytes_.clear();
        return;
    }
    // An encoding this system cannot convert loses its characters. A symbol font's bullets and
    // marks are the characters they show.
    QString text;
    if (isSymbolBytes(decoderEncoding_))
        text = RtfFont::symbolText(decoderEncoding_ == kWingdingsBytes ? RtfSymbols::Wingdings
                                                                       : RtfSymbols::Symbol,
                                   pendingBytes_);
    else if (decoder_)
        text = decoder_->decode(pendingBytes_);
    pendingBytes_.clear();
    if (hasControlCharacter(text))
        dropControlCharacters(text);
    if (!text.isEmpty() && currenttarget)
        currenttarget->Write(text);
}

void RtfParser::Write(const QString &text)
{
    writeTableMarks();
    deliverState();
    flushBytes();
    if (highSurrogate_) {
        highSurrogate_ = 0;
        if (currenttarget)
            currenttarget->Write(QString(QChar(0xFFFD)));
    }
    noteText();
    if (currenttarget)
        currenttarget->Write(text);
}

void RtfParser::writeTableMarks()
{
    if (pendingCell_ || pendingTableParagraph_) {
        QString marks;
        if (pendingCell_)
            marks += u'\t';
        if (pendingTableParagraph_)
            marks += u'\r';
        pendingCell_ = pendingTableParagraph_ = false;
        deliverState();
        flushBytes();
        noteText();
        if (currenttarget)
            currenttarget->Write(marks);
    }
    // The number or bullet of a numbered paragraph, before its text: as its list counts it, else
    // as the writer's list text gives it.
    if (labelPending_ && listTextDepth_ == 0) {
        labelPending_ = false;
        QString label = current().list > 0 ? lists_.nextLabel(current().list, current().listlevel) : QString();
        if (label.isEmpty()) {
            label = listText_.text;
        } else {
            // The table's number or bullet, after the blanks the writer's own list text puts
            // before its label.
            qsizetype blanks = 0;
            while (blanks < listText_.text.size() && (listText_.text[blanks] == u' ' || listText_.text[blanks] == u'\t'))
                ++blanks;
            if (blanks < listText_.text.size())
                label.prepend(listText_.text.left(blanks));
        }
        if (label.isEmpty())
            label = oldNumberLabel();
        listText_.text.clear();
        if (!label.isEmpty()) {
            deliverState();
            flushBytes();
            noteText();
            if (currenttarget)
                currenttarget->Write(label);
        }
    }
}

void RtfParser::deliverState()
{
    if (!stateChanged_ || !currenttarget)
        return;
    stateChanged_ = false;
    // The bytes waiting were written in the state the target has.
    flushBytes();
    currenttarget->SetState(current());
}

void RtfParser::skipDestination()
{
    RtfIgnoreGroup(*input);
    pop();
}

void RtfParser::writeUnicode(int code)
{
    writeTableMarks();
    if (code < 0)
        code += 65536;
    const char16_t unit = static_cast<char16_t>(code & 0xFFFF);
    deliverState();
    flushBytes();
    if (highSurrogate_) {
        const char16_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (QChar::isLowSurrogate(unit)) {
            const QChar pair[2] = {QChar(high), QChar(unit)};
            currenttarget->Write(QString(pair, 2));
            return;
        }
        currenttarget->Write(QString(QChar(0xFFFD)));
    }
    noteText();
    if (QChar::isHighSurrogate(unit))
        highSurrogate_ = unit;
    else if (QChar::isLowSurrogate(unit))
        currenttarget->Write(QString(QChar(0xFFFD)));
    else if (unit >= 0xF000 && unit <= 0xF0FF && current().symbolfont != RtfSymbols::None)
        currenttarget->Write(RtfFont::symbolText(current().symbolfont, QByteArray(1, char(unit - 0xF000))));
    else if (unit >= 0x20 || unit == u'\t')
        currenttarget->Write(QChar(unit));
}

void RtfParser::skipNextControlWord()
{
    const int next = input->read();
    if (next != '\\') {
        if (next >= 0)
            input->back();
        return;
    }
    QString word;
    int parameter = 0;
    RtfParseCommand(*input, word, parameter);
    if (isBinaryWord(word))
        input->skip(parameter);
}

void RtfParser::selectFont(RtfState &st, int number)
{
    st.font = fonttable->getfont(number);
    const int code = fonttable->encodingFor(number, documentEncoding_);
    if (code >= 0)
        st.encoding = code;
    st.symbolfont = fonttable->symbolsOf(number);
    // \f under \hich or \dbch is also the font of that kind of text.
    if (st.highbyte)
        st.hichfont = st.font;
    else if (st.doublebyte)
        st.dbchfont = st.font;
}

void RtfParser::skipFallback()
{
    // Exactly unicodeskip units: a byte, or a whole control word or symbol; line breaks do not
    // count and a brace ends the fallback early.
    int units = current().unicodeskip;
    QString word;
    int parameter = 0;
    while (units > 0 && !input->atEnd()) {
        const int c = input->read();
        if (c == '{' || c == '}') {
            input->back();
            return;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            RtfParseCommand(*input, word, parameter);
            if (isBinaryWord(word))
                input->skip(parameter);
        }
        --units;
    }
}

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

void RtfParser::readOldNumbering()
{
    OldNumbering pn;
    QString word;
    int parameter = 0;
    while (!input->atEnd()) {
        const int c = input->read();
        if (c == '}')
            break;
        if (c == '{') {
            if (input->read() == '\\') {
                RtfParseCommand(*input, word, parameter);
                if (word == u"pntxtb") {
                    pn.before = RtfGroupText(*input);
                    continue;
                }
                if (word == u"pntxta") {
                    pn.after = RtfGroupText(*input);
                    continue;
                }
            }
            RtfIgnoreGroup(*input);
            continue;
        }
        if (c != '\\')
            continue;
        RtfParseCommand(*input, word, parameter);
        if (isBinaryWord(word))
            input->skip(parameter);
        else if (word == u"pnlvlblt")
            pn.bullet = true;
        else if (word == u"pnlvlbody")
            pn.level = 10;
        else if (word == u"pnlvlcont")
            return; // a paragraph that goes on from a numbered one shows no label
        else if (word == u"pnlvl")
            pn.level = std::clamp(parameter, 1, 9);
        else if (word == u"pnucrm")
            pn.format = 1;
        else if (word == u"pnlcrm")
            pn.format = 2;
        else if (word == u"pnucltr")
            pn.format = 3;
        else if (word == u"pnlcltr")
            pn.format = 4;
        else if (word == u"pndec" || word == u"pnord" || word == u"pncard")
            pn.format = 0;
        else if (word == u"pnstart")
            pn.start = std::max(parameter, 0);
        else if (word == u"pnf")
            pn.font = parameter;
    }
    oldNumbering_ = std::move(pn);
}

QString RtfParser::oldNumberLabel()
{
    if (!oldNumbering_)
        return QString();
    const OldNumbering &pn = *oldNumbering_;
    QString label = decodedInFont(pn.before, fonttable.get(), pn.font, documentEncoding_);
    if (!pn.bullet) {
        oldCount_ = previousNumbered_ && oldLevel_ == pn.level ? oldCount_ + 1 : pn.start;
        oldLevel_ = pn.level;
        label += numberText(pn.format, oldCount_);
    } else if (label.isEmpty() && pn.after.isEmpty()) {
        label = QString(QChar(0x2022));
    }
    label += decodedInFont(pn.after, fonttable.get(), pn.font, documentEncoding_);
    return label + u'\t';
}

void RtfParser::readFieldInstruction()
{
    const QString text = decodedInFont(RtfGroupText(*input), nullptr, -1, documentEncoding_);
    // SYMBOL code [\f "font"] [\u] [\a] [\j] [\s size] [\h]: the code decimal or 0x hexadecimal.
    static const QRegularExpression symbol(QStringLiteral("^\\s*SYMBOL\\s+(0[xX][0-9A-Fa-f]+|\\d+)(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = symbol.match(text);
    if (!match.hasMatch())
        return;
    bool ok = false;
    const QString number = match.captured(1);
    const uint code = number.startsWith(u"0x", Qt::CaseInsensitive) ? number.mid(2).toUInt(&ok, 16) : number.toUInt(&ok);
    if (!ok || code == 0 || code > 0xFFFF)
        return;
    const QString switches = match.captured(2);
    static const QRegularExpression fontSwitch(QStringLiteral("\\\\f\\s*(?:\"([^\"]*)\"|(\\S+))"));
    const QRegularExpressionMatch font = fontSwitch.match(switches);
    const RtfSymbols symbols = RtfFont::symbolsNamed(font.hasMatch() ? font.captured(1) + font.captured(2) : QString());
    static const QRegularExpression unicodeSwitch(QStringLiteral("\\\\u(?![A-Za-z])"));
    QString shown;
    if (code >= 0xF000 && code <= 0xF0FF && symbols != RtfSymbols::None)
        shown = RtfFont::symbolText(symbols, QByteArray(1, char(code - 0xF000)));
    else if (code > 0xFF || switches.contains(unicodeSwitch))
        shown = QString(QChar(char16_t(code)));
    else
        shown = RtfFont::symbolText(symbols, QByteArray(1, char(code)));
    if (shown.isEmpty() || hasControlCharacter(shown))
        return;
    // The field's own group holds the instruction's.
    symbolField_ = shown;
    symbolFieldDepth_ = int(state.size()) - 1;
    symbolFieldWrittenAt_ = written_;
}

void RtfParser::endSymbolField()
{
    const QString shown = std::exchange(symbolField_, QString());
    if (written_ == symbolFieldWrittenAt_)
        Write(shown);
}

bool RtfParser::endnoteFollows() const
{
    // The note's group comes right after its reference, with the closing braces of the
    // reference's groups between: "{\super\chftn}{\footnote\ftnalt ...}".
    const QByteArray &bytes = input->bytes();
    qsizetype i = input->position();
    const qsizetype end = std::min<qsizetype>(bytes.size(), i + 512);
    auto blank = [&](qsizetype at) { return bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n' || bytes[at] == '\t'; };
    while (i < end && (blank(i) || bytes[i] == '}'))
        ++i;
    if (i >= end || bytes[i] != '{')
        return false;
    ++i;
    // The words at the start of the group: \footnote, then \ftnalt for an endnote.
    bool note = false;
    while (i < end) {
        while (i < end && blank(i))
            ++i;
        if (i + 1 >= end || bytes[i] != '\\')
            return false;
        ++i;
        if (bytes[i] == '*') {
            ++i;
            continue;
        }
        const qsizetype from = i;
        while (i < end && RtfIsAlpha(static_cast<unsigned char>(bytes[i])))
            ++i;
        const QByteArrayView name(bytes.constData() + from, i - from);
        while (i < end && (RtfIsNumeric(static_cast<unsigned char>(bytes[i]))))
            ++i;
        if (!note) {
            if (name != "footnote")
                return false;
            note = true;
        } else if (name == "ftnalt") {
            return true;
        } else if (name.isEmpty()) {
            return false;
        }
    }
    return false;
}

QString RtfParser::noteNumberText(int format, int n)
{
    if (format != kChicago)
        return numberText(format, n);
    static const char16_t marks[] = {u'*', 0x2020, 0x2021, 0x00A7};
    return QString(std::max(1, (n - 1) / 4 + 1), QChar(marks[std::max(0, n - 1) % 4]));
}

void RtfParser::ParseStylesheet()
{
    int depth = 1;
    while (!input->atEnd()) {
        const int c = input->read();
        if (c == '{') {
            RtfStylesheet entry;
            entry.Parse(*input);
            stylesheets.push_back(std::move(entry));
        } else if (c == '}') {
            if (--depth == 0)
                return;
        }
    }
}

void RtfParser::ParseInfo()
{
    RtfIgnoreGroup(*input);
}

void RtfParser::ApplyStyle(int id)
{
    auto find = [this](int wanted) -> const RtfStylesheet * {
        for (const auto &entry : stylesheets)
            if (entry.id == wanted)
                return &entry;
        return nullptr;
    };
    // The chain from the style to its root, each entry once (a cycle ends at the first repeat).
    std::vector<const RtfStylesheet *> chain;
    std::unordered_set<const RtfStylesheet *> seen;
    for (const RtfStylesheet *entry = find(id); entry && seen.insert(entry).second;) {
        chain.push_back(entry);
        if (entry->sbasedon == 222 || entry->sbasedon == entry->id)
            break;
        entry = find(entry->sbasedon);
    }
    // Root first, each entry's formatting words in the order written.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const int i : (*it)->formatting)
            DoCommand((*it)->commands[i], (*it)->parameters[i]);
}

void RtfParser::Test()
{
    const QString cr = QStringLiteral("\r");
    if (fonttable) {
        Write(cr), Write(cr), Write(QStringLiteral("Fonttable")), Write(cr);
        for (int i = 1; i <= fonttable->count(); ++i)
            Write(QString::number(fonttable->id[i]) + u' ' + fonttable->family[i] + u' '
                  + fonttable->name[i] + cr);
    }
    if (colortable) {
        Write(cr), Write(cr), Write(QStringLiteral("Colortable")), Write(cr);
        for (int i = 1; i <= colortable->count(); ++i) {
            const Color c = colortable->getcolor(i);
            Write(Hex2(c.Red) + Hex2(c.Green) + Hex2(c.Blue) + cr);
        }
    }
    Write(cr), Write(cr), Write(QStringLiteral("Stylesheets")), Write(cr);
    for (const auto &entry : stylesheets) {
        Write(QString::number(entry.id) + u' ' + entry.label
              + QString::number(entry.commands.size() - 1) + cr);
        for (const auto &command : entry.commands)
            Write(command + cr);
    }
    Write(cr), Write(cr), Write(QStringLiteral("Encoding ") + encoding);
}
