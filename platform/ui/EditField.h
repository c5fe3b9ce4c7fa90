#pragma once

#include "platform/ui/Control.h"

#include "platform/core/Color.h"
#include "platform/text/ChunkedText.h"
#include "platform/text/StyledText.h"
#include "platform/ui/EditFieldRuns.h"

#include <QByteArray>
#include <QString>

#include <functional>

class EditFieldLayout;
class EditFieldWidget;
class QTextCharFormat;
class QTextCursor;

// A text field: multi-line or single-line, styled or plain, on a QTextEdit with a layout of its own
// (EditFieldLayout) that stays quick at a novel's length: an edit, a line number, the scroll
// position or the runs of a range cost about the same in a text of a few words and of millions.
//
// Positions and lengths are 0-based and count QString (UTF-16) units. The text every caller sees
// holds CR (13) between paragraphs and LF (10) for a line break inside one; inside the document
// they are Qt's paragraph separator (U+2029) and line separator (U+2028), one unit each, so a
// position means the same character on both sides.
//
// Lines (ScrollPosition, LineNumAtCharPos, CharPosAtLineNum) are display lines, 0-based: a
// paragraph wrapped onto three lines counts three. A field in a window wraps at its width even
// before the window is first shown; a field outside any window does not wrap, so there a line is a
// paragraph or a part ended by LF. A paragraph never drawn or asked about has its lines counted
// from its characters' widths; once it is drawn or asked about they are Qt's, which seldom differ
// by a line, and the lines after it follow.
//
// Styles: Font "" and Size 0 in a run mean the field's TextFont and TextSize. Reading gives the
// effective values, so a run that inherits reads as the field's font and size. Font names are the
// application's (classic names included) and go through FontTable; sizes are points (= pixels).
//
// A new field is multi-line, styled, with a border and a vertical scroll bar (shown whether the
// text needs it or not), not read-only, and does not take tabs; a window sets what its layout
// says after adding the field.
//
// Copy and Paste use the clipboard as Clipboard does: the text as it stands with its runs as
// 'styl'. Text from elsewhere is pasted as plain text in the typing style's look, in no stylesheet style.
//
// Events: TextChange when characters change, programmatic changes included, but not for a change
// of attributes only; SelChange when the selection's start or length changes. Both are raised
// synchronously, inside the change that causes them.
class EditField : public Control {
public:
    EditField();
    ~EditField() override;

    // --- Text and selection
    // The whole text, put together once after each change and shared by every caller until the
    // next one (a caller who keeps it costs the next edit nothing).
    QString Text() const { return text_.String(); }
    // The text in the pieces it is kept in, shared: a copy costs the pieces, not the characters.
    ChunkedText TextPieces() const { return text_.Pieces(); }
    // Replaces the whole text, in the field's default style; the caret goes to the end, but the
    // view may stay where it was: callers place the selection and the first line to show.
    void setText(const QString &text);
    // Inserts text at the end in the style of the last character. The selection stays, but a caret
    // or selection end at the very end of the text moves on to the new end.
    void AppendText(const QString &text);
    // Values are clamped to the text. Setting SelStart puts the caret there (SelLength 0);
    // setting SelLength keeps SelStart and extends the selection after it.
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    // Replaces the selection by text in the style of the selection's first character (or of the
    // typing attributes for an empty selection); the caret ends after the inserted text.
    void setSelText(const QString &text);
    void SelectAll();

    // --- Styled text
    // The runs are kept beside the document as the text is, so reading them costs a copy of the
    // run list (the runs' texts are shared), and an edit costs the runs it touches.
    ::StyledText StyledText() const;
    // The runs of length characters from start, clipped to the text; costs the range, not the text.
    ::StyledText StyledText(int start, int length) const;
    // Replaces the whole text and its runs; the caret goes to the end, as with setText.
    void setStyledText(const ::StyledText &styled);
    // The selection's runs.
    ::StyledText SelStyledText() const;
    // Replaces the selection by the styled text, caret after it.
    void InsertStyledText(const ::StyledText &styled);
    // The field's runs as a classic style scrap ('styl', see StyleScrap).
    QByteArray TextStyleData() const;
    // Replaces the text and gives it the runs of the style scrap.
    void SetTextAndStyle(const QString &text, const QByteArray &styleData);
    // The runs read out of the document run by run, as StyledText() gave them before they were
    // kept: slow on a long text, for checking the kept runs.
    ::StyledText StyledTextFromDocument() const { return runsBetween(0, text_.size()); }

