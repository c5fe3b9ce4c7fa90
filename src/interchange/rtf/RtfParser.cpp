#include "src/interchange/rtf/RtfParser.h"

#include "platform/core/TextEncoding.h"
#include "platform/ui/ProgressBar.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <unordered_set>

using namespace RtfModule;

namespace {

enum class Cmd {
    Plain, Bold, Italic, Underline, UnderlineOn, UnderlineOff, Outline, Shadow, Caps, SmallCaps,
    FontSize, Expand, Font, ForeColor, BackColor, DoubleByte, SingleByte, AssocBold, AssocItalic,
    AssocFontSize, AssocFont,
    ParagraphDefault, InTable, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    Rtf, DefaultFont, Charset, CodePage, UnicodeSkip, FontTable, ColorTable, Stylesheet, Info, Style,
    Skip, Paragraph, Tab, Cell, Row, Text, Hex, Unicode, NoBreakSpace, NoBreakHyphen,
    LongDate, ShortDate, ShortTime,
};

struct Entry {
    Cmd cmd;
    const char16_t *text = nullptr; // Cmd::Text
};

const QHash<QString, Entry> &commandTable()
{
    static const QHash<QString, Entry> table = [] {
        QHash<QString, Entry> t;
        auto add = [&t](std::initializer_list<const char *> words, Cmd cmd, const char16_t *text = nullptr) {
            for (const char *w : words)
                t.insert(QString::fromLatin1(w), Entry{cmd, text});
        };
        add({"plain"}, Cmd::Plain);
        add({"b"}, Cmd::Bold);
        add({"i"}, Cmd::Italic);
        add({"ul"}, Cmd::Underline);
        add({"uld", "uldb", "ulw"}, Cmd::UnderlineOn);
        add({"ulnone"}, Cmd::UnderlineOff);
        add({"outl"}, Cmd::Outline);
        add({"shad"}, Cmd::Shadow);
        add({"caps"}, Cmd::Caps);
        add({"smcaps", "scaps"}, Cmd::SmallCaps);
        add({"fs"}, Cmd::FontSize);
        add({"expnd"}, Cmd::Expand);
        add({"f"}, Cmd::Font);
        add({"dbch"}, Cmd::DoubleByte);
        add({"loch", "hich"}, Cmd::SingleByte);
        add({"ab"}, Cmd::AssocBold);
        add({"ai"}, Cmd::AssocItalic);
        add({"afs"}, Cmd::AssocFontSize);
        add({"af"}, Cmd::AssocFont);
        add({"cf"}, Cmd::ForeColor);
        add({"cb"}, Cmd::BackColor);
        add({"pard"}, Cmd::ParagraphDefault);
        add({"intbl"}, Cmd::InTable);
        add({"ql"}, Cmd::AlignLeft);
        add({"qc"}, Cmd::AlignCenter);
        add({"qr"}, Cmd::AlignRight);
        add({"qj"}, Cmd::AlignJustify);
        add({"rtf"}, Cmd::Rtf);
        add({"deff"}, Cmd::DefaultFont);
        add({"ansi", "mac", "pc", "pca", "deflang"}, Cmd::Charset);
        add({"ansicp", "ansicpg"}, Cmd::CodePage);
        add({"uc"}, Cmd::UnicodeSkip);
        add({"fonttbl"}, Cmd::FontTable);
        add({"colortbl"}, Cmd::ColorTable);
        add({"stylesheet"}, Cmd::Stylesheet);
        add({"info"}, Cmd::Info);
        add({"s"}, Cmd::Style);
        // Groups with nothing to show: pictures, headers and footers, notes, index and contents
        // entries, objects, a field's instruction (its result is kept), and every {\* ...}.
        add({"macpict", "pmmetafile", "wmetafile", "dibitmap", "wbitmap", "pict", "nonshppict",
             "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
             "footnote", "annotation", "xe", "tc", "object", "fldinst", "*"},
            Cmd::Skip);
        add({"par", "line", "\n", "\r", "\x03"}, Cmd::Paragraph);
        add({"tab"}, Cmd::Tab);
        add({"cell"}, Cmd::Cell);
        add({"row"}, Cmd::Row);
        add({"emdash"}, Cmd::Text, u"\u2014");
        add({"endash"}, Cmd::Text, u"\u2013");
        add({"bullet"}, Cmd::Text, u"\u2022");
        add({"lquote"}, Cmd::Text, u"\u2018");
        add({"rquote"}, Cmd::Text, u"\u2019");
        add({"ldblquote"}, Cmd::Text, u"\u201C");
        add({"rdblquote"}, Cmd::Text, u"\u201D");
        add({"{"}, Cmd::Text, u"{");
        add({"}"}, Cmd::Text, u"}");
        add({"\\"}, Cmd::Text, u"\\");
        add({"'"}, Cmd::Hex);
        add({"u"}, Cmd::Unicode);
        add({"~"}, Cmd::NoBreakSpace);
        add({"_"}, Cmd::NoBreakHyphen);
        add({"chdate", "chdpl"}, Cmd::LongDate);
        add({"chdpa"}, Cmd::ShortDate);
        add({"chtime"}, Cmd::ShortTime);
        return t;
    }();
    return table;
}

const Entry *lookup(const QString &word)
{
    const auto &table = commandTable();
    auto it = table.constFind(word);
    if (it == table.constEnd()) {
        bool hasUpper = false;
        for (QChar c : word)
            hasUpper = hasUpper || c.isUpper();
        if (!hasUpper)
            return nullptr;
        it = table.constFind(word.toLower());
        if (it == table.constEnd())
            return nullptr;
    }
    return &*it;
}

constexpr qint64 kCancelInterval = 64 * 1024;

} // namespace

