#include "platform/core/RegEx.h"

#include "platform/core/Strings.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>

namespace {

// Put before every pattern: document texts end their lines with CR, so every line end counts for
// "^", "$" and ".". The callout is passed at every start position a search tries, where the stop
// flag is read. Error offsets are given back in the user's pattern, without them.
const QString kLineEnds = QStringLiteral("(*ANYCRLF)");
const QString kStopPoint = QStringLiteral("(?C1)");

// A match may take this many steps of backtracking at one start position. A linear pattern
// takes a few per character it reads; a pattern that tries every way of splitting a run of
// letters takes millions at the first long run.
constexpr uint32_t kMatchLimit = 1'000'000;
// The interpreter counts every step, and nests a step for each repetition it may come back to:
// its match and depth limits grow with the text, so that a long paragraph read once fits.
constexpr uint32_t kStepsPerCharacter = 8;
// The interpreter's backtracking memory, in KiB.
constexpr uint32_t kHeapLimit = 1024 * 1024;
// The compiled code's stack: room for this much per character of the text (a repetition it may
// come back to takes about 32 bytes), up to the most it may take; past that the interpreter goes
// on in its place.
constexpr size_t kStackPerCharacter = 48;
constexpr size_t kLeastStack = 256 * 1024;
constexpr size_t kMostStack = 512u * 1024 * 1024;

QString errorText(int code)
{
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    return n > 0 ? QString(reinterpret_cast<const QChar *>(buffer), n) : QStringLiteral("error %1").arg(code);
}

PCRE2_SPTR16 units(const QString &s) { return reinterpret_cast<PCRE2_SPTR16>(s.utf16()); }

// The clock is read at every this many start positions of a search with a deadline.
constexpr unsigned kStartsPerClockReading = 64;


// The text with each lone surrogate made U+FFFD, so the engine may read it as UTF-16; the same
// length, so every position stays where it was.
QString wellFormed(const QString &text)
{
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        bool lone = false;
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text.at(i + 1).isLowSurrogate())
                ++i;
            else
                lone = true;
        } else if (c.isLowSurrogate()) {
            lone = true;
        }
        if (lone) {
            if (out.isNull())
                out = text;
            out[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return out.isNull() ? text : out;
}

// The compiled code's stack of this thread, grown to the size a text asks for.
pcre2_jit_stack *jitStackFor(qsizetype length)
{
    struct Holder {
        pcre2_jit_stack *stack = nullptr;
        size_t size = 0;
        ~Holder() { pcre2_jit_stack_free(stack); }
    };
    thread_local Holder holder;
    const size_t wanted = std::clamp(size_t(length) * kStackPerCharacter, kLeastStack, kMostStack);
    if (!holder.stack || holder.size < wanted) {
        pcre2_jit_stack_free(holder.stack);
        holder.stack = pcre2_jit_stack_create(32 * 1024, wanted, nullptr);
        holder.size = holder.stack ? wanted : 0;
    }
    return holder.stack;
}

} // namespace

int regExStopPoint(void *, void *data)
{
    RegEx &re = *static_cast<RegEx *>(data);
    if (re.stop_ && re.stop_->load(std::memory_order_relaxed))
        return PCRE2_ERROR_CALLOUT;
    if (re.deadline_ && ++re.startsSinceClock_ >= kStartsPerClockReading) {
        re.startsSinceClock_ = 0;
        if (std::chrono::steady_clock::now() >= *re.deadline_) {
            re.overtime_ = true;
            return PCRE2_ERROR_CALLOUT;
        }
    }
    return 0;
}

namespace {

int stopPoint(pcre2_callout_block *block, void *data) { return regExStopPoint(block, data); }

} // namespace

struct RegEx::Compiled {
    QString pattern;
    RegExOptions options;
    pcre2_code *code = nullptr;
    bool jit = false;
    int captures = 0;
    QString error;
    int errorOffset = -1;

