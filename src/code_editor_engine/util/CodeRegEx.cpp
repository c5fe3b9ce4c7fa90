/*
 * Searches UTF-32 text with PCRE2 and reports where each group starts and ends. Changing the
 * pattern or the options only drops the compiled form; the next call that needs it compiles again
 * and throws RegExException for a bad pattern. Whole-text and prefix searches share run, which
 * picks JIT code or the interpreter and fills the match. The match data is reused from search to
 * search, so one object serves one search at a time.
 */
#include "src/code_editor_engine/util/CodeRegEx.h"

#include "src/code_editor_engine/text/CodePoints.h"

// Must stand before the include: it makes the unsuffixed PCRE2 names mean the 32-bit library,
// where one unit is one code point.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <QChar>

namespace {

// The JIT stack that every search of this thread uses (the engine runs on one thread).
pcre2_jit_stack *jitStack()
{
    struct Holder {
        pcre2_jit_stack *stack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
        ~Holder() { pcre2_jit_stack_free(stack); }
    };
    thread_local Holder holder;
    return holder.stack;
}

QString errorText(int code)
{
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    // A negative n means the code is unknown or the message did not fit, and the fixed text is
    // used instead.
    return n > 0 ? CodePoints::toQString(reinterpret_cast<const char32_t *>(buffer), n) : QStringLiteral("pattern error");
}

} // namespace

struct CodeRegEx::Compiled {
    pcre2_code *code = nullptr;
    pcre2_match_data *data = nullptr;
    pcre2_match_context *context = nullptr;
    bool jit = false;
    bool partialJit = false; // the JIT code for searches of a text not all read yet
    int captures = 0;

    ~Compiled()
    {
        // PCRE2's free functions accept null, so a partly filled object can be destroyed too.
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
        pcre2_code_free(code);
    }
};

int CodeRegExMatch::firstGroupThatTookPart() const
{
    // Group 0 is the whole match, so the search starts at 1. With group 1 at -1 and group 2 at 6
    // the answer is 2.
    for (int i = 1; i < SubExpressionCount(); ++i)
        if (starts[size_t(i)] >= 0)
            return i;
    return -1;
}

CodeRegEx::CodeRegEx() = default;
CodeRegEx::CodeRegEx(const QString &pattern, CodeRegExOptions options) : pattern_(pattern), options_(options) {}
CodeRegEx::~CodeRegEx() = default;

void CodeRegEx::setSearchPattern(const QString &pattern)
{
    if (pattern == pattern_)
        return;
    pattern_ = pattern;
    compiled_.reset();
}

void CodeRegEx::setOptions(CodeRegExOptions options)
{
    if (options == options_)
        return;
    options_ = options;
    compiled_.reset();
}

void CodeRegEx::setLimits(unsigned matchLimit, unsigned depthLimit)
{
    matchLimit_ = matchLimit;
    depthLimit_ = depthLimit;
    // The limits live in the match context, so they change without a new compile; the stored
    // values serve the next one.
    if (compiled_) {
        pcre2_set_match_limit(compiled_->context, matchLimit_);
        pcre2_set_depth_limit(compiled_->context, depthLimit_);
    }
}

static pcre2_code *compilePattern(const QString &pattern, CodeRegExOptions options, QString *error)
{
    const std::u32string p = CodePoints::fromQString(pattern);
    // UTF makes the pattern a string of code points, and UCP lets classes such as \w and \d go by
    // Unicode properties.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (!options.CaseSensitive)
        flags |= PCRE2_CASELESS;
    if (options.DotMatchAll)
        flags |= PCRE2_DOTALL;
    int code = 0;
    PCRE2_SIZE at = 0;
    pcre2_code *compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.data()), p.size(), flags, &code, &at, nullptr);
    if (!compiled && error)
        *error = QStringLiteral("%1 at character %2 of \"%3\"").arg(errorText(code)).arg(qulonglong(at)).arg(pattern);
    return compiled;
}

bool CodeRegEx::isValid(const QString &pattern, CodeRegExOptions options, QString *error)
{
    pcre2_code *code = compilePattern(pattern, options, error);
    pcre2_code_free(code);
    return code != nullptr;
}

CodeRegEx::Compiled &CodeRegEx::compiled()
{
    if (compiled_)
        return *compiled_;
    QString error;
    pcre2_code *code = compilePattern(pattern_, options_, &error);
    // Nothing is stored before the throw, so a bad pattern throws again at each later use until it
    // is replaced.
    if (!code)
        throw RegExException(error);
    auto c = std::make_unique<Compiled>();
    c->code = code;
    // A failed JIT compile is no error: the flag stays false and searches go through the
    // interpreter.
    c->jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    c->data = pcre2_match_data_create_from_pattern(code, nullptr);
    c->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(c->context, matchLimit_);
    pcre2_set_depth_limit(c->context, depthLimit_);
    if (c->jit)
        pcre2_jit_stack_assign(c->context, nullptr, jitStack());
    uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    c->captures = int(captures);
    compiled_ = std::move(c);
    return *compiled_;
}