RtfParser::RtfParser() : encoding(QStringLiteral("ansi"))
{
    state.emplace_back();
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
    if (progress) {
        progress->setMaximum(100);
        progress->setValue(0);
    }
    const char *data = stream.bytes().constData();
    QString word;
    int parameter = 0;
    while (!stream.atEnd()) {
        const int c = stream.read();
        const qint64 pos = stream.position();
        if (pos >= nextCancelCheck) {
            nextCancelCheck = pos + kCancelInterval;
            if (cancelCheck_ && cancelCheck_())
                break;
        }
        if (progress && pos >= nextProgress) {
            progress->setValue(static_cast<int>(std::min<qint64>(100, pos / step)));
            nextProgress = (pos / step + 1) * step;
        }
        switch (c) {
        case '{':
            push();
            break;
        case '}':
            if (overflowDepth_ > 0) {
                --overflowDepth_;
                break;
            }
            if (state.size() <= 1)
                goto done;
            pop();
            handOver();
            break;
        case '\\': {
            bool hasNumber = false;
            RtfParseCommand(stream, word, parameter, &hasNumber);
            if (word.compare(u"bin", Qt::CaseInsensitive) == 0)
                stream.skip(parameter);
            else if (word == u"u" && !hasNumber)
                break; // "\u" without its number (cut off by the end): no character
            else
                DoCommand(word, parameter);
            break;
        }
        case '\r':
        case '\n':
        case 3:
            break;
        default: {
            // A run of plain text bytes goes over at once.
            qint64 end = pos;
            const qint64 limit = std::min(size, std::min(nextProgress, nextCancelCheck));
            while (end < limit) {
                const char b = data[end];
                if (b == '{' || b == '}' || b == '\\' || b == '\r' || b == '\n' || b == 3)
                    break;
                ++end;
            }
            if (highSurrogate_) {
                highSurrogate_ = 0;
                Write(QString(QChar(0xFFFD)));
            }
            writeTableMarks();
            if (pendingBytes_.isEmpty())
                pendingEncoding_ = current().encoding;
            else if (pendingEncoding_ != current().encoding)
                flushBytes();
            pendingBytes_.append(data + pos - 1, end - pos + 1);
            stream.skip(end - pos);
            break;
        }
        }
    }
done:
    writeTableMarks();
    flushBytes();
    if (highSurrogate_) {
        highSurrogate_ = 0;
        target.Write(QString(QChar(0xFFFD)));
    }
    if (decoder_) {
        const QString rest = decoder_->finish();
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
    if (!current().sameFormat(state[state.size() - 2]))
        flushBytes();
    state.pop_back();
    return true;
}

void RtfParser::writeByte(char byte)
{
    writeTableMarks();
    if (highSurrogate_) {
        highSurrogate_ = 0;
        Write(QString(QChar(0xFFFD)));
    }
    if (pendingBytes_.isEmpty())
        pendingEncoding_ = current().encoding;
    else if (pendingEncoding_ != current().encoding)
        flushBytes();
    pendingBytes_ += byte;
}

void RtfParser::flushBytes()
{
    if (pendingBytes_.isEmpty())
        return;
    if (!decoder_ || decoderEncoding_ != pendingEncoding_) {
        if (decoder_) {
            const QString rest = decoder_->finish();
            if (!rest.isEmpty() && currenttarget)
                currenttarget->Write(rest);
        }
        decoder_.reset();
        if (const auto enc = RtfState::textEncodingFor(pendingEncoding_))
            decoder_ = std::make_unique<TextDecoder>(*enc);
        decoderEncoding_ = pendingEncoding_;
    }
    // An encoding this system cannot convert loses its characters.
    const QString text = decoder_ ? decoder_->decode(pendingBytes_) : QString();
    pendingBytes_.clear();
    if (!text.isEmpty() && currenttarget)
        currenttarget->Write(text);
}

void RtfParser::Write(const QString &text)
{
    writeTableMarks();
    flushBytes();
    if (highSurrogate_) {
        highSurrogate_ = 0;
        if (currenttarget)
            currenttarget->Write(QString(QChar(0xFFFD)));
    }
    if (currenttarget)
        currenttarget->Write(text);
}

void RtfParser::writeTableMarks()
{
    if (!pendingCell_ && !pendingTableParagraph_)
        return;
    QString marks;
    if (pendingCell_)
        marks += u'\t';
    if (pendingTableParagraph_)
        marks += u'\r';
    pendingCell_ = pendingTableParagraph_ = false;
    Write(marks);
}

void RtfParser::handOver()
{
    if (!currenttarget)
        return;
    flushBytes();
    currenttarget->SetState(current().shown());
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
    if (QChar::isHighSurrogate(unit))
        highSurrogate_ = unit;
    else if (QChar::isLowSurrogate(unit))
        currenttarget->Write(QString(QChar(0xFFFD)));
    else
        currenttarget->Write(RtfState::DecodeUnicode(unit));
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
            if (word.compare(u"bin", Qt::CaseInsensitive) == 0)
                input->skip(parameter);
        }
        --units;
    }
}