    // --- Attributes of the selection (or, for an empty selection, of the character before the
    // caret and the typing attributes). Mixed selections: SelTextFont is "" when several fonts,
    // SelTextSize -1 when several sizes, SelBold/SelItalic/SelUnderline true only when every
    // character has it, SelTextColor the colour of the first character. Setting applies to the
    // selection, or to the typing attributes when it is empty, and raises no TextChange.
    QString SelTextFont() const;
    void setSelTextFont(const QString &name);
    int SelTextSize() const;
    void setSelTextSize(int size);
    Color SelTextColor() const;
    void setSelTextColor(Color c);
    bool SelBold() const;
    void setSelBold(bool b);
    bool SelItalic() const;
    void setSelItalic(bool b);
    bool SelUnderline() const;
    void setSelUnderline(bool b);
    // The stylesheet style of the selection (StyleRun::Style): "" for none or several. Every
    // setter above ends the selection's style; setSelStyleName names it.
    QString SelStyleName() const;
    void setSelStyleName(const QString &name);
    // Sets the attribute on the selection unless every character has it; then clears it.
    void ToggleSelectionBold();
    void ToggleSelectionItalic();
    void ToggleSelectionUnderline();

    // --- Attributes over a range of length characters from start, clipped to the text (an empty
    // range changes nothing). They change neither the characters nor the selection, and raise no
    // TextChange. Size 0 means the field's TextSize. Condense and Extend draw the characters one
    // pixel closer or farther apart; Outline and Shadow are kept and read back but drawn plain.
    // Each ends the range's stylesheet style (StyleRun::Style); setStyleName names it.
    void setFont(int start, int length, const QString &name);
    void setSize(int start, int length, int size);
    void setTextColor(int start, int length, Color c);
    void setBold(int start, int length, bool b);
    void setItalic(int start, int length, bool b);
    void setUnderline(int start, int length, bool b);
    void setStyleName(int start, int length, const QString &name);
    void setOutline(int start, int length, bool b);
    void setShadow(int start, int length, bool b);
    void setCondense(int start, int length, bool b);
    void setExtend(int start, int length, bool b);

    // --- Paragraph alignment. The setter changes every paragraph the range touches, the one holding
    // start for an empty range; like the attributes, it moves no selection and raises no TextChange.
    enum class Alignment { Left, Center, Right };
    void setParagraphAlignment(int start, int length, Alignment alignment);
    // The alignment of the paragraph holding position (clamped to the text).
    Alignment ParagraphAlignment(int position) const;

    // --- The field's default style: what text without an attribute of its own shows in (all of a
    // plain field's text, runs with Font "" or Size 0, text set with setText). Defaults "Monaco"
    // 12, black, plain. Changing one changes no character's own attributes.
    QString TextFont() const { return textFont_; }
    void setTextFont(const QString &name);
    int TextSize() const { return textSize_; }
    void setTextSize(int size);
    Color TextColor() const { return textColor_; }
    void setTextColor(Color c);
    bool Bold() const { return bold_; }
    void setBold(bool b);
    bool Italic() const { return italic_; }
    void setItalic(bool b);
    bool Underline() const { return underline_; }
    void setUnderline(bool b);
    Color BackColor() const { return backColor_; }
    void setBackColor(Color c);

    // --- Lines and positions (see the class comment for what a line is)
    // The first visible line.
    int ScrollPosition() const;
    // Scrolls so that the line is at the top (as far as the text allows); clamped. Set before the
    // field is first shown, it also holds when the field appears.
    void setScrollPosition(int line);
    // The line holding the character at position (clamped to 0 .. text length).
    int LineNumAtCharPos(int position) const;
    // The position of the first character of the line; the text length past the last line.
    int CharPosAtLineNum(int line) const;
    // The position nearest the point (control coordinates).
    int CharPosAtXY(int x, int y) const;
    // The width the text wraps at: the field's less its frame, margins and scroll bar (0 when it
    // does not wrap).
    int WrapWidth() const;
    // The mean width of the sample's characters in the look of a run (Font "" and Size 0: the
    // field's), as the field lays them out; 0 for an empty sample.
    double MeanCharacterWidth(const ::StyleRun &look, const QString &sample) const;

