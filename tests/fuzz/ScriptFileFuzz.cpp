// A libFuzzer target over a script file's bytes: the encoding guess, the decoding an editor shows,
// the decoding of the same bytes as the start of a longer script, and the header test and
// description of the decoded text. Every input must end without a fault and keep the guess's
// promises.
#include "src/scripting/ScriptEncoding.h"
#include "src/scripting/ScriptFiles.h"

#include "platform/core/Strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    bool swap = true;
    const ScriptEncoding::Guess guess = ScriptEncoding::GuessEncoding(bytes, swap);
    if ((guess == ScriptEncoding::Guess::ASCII || guess == ScriptEncoding::Guess::UTF8
         || guess == ScriptEncoding::Guess::SystemDefault) && !swap)
        std::abort(); // only the two multi-byte answers write swapBytes
    if (guess == ScriptEncoding::Guess::ASCII)
        for (char c : bytes)
            if (static_cast<unsigned char>(c) > 0x7F)
                std::abort();
    if (guess == ScriptEncoding::Guess::UTF8 && !bytes.startsWith("\xEF\xBB\xBF") && !ScriptEncoding::wellFormedUtf8(bytes))
        std::abort();
    const QString text = ScriptEncoding::decodeScript(bytes);
    if (guess == ScriptEncoding::Guess::SystemDefault && text.size() != bytes.size())
        std::abort(); // Windows-1252 is one character a byte
    const QString shown = ReplaceLineEndings(text, EndOfLine);
    ScriptFiles::passesHeaderTest(shown.section(EndOfLine, 0, 0));
    const QString description = ScriptFiles::returnFirstCommentLines(shown);
    if (!shown.startsWith(description))
        std::abort();
    // Read as the start of a longer script, the text ends at a line end, or holds none.
    const QString start = ScriptEncoding::decodeScriptStart(bytes);
    const qsizetype lastEnd = std::max(start.lastIndexOf(QLatin1Char('\r')), start.lastIndexOf(QLatin1Char('\n')));
    if (lastEnd >= 0 && lastEnd != start.size() - 1)
        std::abort();
    return 0;
}
