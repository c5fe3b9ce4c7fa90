#include "platform/ui/EditField.h"

#include "platform/graphics/FontTable.h"
#include "platform/text/StyleScrap.h"
#include "platform/ui/EditFieldLayout.h"
#include "platform/ui/EditFieldWidget.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextformat_p.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Attributes Qt's character format has no place for, kept so that what was set reads back.
enum : int {
    kFontName = QTextFormat::UserProperty + 1, // the font name as the application gave it
    kFontSize,                                 // the size in points as given
    kOutline,
    kShadow,
    kCondense,
    kExtend,
    kStyleName, // the stylesheet style the run is in (StyleRun::Style)
};

// What every attribute set by hand carries besides: the end of the range's style.
QTextCharFormat outOfStyle()
{
    QTextCharFormat format;
    format.setProperty(kStyleName, QString());
    return format;
}

QString toDocument(QString text)
{
    text.replace(QChar(13), QChar::ParagraphSeparator);
    text.replace(QChar(10), QChar::LineSeparator);
    return text;
}

QString fromDocument(QString text)
{
    text.replace(QChar::ParagraphSeparator, QChar(13));
    text.replace(QChar::LineSeparator, QChar(10));
    return text;
}

QColor toQColor(Color c)
{
    return QColor(c.Red, c.Green, c.Blue);
}

// Condensed and extended text: one pixel less or more between characters.
void setSpacingOf(QTextCharFormat &format, int pixels)
{
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(pixels);
}

// A piece of text with the format it is inserted in.
struct Piece {
    QString text;
    int style; // its format's place in the formats the pieces are put in with
    // Holds no paragraph end nor frame mark: it goes into the document as it is.
    bool plain;
};

// How far from its start text holds, eight characters at a time, no CR, no LF when lf is set,
// and no character from `from` on: a character-by-character check need only go on from there.
qsizetype ordinaryBlocks(const char16_t *p, qsizetype n, bool lf, char16_t from)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(13);
    const __m128i lineEnd = _mm_set1_epi16(lf ? 10 : 13);
    const __m128i below = _mm_set1_epi16(short(from - 1));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(chars, below), zero); // each below `from`
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(chars, cr), _mm_cmpeq_epi16(chars, lineEnd));
        if (_mm_movemask_epi8(_mm_andnot_si128(ends, low)) != 0xFFFF)
            break;
    }
#else
    Q_UNUSED(p);
    Q_UNUSED(n);
    Q_UNUSED(lf);
    Q_UNUSED(from);
#endif
    return i;
}

// True when text holds no CR, LF nor any character from U+2028 on: the document takes it as it
// is, with no paragraph end in it (most text).
bool plainText(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = ordinaryBlocks(p, n, true, 0x2028); i < n; ++i) {
        if (p[i] == 13 || p[i] == 10 || p[i] >= 0x2028)
            return false;
    }
    return true;
}

// True when text holds no character that the document makes a paragraph end of (CR, taken to
// the paragraph separator, the separator itself and the frame marks).
bool holdsNoParagraphEnd(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = ordinaryBlocks(p, n, false, 0x2029); i < n; ++i) {
        const char16_t u = p[i];
        if (u == 13 || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1)
            return false;
    }
    return true;
}

// Puts pieces in at the cursor, each in its format of formats. A plain piece goes straight into
// the document's text in its format, looked up once per format: the cursor would read it again
// character by character for paragraph ends and look its format up again for every piece.
void insertPieces(QTextCursor &c, const QList<Piece> &pieces, const std::vector<QTextCharFormat> &formats)
{
    QTextDocumentPrivate *doc = QTextDocumentPrivate::get(c.document());
    std::vector<int> indexes(formats.size(), -1);
    for (const Piece &piece : pieces) {
        const QTextCharFormat &format = formats[size_t(piece.style)];
        if (!piece.plain || c.hasSelection()) {
            c.insertText(piece.text, format);
            continue;
        }
        if (piece.text.isEmpty())
            continue;
        int &index = indexes[size_t(piece.style)];
        if (index < 0)
            index = doc->formatCollection()->indexForFormat(format);
        doc->insert(c.position(), piece.text, index);
    }
}

