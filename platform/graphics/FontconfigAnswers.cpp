#include "platform/graphics/FontconfigAnswers.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using SubstituteFunction = FcBool (*)(FcConfig *, FcPattern *, FcMatchKind);
using MatchFunction = FcPattern *(*)(FcConfig *, FcPattern *, FcResult *);

// fontconfig's own, after this program's in the order the dynamic linker searches.
template <typename F>
F fontconfigs(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Where fontconfig's own cannot be found (the program is always linked with it), each question
// fails as fontconfig's do when they cannot answer.
SubstituteFunction realSubstitute()
{
    static const SubstituteFunction f = [] {
        const SubstituteFunction found = fontconfigs<SubstituteFunction>("FcConfigSubstitute");
        return found ? found : +[](FcConfig *, FcPattern *, FcMatchKind) -> FcBool { return FcFalse; };
    }();
    return f;
}

MatchFunction realMatch()
{
    static const MatchFunction f = [] {
        const MatchFunction found = fontconfigs<MatchFunction>("FcFontMatch");
        return found ? found : +[](FcConfig *, FcPattern *, FcResult *result) -> FcPattern * {
            if (result)
                *result = FcResultNoMatch;
            return nullptr;
        };
    }();
    return f;
}

template <typename T>
void append(std::string &out, const T &value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The pattern written out whole, in its own order of objects: each object's name, then each of
// its values' type, binding and value. False where a value cannot be compared so (a character
// set, a language set, a face).
bool writeOut(const FcPattern *pattern, std::string &out)
{
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    for (bool more = FcPatternIterIsValid(pattern, &it); more; more = FcPatternIterNext(pattern, &it)) {
        out.append(FcPatternIterGetObject(pattern, &it));
        out.push_back('\0');
        const int count = FcPatternIterValueCount(pattern, &it);
        append(out, count);
        for (int i = 0; i < count; ++i) {
            FcValue v;
            FcValueBinding binding = FcValueBindingWeak;
            if (FcPatternIterGetValue(pattern, &it, i, &v, &binding) != FcResultMatch)
                return false;
            append(out, v.type);
            append(out, binding);
            switch (v.type) {
            case FcTypeVoid:
                break;
            case FcTypeInteger:
                append(out, v.u.i);
                break;
            case FcTypeDouble:
                append(out, v.u.d);
                break;
            case FcTypeBool:
                append(out, v.u.b);
                break;
            case FcTypeString: {
                const char *s = reinterpret_cast<const char *>(v.u.s);
                out.append(s, std::strlen(s) + 1);
                break;
            }
            case FcTypeMatrix:
                append(out, *v.u.m);
                break;
            case FcTypeRange: {
                double begin = 0;
                double end = 0;
                FcRangeGetDouble(v.u.r, &begin, &end);
                append(out, begin);
                append(out, end);
                break;
            }
            default:
                return false;
            }
        }
    }
    return true;
}

// pattern made to hold what from holds, value for value: the values are added in their order,
// with their bindings. False where from has a binding that cannot be added so ("same").
bool copyInto(FcPattern *pattern, const FcPattern *from)
{
    std::vector<const char *> objects;
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    for (bool more = FcPatternIterIsValid(pattern, &it); more; more = FcPatternIterNext(pattern, &it))
        objects.push_back(FcPatternIterGetObject(pattern, &it));
    for (const char *object : objects)
        FcPatternDel(pattern, object);
    FcPatternIterStart(from, &it);
    for (bool more = FcPatternIterIsValid(from, &it); more; more = FcPatternIterNext(from, &it)) {
        const char *object = FcPatternIterGetObject(from, &it);
        const int count = FcPatternIterValueCount(from, &it);
        for (int i = 0; i < count; ++i) {
            FcValue v;
            FcValueBinding binding = FcValueBindingWeak;
            FcPatternIterGetValue(from, &it, i, &v, &binding);
            if (binding == FcValueBindingWeak)
                FcPatternAddWeak(pattern, object, v, FcTrue);
            else if (binding == FcValueBindingStrong)
                FcPatternAdd(pattern, object, v, FcTrue);
            else
                return false;
        }
    }
    return true;
}

// What the answers of the current configuration depend on besides the question: the
// configuration and the fonts it holds (the framework adds application fonts to the same one).
struct Generation {
    FcConfig *config = nullptr;
    FcFontSet *system = nullptr;
    int systemFonts = 0;
    FcFontSet *application = nullptr;
    int applicationFonts = 0;
    friend bool operator==(const Generation &, const Generation &) = default;
};

Generation generationOf(FcConfig *config)
{
    Generation g;
    g.config = config;
    g.system = FcConfigGetFonts(config, FcSetSystem);
    g.systemFonts = g.system ? g.system->nfont : 0;
    g.application = FcConfigGetFonts(config, FcSetApplication);
    g.applicationFonts = g.application ? g.application->nfont : 0;
    return g;
}

struct Answer {
    FcPattern *pattern = nullptr; // owned; nullptr: no match
    FcResult result = FcResultNoMatch;
};

// A few fonts in a few sizes for every thread that draws: a document's styles come to some
// hundreds of questions. Past this many, answers are no longer kept.
constexpr std::size_t kMostKept = 4096;

// The answers kept, under mutex. Never destroyed: fontconfig may be asked until the end.
struct Kept {
    std::mutex mutex;
    Generation generation;
    // By the question written out (the kind of substitution first).
    std::unordered_map<std::string, FcPattern *> substituted;
    std::unordered_map<std::string, Answer> matched;
    std::atomic<long long> asked{0};
    std::atomic<long long> answered{0};

    // The answers of the current configuration as it stands now; false where config is another.
    bool holdFor(FcConfig *config)
    {
        FcConfig *current = FcConfigGetCurrent();
        if (config && config != current)
            return false;
        const Generation now = generationOf(current);
        if (now != generation) {
            clear();
            generation = now;
        }
        return true;
    }

    // Whether an answer to a question asked in that generation may be kept, in a table of size.
    bool mayKeep(FcConfig *config, const Generation &asked, std::size_t size)
    {
        return holdFor(config) && generation == asked && size < kMostKept;
    }

    void clear()
    {
        for (auto &[question, pattern] : substituted)
            FcPatternDestroy(pattern);
        for (auto &[question, answer] : matched) {
            if (answer.pattern)
                FcPatternDestroy(answer.pattern);
        }
        substituted.clear();
        matched.clear();
    }
};

Kept &kept()
{
    static Kept *k = new Kept;
    return *k;
}

} // namespace

extern "C" FcBool FcConfigSubstitute(FcConfig *config, FcPattern *pattern, FcMatchKind kind)
{
    Kept &k = kept();
    std::string question;
    append(question, kind);
    if (!pattern || !writeOut(pattern, question))
        return realSubstitute()(config, pattern, kind);
    // An answer is kept for the generation it was asked in.
    Generation asked;
    {
        const std::lock_guard lock(k.mutex);
        if (!k.holdFor(config))
            return realSubstitute()(config, pattern, kind);
        asked = k.generation;
        k.asked.fetch_add(1, std::memory_order_relaxed);
        const auto found = k.substituted.find(question);
        if (found != k.substituted.end() && copyInto(pattern, found->second)) {
            k.answered.fetch_add(1, std::memory_order_relaxed);
            return FcTrue;
        }
    }
    const FcBool done = realSubstitute()(config, pattern, kind);
    if (!done)
        return done;
    // Kept only where a copy of the answer is the answer, bindings and all.
    std::string answer;
    if (!writeOut(pattern, answer))
        return done;
    FcPattern *copy = FcPatternCreate();
    std::string copied;
    if (!copy || !copyInto(copy, pattern) || !writeOut(copy, copied) || copied != answer) {
        if (copy)
            FcPatternDestroy(copy);
        return done;
    }
    const std::lock_guard lock(k.mutex);
    if (k.mayKeep(config, asked, k.substituted.size()) && k.substituted.try_emplace(question, copy).second)
        return done;
    FcPatternDestroy(copy);
    return done;
}

extern "C" FcPattern *FcFontMatch(FcConfig *config, FcPattern *pattern, FcResult *result)
{
    Kept &k = kept();
    std::string question;
    if (!pattern || !writeOut(pattern, question))
        return realMatch()(config, pattern, result);
    Generation asked;
    {
        const std::lock_guard lock(k.mutex);
        if (!k.holdFor(config))
            return realMatch()(config, pattern, result);
        asked = k.generation;
        k.asked.fetch_add(1, std::memory_order_relaxed);
        const auto found = k.matched.find(question);
        if (found != k.matched.end()) {
            k.answered.fetch_add(1, std::memory_order_relaxed);
            if (result)
                *result = found->second.result;
            return found->second.pattern ? FcPatternDuplicate(found->second.pattern) : nullptr;
        }
    }
    FcResult found = FcResultNoMatch;
    FcPattern *match = realMatch()(config, pattern, &found);
    if (result)
        *result = found;
    FcPattern *copy = match ? FcPatternDuplicate(match) : nullptr;
    if (match && !copy)
        return match;
    const std::lock_guard lock(k.mutex);
    if (!k.mayKeep(config, asked, k.matched.size()) || !k.matched.try_emplace(question, Answer{copy, found}).second) {
        if (copy)
            FcPatternDestroy(copy);
    }
    return match;
}

namespace FontconfigAnswers {

Counts counts()
{
    return {kept().asked.load(), kept().answered.load()};
}

} // namespace FontconfigAnswers
