#pragma once

#include "src/interchange/rtf/RtfModule.h"
#include "src/interchange/rtf/RtfState.h"
#include "src/interchange/rtf/RtfTables.h"
#include "src/interchange/rtf/RtfTarget.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TextDecoder;

// Reads the bytes of one RTF file into a target. One parser reads one file.
//
// The group stack holds one state per open group; the current state is the innermost one
// (state.back()). Destination readers (tables, stylesheet, info, skipped groups) consume their
// group's closing brace and the state pushed for that group is popped with it, so no formatting
// leaks out of them. Groups nested deeper than kMaxDepth are counted, not pushed. The control words
// it knows, and what each group of them does, are in RtfControlWords.cpp.
class RtfParser {
public:
    static constexpr int kMaxDepth = 10000;
    // The application's range of text sizes, in points; \fs is clamped to it.
    static constexpr double kMinTextSize = 1;
    static constexpr double kMaxTextSize = 1000;

    RtfParser();
    ~RtfParser();

    // Told how far the reading has got, in percent of the bytes, about a hundred times a file.
    void setProgressCallback(std::function<void(int percent)> report) { progress_ = std::move(report); }
    // Polled about every 64 KB; true stops the reading (the text read so far stays).
    void setCancelCheck(std::function<bool()> check) { cancelCheck_ = std::move(check); }

    void Parse(RtfInput &stream, RtfTarget &target);
    void Write(const QString &text);
    void ParseStylesheet();
    void ParseInfo();
    void DoCommand(const QString &word, int parameter);
    void ApplyStyle(int id);
    void Test();
    void Version() {}

    QString encoding;
    std::vector<RtfState> state;
    int rtfversion = 0;
    RtfInput *input = nullptr;
    std::vector<RtfStylesheet> stylesheets;
    std::unique_ptr<RtfColor> colortable;
    std::unique_ptr<RtfFont> fonttable;
    int defaultfontid = 0;
    RtfTarget *currenttarget = nullptr;

    RtfState &current() { return state.back(); }

    // The control words known, and the groups DoCommand hands them to (defined in
    // RtfControlWords.cpp with the table of words).
    enum class Cmd;
    enum class Group;

private:
    // DoCommand's groups: the formatting of characters and of paragraphs, the lists, the
    // document's header, the destinations (tables, groups read apart or skipped, fields), the text
    // a word stands for, and the notes. destinationWord is false when the word after a "\*" was
    // done in its place.
    void characterWord(Cmd cmd, int parameter);
    void paragraphWord(Cmd cmd, int parameter);
    void listWord(Cmd cmd, int parameter);
    void headerWord(Cmd cmd, const QString &word, int parameter);
    bool destinationWord(Cmd cmd, int parameter);
    void textWord(Cmd cmd, const char16_t *text, const QString &word, int parameter);
    void noteWord(Cmd cmd, const QString &word, int parameter);

    void push();
    // After a "}" or a destination that consumed one; false when only the base state is left.
    bool pop();
    // Bytes of text in the current encoding; decoded in runs so double-byte characters join.
    void writeByte(char byte);
    // After the lead byte of a double-byte pair written as an escape: a trail byte written raw
    // as "{", "}" or "\", or escaped as "\{", "\}" or "\\", is the pair's, not markup.
    void takeRawTrailByte();
    // After a "\*" inside a group: the control word after it is dropped, nothing else.
    void skipNextControlWord();
    // The font, its encoding and whether it draws symbols.
    void selectFont(RtfState &st, int number);
    void flushBytes();
    // Tells the target the state in force, if it changed since it was last told; called before
    // any text goes over, so a run of formatting words costs one hand-over, not one each.
    void deliverState();
    void skipDestination();
    void writeUnicode(int code);
    void skipFallback();
    // Writes the cell separator and paragraph mark a table is holding back, if any.
    void writeTableMarks();
    // Counts text going to the document (not into a list text kept aside).
    void noteText()
    {
        if (currenttarget != &listText_)
            ++written_;
    }
    // Word 6 numbering: the rest of a "pn" group through its closing brace, and the label of the
    // paragraph it numbers (counted), empty where there is none.
    void readOldNumbering();
    QString oldNumberLabel();
    // A field's instruction, through its group's closing brace; a SYMBOL field's character is
    // written when the field ends with nothing written in its result.
    void readFieldInstruction();
    void endSymbolField();
    // Whether the note whose reference was just read is an endnote (its group says \ftnalt).
    bool endnoteFollows() const;