// Calls f(format, start, end) for every stretch of the document between start and end that shares
// one character format, paragraph separators included (a separator's format is the format of the
// block it begins).
template <class F> void forEachFormat(const QTextDocument *doc, int start, int end, F f)
{
    // A paragraph laid out in slices can have a hundred thousand fragments: its layout knows the
    // formats of a range without a pass over them.
    const auto *layout = dynamic_cast<const EditFieldLayout *>(doc->documentLayout());
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        if (!layout || !layout->formatsInSlices(block, start, end, f)) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int at = fragment.position();
                if (at >= end)
                    break;
                const int from = std::max(start, at);
                const int to = std::min(end, at + fragment.length());
                if (from < to)
                    f(fragment.charFormat(), from, to);
            }
        }
        const int separator = block.position() + block.length() - 1;
        if (block.next().isValid() && separator >= start && separator < end)
            f(block.next().charFormat(), separator, separator + 1);
    }
}

} // namespace

EditField::EditField()
    : Control(new EditFieldWidget(*this))
    , edit_(static_cast<EditFieldWidget *>(qtWidget()))
{
    QTextDocument *doc = edit_->document();
    // Installed before the connections below, so that it has taken each change when TextChange runs.
    layout_ = new EditFieldLayout(doc);
    doc->setDocumentLayout(layout_);
    doc->setUndoRedoEnabled(true);
    edit_->setTabChangesFocus(true);
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollbarVertical(scrollbarVertical_);
    applyDefaultFont();
    setBackColor(backColor_);
    QObject::connect(doc, &QTextDocument::contentsChange, edit_,
                     [this](int position, int removed, int added) { documentChanged(position, removed, added); });
    QObject::connect(edit_, &QTextEdit::cursorPositionChanged, edit_, [this] { selectionMoved(); });
    QObject::connect(edit_, &QTextEdit::selectionChanged, edit_, [this] { selectionMoved(); });
    watchWidget(edit_->viewport());
}

EditField::~EditField()
{
    // The widget outlives this object while the base tears down; it must not call back.
    if (qtWidget()) {
        edit_->ownerGoing();
        QObject::disconnect(edit_->document(), nullptr, edit_, nullptr);
        QObject::disconnect(edit_, nullptr, edit_, nullptr);
    }
}

// --- Keeping text_ in step

void EditField::resyncText()
{
    text_.assign(fromDocument(edit_->document()->toRawText()));
    runs_.invalidate();
}

void EditField::changeRuns(int position, int removed, int added)
{
    if (filling_) {
        // The runs just put in the document are those read back; still, a text that Qt took
        // otherwise than it was given (a change reported in parts) must not leave them wrong.
        const ::StyledText &fill = *filling_;
        filling_ = nullptr;
        runs_.assign(fill);
        if (runs_.size() != text_.size() || !runs_.matches(text_))
            runs_.invalidate();
        return;
    }
    if (runs_.valid())
        runs_.replace(position, removed, runsBetween(position, position + added));
}

const EditFieldRuns &EditField::keptRuns() const
{
    if (!runs_.valid())
        runs_.assign(runsBetween(0, text_.size()));
    return runs_;
}

void EditField::documentChanged(int position, int removed, int)
{
    const QTextDocument *doc = edit_->document();
    const int oldLength = text_.size();
    const int newLength = doc->characterCount() - 1;
    // Qt counts the document's final separator in some changes (a whole-text replacement); clip
    // the removed part to the text and derive the added part from the new length.
    const int cut = position >= 0 && position <= oldLength ? std::min(removed, oldLength - position) : -1;
    const int put = cut >= 0 ? newLength - (oldLength - cut) : -1;
    bool changed;
    if (fillingText_ && fillingText_->size == newLength) {
        const Filling &fill = *fillingText_;
        fillingText_ = nullptr;
        changed = oldLength != newLength;
        qsizetype at = 0;
        for (const QStringView part : fill.parts) {
            if (changed)
                break;
            changed = !text_.matches(int(at), part);
            at += part.size();
        }
        if (fill.whole)
            text_.assign(*fill.whole);
        else
            text_.assign(fill.parts);
        if (filling_) {
            const ::StyledText &runs = *filling_;
            filling_ = nullptr;
            runs_.assign(runs);
            if (runs_.size() != text_.size())
                runs_.invalidate();
        } else {
            changeRuns(0, oldLength, newLength);
        }
    } else if (cut < 0 || put < 0 || position + put > newLength) {
        const QString before = text_.String();
        resyncText();
        if (filling_)
            changeRuns(0, 0, 0);
        changed = before != text_.String();
    } else {
        QTextCursor range(edit_->document());
        range.setPosition(position);
        range.setPosition(position + put, QTextCursor::KeepAnchor);
        const QString fresh = fromDocument(range.selectedText());
        changed = cut != put || !text_.matches(position, fresh);
        if (changed)
            text_.replace(position, cut, fresh);
        // Also for a change of attributes only, which Qt reports as characters replaced by
        // themselves.
        changeRuns(position, cut, put);
    }
    if (!changed)
        return;
    // Qt reports no change made while it is reporting one, so text a TextChange handler puts in
    // the field would go unseen: pick it up from the document and raise TextChange for it.
    const int revision = doc->revision();
    runGuarded([this] { Event_TextChange(); });
    while (qtWidget() && edit_->document()->revision() != revision) {
        const QString before = text_.String();
        resyncText();
        if (before == text_.String())
            break;
        const int again = edit_->document()->revision();
        runGuarded([this] { Event_TextChange(); });
        if (edit_->document()->revision() == again)
            break;
    }
}

