#include "src/interchange/rtf/RtfParser.h"

#include "platform/core/TextEncoding.h"

#include <QRegularExpression>

#include <array>
#include <unordered_set>

using namespace RtfModule;

namespace {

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