void RtfParser::DoCommand(const QString &word, int parameter)
{
    RtfState &st = current();
    const Entry *entry = lookup(word);
    if (entry) {
        switch (entry->cmd) {
        case Cmd::Plain:
            // As every RTF reader does: the document's default font, 12 pt, the automatic
            // colour, no character attributes.
            st.SetPlain();
            st.textsize = 12;
            st.foregroundcolor = Color(0, 0, 0);
            st.backgroundcolor = Color();
            st.font = QStringLiteral("System");
            if (fonttable) {
                st.font = fonttable->getfont(defaultfontid);
                st.SetEncoding(QStringLiteral("fcharset"), fonttable->getcharset(defaultfontid));
            }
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
            if (fonttable) {
                st.font = fonttable->getfont(parameter);
                st.SetEncoding(QStringLiteral("fcharset"), fonttable->getcharset(parameter));
            }
            break;
        case Cmd::DoubleByte: st.doublebyte = true; break;
        case Cmd::SingleByte: st.doublebyte = false; break;
        case Cmd::AssocBold: st.assocbold = parameter == 1; break;
        case Cmd::AssocItalic: st.associtalic = parameter == 1; break;
        case Cmd::AssocFontSize: st.assocsize = std::clamp(parameter / 2.0, kMinTextSize, kMaxTextSize); break;
        case Cmd::AssocFont:
            if (fonttable)
                st.assocfont = fonttable->getfont(parameter);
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
        case Cmd::ParagraphDefault:
            st.alignment = 1;
            st.intable = false;
            break;
        case Cmd::InTable: st.intable = true; break;
        case Cmd::AlignLeft: st.alignment = 1; break;
        case Cmd::AlignCenter: st.alignment = 2; break;
        case Cmd::AlignRight: st.alignment = 3; break;
        case Cmd::AlignJustify: st.alignment = 4; break;
        case Cmd::Rtf: rtfversion = parameter; break;
        case Cmd::DefaultFont: defaultfontid = parameter; break;
        case Cmd::Charset: st.SetEncoding(word, 0); break;
        case Cmd::CodePage: st.SetEncoding(word, parameter); break;
        case Cmd::UnicodeSkip: st.unicodeskip = std::max(0, parameter); break;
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
        case Cmd::Style: ApplyStyle(parameter); break;
        case Cmd::Skip: skipDestination(); break;
        case Cmd::Paragraph:
            // Inside a table the mark waits: a cell's last paragraph mark is part of its end.
            if (st.intable && word == u"par") {
                writeTableMarks();
                pendingTableParagraph_ = true;
            } else {
                Write(QStringLiteral("\r"));
            }
            break;
        case Cmd::Row:
            // A row is one line; its cells are joined by tabs, none after the last.
            pendingTableParagraph_ = false;
            pendingCell_ = false;
            Write(QStringLiteral("\r"));
            break;
        case Cmd::Cell:
            pendingTableParagraph_ = false;
            writeTableMarks();
            pendingCell_ = true;
            break;
        case Cmd::Tab: Write(QStringLiteral("\t")); break;
        case Cmd::Text: Write(QString::fromUtf16(entry->text)); break;
        case Cmd::Hex: writeByte(static_cast<char>(parameter & 0xFF)); break;
        case Cmd::Unicode:
            writeUnicode(parameter);
            skipFallback();
            break;
        case Cmd::NoBreakSpace: Write(QString(QChar(0x00A0))); break;
        case Cmd::NoBreakHyphen: Write(QStringLiteral("-")); break;
        case Cmd::LongDate: Write(QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat)); break;
        case Cmd::ShortDate: Write(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)); break;
        case Cmd::ShortTime: Write(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat)); break;
        }
    }
    handOver();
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
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Apply(*this);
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