void EditField::selectionMoved()
{
    const int start = SelStart();
    const int length = SelLength();
    if (start == lastSelStart_ && length == lastSelLength_)
        return;
    lastSelStart_ = start;
    lastSelLength_ = length;
    runGuarded([this] { Event_SelChange(); });
}

void EditField::Event_TextChange()
{
    if (onTextChange)
        onTextChange();
}

void EditField::Event_SelChange()
{
    if (onSelChange)
        onSelChange();
}

void EditField::Event_TextDrop()
{
    if (onTextDrop)
        onTextDrop();
}

// --- Text and selection

namespace {

// A run's attributes, as a key: a text of 17,000 runs has a few hundred styles, each converted to
// a format once.
struct StyleKey {
    QString font;
    QString style;
    quint64 rest;
    explicit StyleKey(const StyleRun &run)
        : font(run.Font)
        , style(run.Style)
        , rest(quint64(quint32(run.Size)) << 32 | quint64(run.Bold) | quint64(run.Italic) << 1
               | quint64(run.Underline) << 2 | quint64(run.Outline) << 3 | quint64(run.Shadow) << 4
               | quint64(run.Condense) << 5 | quint64(run.Extend) << 6 | quint64(run.TextColor.Red) << 8
               | quint64(run.TextColor.Green) << 16 | quint64(run.TextColor.Blue) << 24)
    {
    }
    bool operator==(const StyleKey &) const = default;
};

size_t qHash(const StyleKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.style, key.rest);
}

// True when the document reads text back as it was given once CR and LF are mapped: Qt makes
// paragraph ends of its own separators and of the frame marks.
bool takenAsGiven(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Most text lies below U+2028 throughout: eight characters at a time are passed over while
    // none of them is at or above it.
    const __m128i below = _mm_set1_epi16(short(0x2027));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i above = _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), below);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, zero)) != 0xFFFF)
            break;
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = p[i];
        if (u >= 0x2028 && (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xFDD0 || u == 0xFDD1))
            return false;
    }
    return true;
}

} // namespace

void EditField::replaceRange(int start, int end, const ::StyledText &styled, bool wholeText)
{
    QList<Piece> pieces;
    pieces.reserve(styled.StyleRunCount());
    // A whole text replaced takes its runs as they read back (attributes as shown) instead of
    // reading them out of the document again.
    std::vector<::StyleRun> shownRuns;
    if (wholeText)
        shownRuns.reserve(size_t(styled.StyleRunCount()));
    // Each style converted once: its format and its attributes as they read back.
    QHash<StyleKey, int> known;
    std::vector<QTextCharFormat> formats;
    std::vector<::StyleRun> shownStyles;
    bool allPlain = true;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const ::StyleRun &run = styled.StyleRun(i);
        if (run.Text.isEmpty())
            continue;
        const StyleKey key(run);
        auto found = known.constFind(key);
        if (found == known.constEnd()) {
            formats.push_back(formatForRun(run));
            shownStyles.push_back(runForFormat(formats.back()));
            found = known.insert(key, int(formats.size()) - 1);
        }
        if (plainText(run.Text)) {
            pieces.append({run.Text, *found, true});
        } else {
            allPlain = false;
            pieces.append({toDocument(run.Text), *found, holdsNoParagraphEnd(run.Text)});
        }
        if (wholeText) {
            shownRuns.push_back(shownStyles[size_t(*found)]);
            shownRuns.back().Text = run.Text;
        }
    }
    if (wholeText) {
        const ::StyledText shown(std::move(shownRuns));
        // The runs' texts are handed over as they are: the whole text is never joined here.
        QList<QString> parts;
        parts.reserve(styled.StyleRunCount());
        for (int i = 0; i < styled.StyleRunCount(); ++i)
            parts.append(styled.StyleRun(i).Text);
        fill({nullptr, parts, styled.Length(), allPlain}, &shown, [&](QTextCursor &c) { insertPieces(c, pieces, formats); });
        return;
    }
    QTextCursor c(edit_->document());
    c.beginEditBlock();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    insertPieces(c, pieces, formats);
    c.endEditBlock();
    setCaret(c);
}