    ~Compiled() { pcre2_code_free(code); }
};

struct RegEx::Matcher {
    const Compiled *forCode = nullptr;
    pcre2_match_data *data = nullptr;
    pcre2_match_context *context = nullptr;

    ~Matcher()
    {
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
};

int RegExMatch::SubExpressionCount() const { return int(bounds_.size() / 2); }

void RegExMatch::check(int i) const
{
    if (i < 0 || i >= SubExpressionCount())
        throw OutOfBoundsException();
}

QString RegExMatch::SubExpressionString(int i) const
{
    check(i);
    const qsizetype start = bounds_[size_t(2 * i)];
    return start < 0 ? QString() : target_.mid(start, bounds_[size_t(2 * i + 1)] - start);
}

int RegExMatch::SubExpressionStart(int i) const
{
    check(i);
    return int(bounds_[size_t(2 * i)]);
}

int RegExMatch::SubExpressionStartB(int i) const
{
    const int start = SubExpressionStart(i);
    return start < 0 ? -1 : Utf8OffsetOf(target_, start);
}

int RegExMatch::SubExpressionLength(int i) const
{
    check(i);
    const qsizetype start = bounds_[size_t(2 * i)];
    return start < 0 ? 0 : int(bounds_[size_t(2 * i + 1)] - start);
}

RegEx::RegEx() = default;
RegEx::~RegEx() = default;

RegEx::RegEx(const RegEx &other)
    : pattern_(other.pattern_), replacement_(other.replacement_), options_(other.options_),
      compiled_(other.compiled_), lastTarget_(other.lastTarget_), searchStartB_(other.searchStartB_),
      stop_(other.stop_)
{
}

RegEx &RegEx::operator=(const RegEx &other)
{
    if (this != &other) {
        pattern_ = other.pattern_;
        replacement_ = other.replacement_;
        options_ = other.options_;
        compiled_ = other.compiled_;
        matcher_.reset();
        lastTarget_ = other.lastTarget_;
        searchStartB_ = other.searchStartB_;
        stop_ = other.stop_;
    }
    return *this;
}

void RegEx::setSearchPattern(const QString &pattern) { pattern_ = pattern; }

const RegEx::Compiled &RegEx::compiled()
{
    if (compiled_ && compiled_->pattern == pattern_ && compiled_->options == options_)
        return *compiled_;
    auto c = std::make_shared<Compiled>();
    c->pattern = pattern_;
    c->options = options_;
    uint32_t flags = PCRE2_UTF;
    if (!options_.CaseSensitive)
        flags |= PCRE2_CASELESS;
    if (!options_.Greedy)
        flags |= PCRE2_UNGREEDY;
    if (options_.DotMatchAll)
        flags |= PCRE2_DOTALL;
    if (!options_.TreatTargetAsOneLine)
        flags |= PCRE2_MULTILINE;
    // The pattern alone first: its faults are told where the user wrote them. A pattern that
    // starts with its own settings, "(*...)", keeps the first place and gets no stop point.
    const QString plain = kLineEnds + pattern_;
    int code = 0;
    PCRE2_SIZE at = 0;
    pcre2_code *compiled = pcre2_compile(units(plain), PCRE2_SIZE(plain.size()), flags, &code, &at, nullptr);
    if (!compiled) {
        c->error = errorText(code);
        c->errorOffset = int(std::max<qsizetype>(0, qsizetype(at) - kLineEnds.size()));
    } else if (!pattern_.startsWith(QLatin1String("(*"))) {
        const QString stoppable = kLineEnds + kStopPoint + pattern_;
        if (pcre2_code *withStop = pcre2_compile(units(stoppable), PCRE2_SIZE(stoppable.size()), flags, &code, &at,
                                                 nullptr)) {
            pcre2_code_free(compiled);
            compiled = withStop;
        }
    }
    if (compiled) {
        c->code = compiled;
        c->jit = pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE) == 0;
        uint32_t captures = 0;
        pcre2_pattern_info(compiled, PCRE2_INFO_CAPTURECOUNT, &captures);
        c->captures = int(captures);
    }
    compiled_ = std::move(c);
    return *compiled_;
}