    // --- Settings
    bool ReadOnly() const;
    void setReadOnly(bool b);
    // When false (the default), Tab moves the focus instead of being typed.
    bool AcceptTabs() const { return acceptTabs_; }
    void setAcceptTabs(bool b);
    bool Border() const { return border_; }
    void setBorder(bool b);
    bool ScrollbarVertical() const { return scrollbarVertical_; }
    void setScrollbarVertical(bool b);
    // A single-line field does not wrap, shows no scroll bars and leaves Return and Enter to the
    // window (the default button); pasted line ends become blanks.
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool b);
    // A plain field pastes text without attributes.
    bool Styled() const { return styled_; }
    void setStyled(bool b);
    // The most characters typing or pasting may bring the text to; 0 means no limit. Text set by
    // code is never cut.
    int LimitText() const { return limitText_; }
    void setLimitText(int count);

    // --- Editing commands (what the standard menu items do)
    void Copy();
    void Cut();
    void Paste();
    // Deletes the selection.
    void Clear();

    // --- Events
    virtual void Event_TextChange();
    virtual void Event_SelChange();
    // Raised when text dropped on an editable field is about to go in (and, for a move inside the
    // field, before the dragged text is taken out), before any change of the text.
    virtual void Event_TextDrop();
    std::function<void()> onTextChange;
    std::function<void()> onSelChange;
    std::function<void()> onTextDrop;

private:
    friend class EditFieldWidget;

    // setSelText; without the stylesheet style of the text it replaces unless inStyle.
    void replaceSelection(const QString &text, bool inStyle);
    void documentChanged(int position, int removed, int added);
    void selectionMoved();
    void resyncText();
    void applyDefaultFont();
    void mergeSelectionFormat(const QTextCharFormat &format);
    QTextCharFormat formatForRun(const ::StyleRun &run) const;
    ::StyleRun runForFormat(const QTextCharFormat &format) const;
    ::StyledText runsBetween(int start, int end) const;
    // The kept runs, read out of the document again when they are not valid.
    const EditFieldRuns &keptRuns() const;
    // Keeps runs_ in step with a change of the document the text_ has taken already.
    void changeRuns(int position, int removed, int added);
    // Clips (start, length) to the text; false when nothing of it is left.
    bool clip(int &start, int &length) const;
    void mergeRange(int start, int length, const QTextCharFormat &format);
    void setSpacing(int start, int length, bool condense, bool value);
    void replaceRange(int start, int end, const ::StyledText &styled, bool wholeText);
    // Puts a whole text in place of the old one (insert puts it at the cursor), its runs as they
    // read back when given; the caret goes to its end, held there when the text's last paragraph
    // is laid out in slices (see EditFieldWidget::holdCaretAtStart).
    // The text of a fill: its parts one after the other, and the whole when the caller has it
    // joined already (shared then instead of copied).
    struct Filling {
        const QString *whole;
        QList<QString> parts;
        qsizetype size;
        bool plain = false; // known to hold no CR, LF nor character from U+2028 on
    };
    void fill(const Filling &text, const ::StyledText *runs, const std::function<void(QTextCursor &)> &insert);
    void ensureLaidOut() const;
    // Puts the field's caret or selection, the text laid out as far as it is first.
    void setCaret(const QTextCursor &c);
    void setCaret(int anchor, int position);

    EditFieldWidget *edit_;
    EditFieldLayout *layout_ = nullptr;
    // The text as callers see it (CR and LF mapped), kept in step with the document on every
    // change: text_.size() == document characterCount() - 1.
    ChunkedText text_;
    // The text's runs, kept in step with the document like text_ (see EditFieldRuns).
    mutable EditFieldRuns runs_;
    // While the whole text is replaced: its runs as shown, taken as runs_ once the change is in.
    const ::StyledText *filling_ = nullptr;
    // While the whole text is replaced by one Qt takes as it is given: that text, as callers see
    // it, taken as text_ without reading the document back.
    const Filling *fillingText_ = nullptr;
    int lastSelStart_ = 0;
    int lastSelLength_ = 0;
    // The line setScrollPosition put at the top before the field was first shown (the first show
    // scrolls to the caret); -1 when none.
    int scrollLineAtShow_ = -1;
    bool shownOnce_ = false;

    QString textFont_ = QStringLiteral("Monaco");
    int textSize_ = 12;
    Color textColor_;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    Color backColor_ {255, 255, 255};
    bool acceptTabs_ = false;
    bool border_ = true;
    bool scrollbarVertical_ = true;
    bool multiLine_ = true;
    bool styled_ = true;
    int limitText_ = 0;
};