void EditField::fill(const Filling &text, const ::StyledText *runs, const std::function<void(QTextCursor &)> &insert)
{
    const ::StyledText *wasFilling = filling_;
    const Filling *wasFillingText = fillingText_;
    filling_ = runs;
    // Taken as text_ as it is given (shared with the caller), not read back out of the document.
    if (text.plain || std::all_of(text.parts.begin(), text.parts.end(), [](QStringView part) { return takenAsGiven(part); }))
        fillingText_ = &text;
    // The text's last paragraph, as far as the question whether it is laid out in slices reads.
    QString joinedTail;
    QStringView tail = text.parts.size() == 1 ? text.parts.front() : QStringView();
    for (qsizetype i = text.parts.size() - 1, wanted = EditFieldWidget::kTailRead; text.parts.size() > 1 && i >= 0 && wanted > 0; --i) {
        const QStringView part = QStringView(text.parts[i]).right(wanted);
        joinedTail.prepend(part);
        wanted -= part.size();
        tail = joinedTail;
    }
    QTextDocument *doc = edit_->document();
    doc->setUndoRedoEnabled(false); // also drops the undo history of the old text
    edit_->aboutToFill(tail);
    const bool hold = edit_->mayHoldCaretAtStart(tail);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    if (hold) {
        // In the emptied document: QTextEdit's caret goes back before a character put in for it,
        // and stays there while the text goes in after that character, which is then taken out
        // (in the fill's edit block, with no look at the layout).
        c.insertText(QStringLiteral(" "), QTextCharFormat());
        edit_->holdCaretAtStart();
    }
    insert(c);
    if (hold) {
        QTextCursor holder(doc);
        holder.setPosition(1, QTextCursor::KeepAnchor);
        holder.removeSelectedText();
    }
    c.endEditBlock();
    filling_ = wasFilling;
    fillingText_ = wasFillingText;
    doc->setUndoRedoEnabled(true);
    edit_->filled();
    // The field's caret has moved on with the text put in before it (or is held at the end).
    // Set again, it would scroll the view to the end, which takes the height of every paragraph: a
    // long text is measured only as far as it is shown.
    if (hold) {
        selectionMoved();
        return;
    }
    const QTextCursor caret = edit_->textCursor();
    if (caret.hasSelection() || caret.position() != c.position())
        setCaret(c);
}

void EditField::setCaret(const QTextCursor &c)
{
    layout_->measureThrough(c.position());
    setCaret(c.anchor(), c.position());
}

void EditField::setCaret(int anchor, int position)
{
    layout_->measureThrough(position);
    edit_->placeCaret(anchor, position);
}

void EditField::setText(const QString &text)
{
    fill({&text, {text}, text.size()}, nullptr, [&](QTextCursor &c) { c.insertText(toDocument(text), QTextCharFormat()); });
}

void EditField::AppendText(const QString &text)
{
    QTextCursor c(edit_->document());
    c.movePosition(QTextCursor::End);
    c.insertText(toDocument(text));
}

int EditField::SelStart() const
{
    return std::min(edit_->caretPosition(), edit_->caretAnchor());
}

int EditField::SelLength() const
{
    return std::abs(edit_->caretPosition() - edit_->caretAnchor());
}

void EditField::setSelStart(int start)
{
    start = std::clamp(start, 0, text_.size());
    setCaret(start, start);
}

void EditField::setSelLength(int length)
{
    const int start = SelStart();
    setCaret(start, start + std::clamp(length, 0, text_.size() - start));
}

QString EditField::SelText() const
{
    return text_.mid(SelStart(), SelLength());
}

void EditField::setSelText(const QString &text)
{
    replaceSelection(text, true);
}

void EditField::replaceSelection(const QString &text, bool inStyle)
{
    QTextCursor c = edit_->caret();
    QTextCharFormat format = c.charFormat();
    if (c.hasSelection()) {
        // The first character's own format. A cursor after it would report the next character's
        // when the first one is a paragraph separator.
        forEachFormat(edit_->document(), c.selectionStart(), c.selectionStart() + 1,
                      [&](const QTextCharFormat &first, int, int) { format = first; });
    }
    if (!inStyle)
        format.merge(outOfStyle());
    c.insertText(toDocument(text), format);
    setCaret(c);
}

void EditField::SelectAll()
{
    edit_->forgetHeldCaret();
    edit_->selectAll();
}