QString RegEx::PatternError() { return compiled().error; }

int RegEx::PatternErrorOffset() { return compiled().errorOffset; }

std::vector<qsizetype> RegEx::match(const QString &target, qsizetype start, uint32_t options)
{
    const Compiled &c = compiled();
    if (!c.code)
        throw RegExException(c.error);
    if (!matcher_ || matcher_->forCode != &c) {
        matcher_ = std::make_unique<Matcher>();
        matcher_->forCode = &c;
        matcher_->data = pcre2_match_data_create_from_pattern(c.code, nullptr);
        matcher_->context = pcre2_match_context_create(nullptr);
        pcre2_set_heap_limit(matcher_->context, kHeapLimit);
    }
    Matcher &m = *matcher_;
    // The check of the text's UTF-16 is made once for each text, not at every match.
    if (!(checkedTarget_.constData() == target.constData() && checkedTarget_.size() == target.size())) {
        checkedTarget_ = target;
        searchedForm_ = wellFormed(target);
    }
    const QString &subject = searchedForm_;
    if (stop_ || deadline_)
        pcre2_set_callout(m.context, stopPoint, this);
    else
        pcre2_set_callout(m.context, nullptr, nullptr);
    overtime_ = false;
    options |= PCRE2_NO_UTF_CHECK;
    int rc = PCRE2_ERROR_JIT_STACKLIMIT;
    if (c.jit) {
        pcre2_set_match_limit(m.context, kMatchLimit);
        pcre2_jit_stack_assign(m.context, nullptr, jitStackFor(subject.size()));
        rc = pcre2_match(c.code, units(subject), PCRE2_SIZE(subject.size()), PCRE2_SIZE(start), options, m.data,
                         m.context);
    }
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        const uint64_t steps = std::max<uint64_t>(kMatchLimit, uint64_t(subject.size()) * kStepsPerCharacter);
        const uint32_t limit = uint32_t(std::min<uint64_t>(steps, UINT32_MAX));
        pcre2_set_match_limit(m.context, limit);
        pcre2_set_depth_limit(m.context, limit);
        rc = pcre2_match(c.code, units(subject), PCRE2_SIZE(subject.size()), PCRE2_SIZE(start),
                         options | PCRE2_NO_JIT, m.data, m.context);
    }
    if (rc == PCRE2_ERROR_NOMATCH)
        return {};
    if (rc == PCRE2_ERROR_CALLOUT && overtime_)
        throw RegExOvertimeException();
    if (rc == PCRE2_ERROR_CALLOUT && stop_ && stop_->load())
        throw RegExStoppedException();
    if (rc < 0)
        throw RegExLimitException(errorText(rc));
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(m.data);
    const int pairs = c.captures + 1;
    std::vector<qsizetype> bounds(size_t(2 * pairs), -1);
    for (int i = 0; i < pairs && i < rc; ++i) {
        if (ovector[2 * i] == PCRE2_UNSET)
            continue;
        bounds[size_t(2 * i)] = qsizetype(ovector[2 * i]);
        bounds[size_t(2 * i + 1)] = qsizetype(ovector[2 * i + 1]);
    }
    return bounds;
}

std::optional<RegExMatch> RegEx::searchAt(const QString &target, qsizetype start)
{
    compiled();
    lastTarget_ = target;
    if (start > target.size()) {
        searchStartB_ = LenB(target);
        if (!compiled_->code)
            throw RegExException(compiled_->error);
        return std::nullopt;
    }
    std::vector<qsizetype> bounds = match(target, start, 0);
    if (bounds.empty())
        return std::nullopt;
    const qsizetype end = bounds[1];
    const bool empty = bounds[0] == end;
    qsizetype next = end;
    if (empty && next < target.size())
        next += (target.at(next).isHighSurrogate() && next + 1 < target.size()) ? 2 : 1;
    searchStartB_ = empty && end >= target.size() ? LenB(target) + 1 : Utf8OffsetOf(target, next);
    return RegExMatch(std::move(bounds), target);
}