void CodeRegEx::compile() { compiled(); }

int CodeRegEx::captureCount() { return compiled().captures; }

bool CodeRegEx::anchored()
{
    uint32_t options = 0;
    // ALLOPTIONS also holds what PCRE2 found out itself, so a pattern starting with ^ counts as
    // anchored although no such flag is passed.
    pcre2_pattern_info(compiled().code, PCRE2_INFO_ALLOPTIONS, &options);
    return (options & PCRE2_ANCHORED) != 0;
}

bool CodeRegEx::search(const char32_t *text, int length, int start, CodeRegExMatch &match)
{
    return run(text, length, start, match, false) == Found;
}

CodeRegEx::Result CodeRegEx::searchPrefix(const char32_t *text, int available, bool whole, int start,
                                          CodeRegExMatch &match)
{
    // Until the whole text is there, a match attempt that reaches the end of the available part
    // gives NeedsMore, as further characters could change its result.
    return run(text, available, start, match, !whole);
}

CodeRegEx::Result CodeRegEx::run(const char32_t *text, int length, int start, CodeRegExMatch &match, bool partial)
{
    Compiled &c = compiled();
    limitHit_ = false;
    // A start equal to length is allowed, since an empty match can lie at the very end. NoMatch
    // leaves the caller's match untouched.
    if (start < 0 || start > length)
        return NoMatch;
    // Partial matching needs JIT code of its own, made at the first such search; if that fails,
    // the interpreter does the partial searches.
    if (partial && c.jit && !c.partialJit)
        c.partialJit = pcre2_jit_compile(c.code, PCRE2_JIT_PARTIAL_HARD) == 0;
    const bool jit = c.jit && (!partial || c.partialJit);
    const uint32_t options = partial ? PCRE2_PARTIAL_HARD : 0;
    static const char32_t empty = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text ? text : &empty);
    // A text holding an invalid code point (a lone surrogate, a value past U+10FFFF) fails the
    // UTF check and gives no match.
    const int rc = jit ? pcre2_jit_match(c.code, subject, PCRE2_SIZE(length), PCRE2_SIZE(start), options, c.data, c.context)
                       : pcre2_match(c.code, subject, PCRE2_SIZE(length), PCRE2_SIZE(start), options, c.data, c.context);
    const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(c.data);
    if (rc == PCRE2_ERROR_PARTIAL) {
        // Only the bounds of the unfinished match are given: ab+ on the prefix "xab" yields start
        // 1 and end 3, without entries for groups.
        match.starts.assign(1, int(ov[0]));
        match.ends.assign(1, length);
        return NeedsMore;
    }
    if (rc < 0) {
        // Running into a limit also returns NoMatch; limitHit_ tells it apart from a search that
        // ran to its end.
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT
            || rc == PCRE2_ERROR_JIT_STACKLIMIT)
            limitHit_ = true;
        return NoMatch;
    }
    const int groups = c.captures + 1;
    match.starts.assign(size_t(groups), -1);
    match.ends.assign(size_t(groups), -1);
    // rc is the highest group that took part, plus one; the groups after it took no part.
    for (int i = 0; i < rc && i < groups; ++i) {
        // For (a)|(b) on "b", rc is 3 and group 1 is unset, so it keeps the -1 from above. On "a",
        // rc is 2 and the loop never reaches group 2.
        if (ov[2 * i] == PCRE2_UNSET)
            continue;
        match.starts[size_t(i)] = int(ov[2 * i]);
        match.ends[size_t(i)] = int(ov[2 * i + 1]);
    }
    return Found;
}

namespace CodeText {

std::u32string fromQString(const QString &text) { return CodePoints::fromQString(text); }
QString toQString(const std::u32string &text) { return CodePoints::toQString(text); }

std::u32string trimmed(const std::u32string &text)
{
    // QChar holds a single UTF-16 unit, so code points above 0xFFFF are taken as non-space without
    // asking it.
    auto space = [](char32_t c) { return c <= 0xFFFF ? QChar(char16_t(c)).isSpace() : false; };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b]))
        ++b;
    // The bound is b, not 0: for a text of spaces alone b has already reached e, and the result is
    // empty.
    while (e > b && space(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

bool isValid(const std::u32string &text)
{
    for (char32_t c : text)
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    return true;
}

void makeValid(std::u32string &text)
{
    // Replaces one for one, so the length and all offsets into the text stay as they were.
    for (char32_t &c : text)
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
}

} // namespace CodeText