// --- Styled text

::StyleRun EditField::runForFormat(const QTextCharFormat &format) const
{
    ::StyleRun run;
    if (format.hasProperty(kFontName))
        run.Font = format.stringProperty(kFontName);
    else if (format.hasProperty(QTextFormat::FontFamilies) && !format.fontFamilies().toStringList().isEmpty())
        run.Font = format.fontFamilies().toStringList().constFirst();
    else
        run.Font = textFont_;
    if (format.hasProperty(kFontSize))
        run.Size = format.intProperty(kFontSize);
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        run.Size = format.intProperty(QTextFormat::FontPixelSize);
    else if (format.hasProperty(QTextFormat::FontPointSize))
        run.Size = qRound(format.fontPointSize());
    else
        run.Size = textSize_;
    run.Bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() > QFont::Medium : bold_;
    run.Italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : italic_;
    run.Underline = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
                        ? format.fontUnderline()
                        : underline_;
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = format.foreground().color();
        run.TextColor = Color(c.red(), c.green(), c.blue());
    } else {
        run.TextColor = textColor_;
    }
    run.Outline = format.boolProperty(kOutline);
    run.Shadow = format.boolProperty(kShadow);
    run.Condense = format.boolProperty(kCondense);
    run.Extend = format.boolProperty(kExtend);
    run.Style = format.stringProperty(kStyleName);
    return run;
}

QTextCharFormat EditField::formatForRun(const ::StyleRun &run) const
{
    QTextCharFormat format;
    if (!run.Font.isEmpty()) {
        format.setFontFamilies(QStringList{FontTable::family(run.Font)});
        format.setProperty(kFontName, run.Font);
    }
    if (run.Size > 0) {
        format.setProperty(QTextFormat::FontPixelSize,
                           FontTable::pixelSize(run.Font.isEmpty() ? textFont_ : run.Font, run.Size));
        format.setProperty(kFontSize, run.Size);
    }
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setFontUnderline(run.Underline);
    format.setForeground(toQColor(run.TextColor));
    if (run.Outline)
        format.setProperty(kOutline, true);
    if (run.Shadow)
        format.setProperty(kShadow, true);
    if (run.Condense)
        format.setProperty(kCondense, true);
    if (run.Extend)
        format.setProperty(kExtend, true);
    if (run.Condense != run.Extend)
        setSpacingOf(format, run.Condense ? -1 : 1);
    if (!run.Style.isEmpty())
        format.setProperty(kStyleName, run.Style);
    return format;
}

::StyledText EditField::runsBetween(int start, int end) const
{
    ::StyledText styled;
    ::StyleRun pending;
    bool havePending = false;
    // Paragraphs mostly repeat a few formats: reading a format's attributes once per format, not
    // once per stretch, makes a long text's runs several times quicker.
    std::vector<std::pair<QTextCharFormat, ::StyleRun>> recent;
    auto attributes = [&](const QTextCharFormat &format) {
        for (const auto &[known, run] : recent) {
            if (known == format)
                return run;
        }
        if (recent.size() == 8)
            recent.erase(recent.begin());
        recent.emplace_back(format, runForFormat(format));
        return recent.back().second;
    };
    forEachFormat(edit_->document(), start, end, [&](const QTextCharFormat &format, int from, int to) {
        ::StyleRun run = attributes(format);
        if (havePending && pending.sameStyle(run)) {
            text_.appendTo(pending.Text, from, to - from);
            return;
        }
        if (havePending)
            styled.AppendStyleRun(pending);
        run.Text = text_.mid(from, to - from);
        pending = std::move(run);
        havePending = true;
    });
    if (havePending)
        styled.AppendStyleRun(pending);
    return styled;
}

::StyledText EditField::StyledText() const
{
    return keptRuns().between(0, text_.size());
}

::StyledText EditField::StyledText(int start, int length) const
{
    if (!clip(start, length))
        return {};
    return keptRuns().between(start, start + length);
}

void EditField::setStyledText(const ::StyledText &styled)
{
    replaceRange(0, text_.size(), styled, true);
}

::StyledText EditField::SelStyledText() const
{
    return keptRuns().between(SelStart(), SelStart() + SelLength());
}

void EditField::InsertStyledText(const ::StyledText &styled)
{
    const QTextCursor c = edit_->caret();
    replaceRange(c.selectionStart(), c.selectionEnd(), styled, false);
}

QByteArray EditField::TextStyleData() const
{
    return StyleScrap::write(StyledText());
}

void EditField::SetTextAndStyle(const QString &text, const QByteArray &styleData)
{
    setStyledText(StyleScrap::read(text, styleData));
}