std::optional<RegExMatch> RegEx::Search(const QString &target, int startB)
{
    const qsizetype start = startB > LenB(target) ? target.size() + 1 : IndexOfUtf8Offset(target, startB);
    return searchAt(target, start);
}

std::optional<RegExMatch> RegEx::Search() { return Search(QString(lastTarget_), searchStartB_); }

std::optional<RegExMatch> RegEx::SearchFromIndex(const QString &target, int start)
{
    return searchAt(target, qMax(0, start));
}

QString RegEx::expand(const std::vector<qsizetype> &bounds, const QString &target) const
{
    const auto group = [&](int n) -> QStringView {
        if (2 * size_t(n) + 1 >= bounds.size() || bounds[size_t(2 * n)] < 0)
            return {};
        return QStringView(target).mid(bounds[size_t(2 * n)], bounds[size_t(2 * n + 1)] - bounds[size_t(2 * n)]);
    };
    QString out;
    const QString &r = replacement_;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if ((c == u'\\' || c == u'$') && i + 1 < r.size() && r.at(i + 1).isDigit() && r.at(i + 1).unicode() < 0x80) {
            out += group(r.at(i + 1).unicode() - u'0');
            ++i;
        } else if (c == u'\\' && i + 1 < r.size() && (r.at(i + 1) == u'\\' || r.at(i + 1) == u'$')) {
            out += r.at(i + 1);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

template <class Take> void RegEx::eachMatch(const QString &target, qsizetype start, Take take)
{
    // After an empty match the next one may not be empty at the same place; when there is none
    // there, the search moves on by one character (a surrogate pair or a CR LF being one).
    qsizetype at = std::clamp<qsizetype>(start, 0, target.size());
    bool afterEmpty = false;
    for (;;) {
        std::vector<qsizetype> bounds;
        if (afterEmpty) {
            bounds = match(target, at, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
            if (bounds.empty()) {
                if (at >= target.size())
                    return;
                const bool pair = (target.at(at).isHighSurrogate() && at + 1 < target.size()
                                   && target.at(at + 1).isLowSurrogate())
                                  || (target.at(at) == u'\r' && at + 1 < target.size() && target.at(at + 1) == u'\n');
                at += pair ? 2 : 1;
                afterEmpty = false;
                continue;
            }
        } else {
            bounds = match(target, at, 0);
            if (bounds.empty())
                return;
        }
        at = bounds[1];
        afterEmpty = bounds[0] == bounds[1];
        if (!take(bounds))
            return;
    }
}

QString RegEx::Replace(const QString &target, int startB)
{
    compiled();
    lastTarget_ = target;
    const qsizetype start = IndexOfUtf8Offset(target, startB);
    QString out = target.left(start);
    qsizetype from = start;
    eachMatch(target, start, [&](const std::vector<qsizetype> &m) {
        out += QStringView(target).mid(from, m[0] - from);
        out += expand(m, target);
        from = m[1];
        return options_.ReplaceAllMatches;
    });
    if (!compiled_->code)
        throw RegExException(compiled_->error);
    out += QStringView(target).mid(from);
    return out;
}

QString RegEx::Replace() { return Replace(QString(lastTarget_), searchStartB_); }

std::vector<RegExReplacement> RegEx::Replacements(const QString &target, qsizetype start)
{
    std::vector<RegExReplacement> found;
    eachMatch(target, start, [&](const std::vector<qsizetype> &m) {
        found.push_back({m[0], m[1] - m[0], expand(m, target)});
        return true;
    });
    return found;
}
