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

class ProgressBar;
class TextDecoder;

// Reads the bytes of one RTF file into a target. One parser reads one file.
//
// The group stack holds one state per open group; the current state is the innermost one
// (state.back()). Destination readers (tables, stylesheet, info, skipped groups) consume their
// group's closing brace and the state pushed for that group is popped with it, so no formatting
// leaks out of them. Groups nested deeper than kMaxDepth are counted, not pushed.
class RtfParser {
public:
    static constexpr int kMaxDepth = 10000;
    // The application's range of text sizes, in points; \fs is clamped to it.
    static constexpr double kMinTextSize = 1;
    static constexpr double kMaxTextSize = 1000;

    RtfParser();
    ~RtfParser();

    void SetProgressBar(ProgressBar *bar) { progress = bar; }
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
    ProgressBar *progress = nullptr;

    RtfState &current() { return state.back(); }

private:
    void push();
    // After a "}" or a destination that consumed one; false when only the base state is left.
    bool pop();
    // Bytes of text in the current encoding; decoded in runs so double-byte characters join.
    void writeByte(char byte);
    void flushBytes();
    void handOver();
    void skipDestination();
    void writeUnicode(int code);
    void skipFallback();
    // Writes the cell separator and paragraph mark a table is holding back, if any.
    void writeTableMarks();

    int overflowDepth_ = 0;
    QByteArray pendingBytes_;
    int pendingEncoding_ = 0;
    std::unique_ptr<TextDecoder> decoder_;
    int decoderEncoding_ = -1;
    char16_t highSurrogate_ = 0;
    // A \cell whose tab waits for the next cell's text (the row's end drops it) and a \par
    // inside a table whose mark waits for more text in the cell (its \cell drops it).
    bool pendingCell_ = false;
    bool pendingTableParagraph_ = false;
    std::function<bool()> cancelCheck_;
};