// --- Attributes of the selection

namespace {

// The runs' attributes over the selection, or at the caret for an empty one.
template <class F> void forSelection(const EditFieldWidget *edit, F f)
{
    if (edit->holdsCaretAtEnd()) {
        f(edit->formatAtEnd());
        return;
    }
    const QTextCursor c = edit->textCursor();
    if (!c.hasSelection()) {
        f(c.charFormat());
        return;
    }
    forEachFormat(edit->document(), c.selectionStart(), c.selectionEnd(),
                  [&](const QTextCharFormat &format, int, int) { f(format); });
}

} // namespace

QString EditField::SelTextFont() const
{
    QString font;
    bool first = true;
    bool mixed = false;
    forSelection(edit_, [&](const QTextCharFormat &format) {
        const QString name = runForFormat(format).Font;
        if (first)
            font = name;
        else if (name.compare(font, Qt::CaseInsensitive) != 0)
            mixed = true;
        first = false;
    });
    return mixed ? QString() : font;
}

int EditField::SelTextSize() const
{
    int size = 0;
    bool first = true;
    bool mixed = false;
    forSelection(edit_, [&](const QTextCharFormat &format) {
        const int s = runForFormat(format).Size;
        if (first)
            size = s;
        else if (s != size)
            mixed = true;
        first = false;
    });
    return mixed ? -1 : size;
}

Color EditField::SelTextColor() const
{
    Color color;
    bool first = true;
    forSelection(edit_, [&](const QTextCharFormat &format) {
        if (first)
            color = runForFormat(format).TextColor;
        first = false;
    });
    return color;
}

bool EditField::SelBold() const
{
    bool all = true;
    forSelection(edit_, [&](const QTextCharFormat &format) { all = all && runForFormat(format).Bold; });
    return all;
}

bool EditField::SelItalic() const
{
    bool all = true;
    forSelection(edit_, [&](const QTextCharFormat &format) { all = all && runForFormat(format).Italic; });
    return all;
}

bool EditField::SelUnderline() const
{
    bool all = true;
    forSelection(edit_, [&](const QTextCharFormat &format) { all = all && runForFormat(format).Underline; });
    return all;
}

void EditField::mergeSelectionFormat(const QTextCharFormat &format)
{
    edit_->settleCaret();
    QTextCharFormat handSet = format;
    handSet.merge(outOfStyle());
    edit_->mergeCurrentCharFormat(handSet);
}

void EditField::setSelTextFont(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{FontTable::family(name)});
    format.setProperty(kFontName, name);
    mergeSelectionFormat(format);
}

void EditField::setSelTextSize(int size)
{
    if (size <= 0)
        size = textSize_;
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, FontTable::pixelSize(textFont_, size));
    format.setProperty(kFontSize, size);
    mergeSelectionFormat(format);
}

void EditField::setSelTextColor(Color c)
{
    QTextCharFormat format;
    format.setForeground(toQColor(c));
    mergeSelectionFormat(format);
}

void EditField::setSelBold(bool b)
{
    QTextCharFormat format;
    format.setFontWeight(b ? QFont::Bold : QFont::Normal);
    mergeSelectionFormat(format);
}

void EditField::setSelItalic(bool b)
{
    QTextCharFormat format;
    format.setFontItalic(b);
    mergeSelectionFormat(format);
}

void EditField::setSelUnderline(bool b)
{
    QTextCharFormat format;
    format.setFontUnderline(b);
    mergeSelectionFormat(format);
}

QString EditField::SelStyleName() const
{
    QString name;
    bool first = true;
    bool mixed = false;
    forSelection(edit_, [&](const QTextCharFormat &format) {
        const QString style = format.stringProperty(kStyleName);
        if (first)
            name = style;
        else if (style != name)
            mixed = true;
        first = false;
    });
    return mixed ? QString() : name;
}

void EditField::setSelStyleName(const QString &name)
{
    QTextCharFormat format;
    format.setProperty(kStyleName, name);
    edit_->settleCaret();
    edit_->mergeCurrentCharFormat(format);
}

void EditField::ToggleSelectionBold()
{
    setSelBold(!SelBold());
}

void EditField::ToggleSelectionItalic()
{
    setSelItalic(!SelItalic());
}

void EditField::ToggleSelectionUnderline()
{
    setSelUnderline(!SelUnderline());
}

// --- Attributes over a range