    RtfLists lists_;
    int overflowDepth_ = 0;
    // How a kind of note is numbered (a list level's number formats; kChicago: *, †, ‡, §),
    // from what number, and how many references were read.
    static constexpr int kChicago = -1;
    struct NoteNumbers {
        int format = 0;
        int start = 1;
        int count = 0;
    };
    NoteNumbers footnotes_;
    NoteNumbers endnotes_{2};
    static QString noteNumberText(int format, int n);
    // Text written so far (counted), and where the last paragraph mark was: a section break
    // right after one adds no paragraph.
    qint64 written_ = 0;
    qint64 paragraphEndAt_ = 0;
    // The paragraph's Word 6 numbering (until \pard), and the count of the paragraphs numbered.
    struct OldNumbering {
        bool bullet = false;
        int level = 10; // \pnlvl 1 .. 9; 10 for the body text
        int format = 0;
        int start = 1;
        int font = -1;
        QString before, after; // bytes stand as U+F000 plus the byte until the font is known
    };
    std::optional<OldNumbering> oldNumbering_;
    bool previousNumbered_ = false;
    int oldLevel_ = -1;
    int oldCount_ = 0;
    // A SYMBOL field's character, the depth of its field's group and the text written when its
    // instruction ended.
    QString symbolField_;
    int symbolFieldDepth_ = 0;
    qint64 symbolFieldWrittenAt_ = 0;
    QByteArray pendingBytes_;
    int pendingEncoding_ = 0;
    std::unique_ptr<TextDecoder> decoder_;
    int decoderEncoding_ = -1;
    // The decoder's encoding keeps ASCII as it is, so printable ASCII needs no decoding.
    bool asciiAsIs_ = false;
    // The state changed since the target was last told (set at each word that can change it and
    // at each group's end).
    bool stateChanged_ = true;
    char16_t highSurrogate_ = 0;
    // A \cell whose tab waits for the next cell's text (the row's end drops it) and a \par
    // inside a table whose mark waits for more text in the cell (its \cell drops it).
    bool pendingCell_ = false;
    bool pendingTableParagraph_ = false;
    std::function<bool()> cancelCheck_;
    std::function<void(int)> progress_;
    // The encoding the header names (\ansi, \mac, \pc, \pca, \ansicpg): \plain goes back to it.
    int documentEncoding_ = 0x0500;
    // The document's group has been opened ("{\rtf"); once it closes the reading ends. A
    // fragment without that header ("{\pard ...}{\pard ...}") is read to its end.
    bool opened_ = false;
    // A control word or symbol has been read: text may come.
    bool wordRead_ = false;
    // The last token was the "{" of a group: a "\*" now marks a destination.
    bool groupStart_ = false;
    // The pending bytes end with the lead byte of a pair in that encoding.
    bool trailExpected_ = false;
    int trailEncoding_ = -1;
    // The paragraph's list number is still to be written before its first text.
    bool labelPending_ = false;
    // The writer's own list text (\listtext, \pntext) of the paragraph, read into its own
    // target while its group is open (listTextDepth_: the group's depth; 0 outside it).
    struct TextOnly : RtfTarget {
        QString text;
        void SetState(const RtfState &) override {}
        void Write(const QString &t) override { text += t; }
        bool Preprocess() override { return true; }
        bool Postprocess() override { return true; }
        void Export(RtfTarget &) override {}
    } listText_;
    RtfTarget *listTextOwner_ = nullptr;
    int listTextDepth_ = 0;
};