bool EditField::clip(int &start, int &length) const
{
    const qint64 from = std::clamp<qint64>(start, 0, text_.size());
    const qint64 to = std::clamp<qint64>(qint64(start) + std::max(0, length), 0, text_.size());
    start = int(from);
    length = int(std::max<qint64>(0, to - from));
    return length > 0;
}

void EditField::mergeRange(int start, int length, const QTextCharFormat &format)
{
    if (!clip(start, length))
        return;
    // A cursor of its own: the field's selection stays where it is.
    QTextCursor c(edit_->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat handSet = format;
    handSet.merge(outOfStyle());
    c.mergeCharFormat(handSet);
}

void EditField::setFont(int start, int length, const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{FontTable::family(name)});
    format.setProperty(kFontName, name);
    mergeRange(start, length, format);
}

void EditField::setSize(int start, int length, int size)
{
    if (size <= 0)
        size = textSize_;
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, FontTable::pixelSize(textFont_, size));
    format.setProperty(kFontSize, size);
    mergeRange(start, length, format);
}

void EditField::setTextColor(int start, int length, Color c)
{
    QTextCharFormat format;
    format.setForeground(toQColor(c));
    mergeRange(start, length, format);
}

void EditField::setBold(int start, int length, bool b)
{
    QTextCharFormat format;
    format.setFontWeight(b ? QFont::Bold : QFont::Normal);
    mergeRange(start, length, format);
}

void EditField::setItalic(int start, int length, bool b)
{
    QTextCharFormat format;
    format.setFontItalic(b);
    mergeRange(start, length, format);
}

void EditField::setUnderline(int start, int length, bool b)
{
    QTextCharFormat format;
    format.setFontUnderline(b);
    mergeRange(start, length, format);
}

void EditField::setStyleName(int start, int length, const QString &name)
{
    if (!clip(start, length))
        return;
    QTextCursor c(edit_->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setProperty(kStyleName, name);
    c.mergeCharFormat(format);
}

void EditField::setOutline(int start, int length, bool b)
{
    QTextCharFormat format;
    format.setProperty(kOutline, b);
    mergeRange(start, length, format);
}

void EditField::setShadow(int start, int length, bool b)
{
    QTextCharFormat format;
    format.setProperty(kShadow, b);
    mergeRange(start, length, format);
}

// The spacing depends on both bits, so each stretch gets the spacing of its own pair.
void EditField::setSpacing(int start, int length, bool condense, bool value)
{
    if (!clip(start, length))
        return;
    struct Stretch {
        int from, to;
        bool other;
    };
    std::vector<Stretch> stretches;
    forEachFormat(edit_->document(), start, start + length, [&](const QTextCharFormat &format, int from, int to) {
        const bool other = format.boolProperty(condense ? kExtend : kCondense);
        if (!stretches.empty() && stretches.back().to == from && stretches.back().other == other)
            stretches.back().to = to;
        else
            stretches.push_back({from, to, other});
    });
    for (const Stretch &stretch : stretches) {
        QTextCharFormat format;
        format.setProperty(condense ? kCondense : kExtend, value);
        const bool condensed = condense ? value : stretch.other;
        const bool extended = condense ? stretch.other : value;
        setSpacingOf(format, condensed == extended ? 0 : condensed ? -1 : 1);
        mergeRange(stretch.from, stretch.to - stretch.from, format);
    }
}

void EditField::setCondense(int start, int length, bool b)
{
    setSpacing(start, length, true, b);
}

void EditField::setExtend(int start, int length, bool b)
{
    setSpacing(start, length, false, b);
}

void EditField::setParagraphAlignment(int start, int length, Alignment alignment)
{
    clip(start, length);
    QTextBlockFormat format;
    format.setAlignment(alignment == Alignment::Center  ? Qt::AlignHCenter
                        : alignment == Alignment::Right ? Qt::AlignRight
                                                        : Qt::AlignLeft);
    QTextCursor c(edit_->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    c.mergeBlockFormat(format);
}

EditField::Alignment EditField::ParagraphAlignment(int position) const
{
    const QTextBlock block = edit_->document()->findBlock(std::clamp(position, 0, text_.size()));
    const Qt::Alignment alignment = block.blockFormat().alignment();
    if (alignment & Qt::AlignHCenter)
        return Alignment::Center;
    if (alignment & Qt::AlignRight)
        return Alignment::Right;
    return Alignment::Left;
}

// --- The field's default style

void EditField::applyDefaultFont()
{
    // Runs that take the field's font, size, faces or colour read differently now.
    runs_.invalidate();
    edit_->document()->setDefaultFont(FontTable::font(textFont_, textSize_, bold_, italic_, underline_));
    edit_->applyColours();
}

void EditField::setTextFont(const QString &name)
{
    textFont_ = name;
    applyDefaultFont();
}

void EditField::setTextSize(int size)
{
    textSize_ = size > 0 ? size : FontTable::defaultSize(textFont_);
    applyDefaultFont();
}

void EditField::setTextColor(Color c)
{
    textColor_ = c;
    applyDefaultFont();
}

void EditField::setBold(bool b)
{
    bold_ = b;
    applyDefaultFont();
}

void EditField::setItalic(bool b)
{
    italic_ = b;
    applyDefaultFont();
}

void EditField::setUnderline(bool b)
{
    underline_ = b;
    applyDefaultFont();
}

void EditField::setBackColor(Color c)
{
    backColor_ = c;
    applyDefaultFont();
}

// --- Lines

void EditField::ensureLaidOut() const
{
    // A field in a window that was never shown has its size but has not had its resize events, so
    // neither the viewport, the wrap width nor the scroll bar's range are set yet. The field's own
    // resize places the viewport; the viewport's sets the wrap width and the range.
    if (edit_->parentWidget()) {
        for (QWidget *w : {static_cast<QWidget *>(edit_), edit_->viewport()}) {
            if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
                w->setAttribute(Qt::WA_PendingResizeEvent, false);
                QResizeEvent resize(w->size(), QSize());
                QCoreApplication::sendEvent(w, &resize);
            }
        }
    }
    edit_->document()->documentLayout()->documentSize();
}

int EditField::LineNumAtCharPos(int position) const
{
    ensureLaidOut();
    return layout_->lineAt(std::clamp(position, 0, text_.size()));
}

int EditField::CharPosAtLineNum(int line) const
{
    ensureLaidOut();
    return std::min(layout_->lineStart(line), text_.size());
}

int EditField::WrapWidth() const
{
    ensureLaidOut();
    return int(layout_->wrapWidth());
}

double EditField::MeanCharacterWidth(const ::StyleRun &look, const QString &sample) const
{
    if (sample.isEmpty())
        return 0;
    const QFont font = formatForRun(look).font().resolve(edit_->document()->defaultFont());
    return QFontMetricsF(font, edit_->viewport()).horizontalAdvance(sample) / double(sample.size());
}

int EditField::CharPosAtXY(int x, int y) const
{
    const QPoint inViewport = edit_->viewport()->mapFrom(edit_, QPoint(x, y));
    return edit_->cursorForPosition(inViewport).position();
}

int EditField::ScrollPosition() const
{
    ensureLaidOut();
    // One pixel in, so that a line ending exactly at the top edge does not count as visible.
    return layout_->lineAtY(edit_->verticalScrollBar()->value() + 1);
}

void EditField::setScrollPosition(int line)
{
    if (!shownOnce_)
        scrollLineAtShow_ = std::max(0, line);
    ensureLaidOut();
    edit_->verticalScrollBar()->setValue(int(std::ceil(layout_->lineTop(std::max(0, line)))));
}

// --- Settings

bool EditField::ReadOnly() const
{
    return edit_->isReadOnly();
}

void EditField::setReadOnly(bool b)
{
    edit_->setReadOnly(b);
    if (b)
        edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void EditField::setAcceptTabs(bool b)
{
    acceptTabs_ = b;
    edit_->setTabChangesFocus(!b);
}

void EditField::setBorder(bool b)
{
    border_ = b;
    edit_->setFrameShape(b ? QFrame::StyledPanel : QFrame::NoFrame);
}

void EditField::setScrollbarVertical(bool b)
{
    scrollbarVertical_ = b;
    // Shown whether the text needs it or not, as a classic text area draws it: a bar that came and
    // went with the text's height would change the width every paragraph wraps at, and with it
    // lay the whole text out again.
    edit_->setVerticalScrollBarPolicy(b && multiLine_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void EditField::setMultiLine(bool b)
{
    multiLine_ = b;
    edit_->setLineWrapMode(b ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setScrollbarVertical(scrollbarVertical_);
}

void EditField::setStyled(bool b)
{
    styled_ = b;
    edit_->setAcceptRichText(b);
}

void EditField::setLimitText(int count)
{
    limitText_ = std::max(0, count);
}

// --- Editing commands

void EditField::Copy()
{
    edit_->copy();
}

void EditField::Cut()
{
    edit_->cut();
}

void EditField::Paste()
{
    edit_->paste();
}

void EditField::Clear()
{
    if (edit_->isReadOnly())
        return;
    QTextCursor c = edit_->caret();
    c.removeSelectedText();
    setCaret(c);
}
