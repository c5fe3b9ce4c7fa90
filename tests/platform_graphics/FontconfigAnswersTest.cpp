/*
 * Checks that the fontconfig functions this program puts in front of the library's own give the
 * library's answers, also when a question is answered from what was kept. The same question goes
 * through both routes: a direct call reaches this program's functions, a looked-up pointer reaches
 * the library's. Patterns are turned into text before they are released, so that answers can be
 * compared at leisure. The tests then change what an answer depends on, the current configuration
 * and the fonts in it, and what a caller does with its answer. Fontconfig's current configuration
 * is shared by the whole process, so a test that replaces it must put it back.
 */
#include "platform/graphics/FontconfigAnswers.h"
#include "platform/testing/FontsConf.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// fontconfig's own functions, which this program's stand in front of.
FcBool fontconfigsSubstitute(FcConfig *config, FcPattern *pattern, FcMatchKind kind)
{
    using F = FcBool (*)(FcConfig *, FcPattern *, FcMatchKind);
    // RTLD_NEXT looks past the object that makes the call, so this finds the library's definition;
    // a plain call would reach this program's and compare it with itself. The static keeps the
    // pointer after the first lookup.
    static const F f = reinterpret_cast<F>(dlsym(RTLD_NEXT, "FcConfigSubstitute"));
    return f(config, pattern, kind);
}

// As with FcFontMatch itself, the pattern returned belongs to the caller.
FcPattern *fontconfigsMatch(FcConfig *config, FcPattern *pattern, FcResult *result)
{
    using F = FcPattern *(*)(FcConfig *, FcPattern *, FcResult *);
    static const F f = reinterpret_cast<F>(dlsym(RTLD_NEXT, "FcFontMatch"));
    return f(config, pattern, result);
}

// The pattern as text: its values as fontconfig writes them, then the binding of each.
std::string describe(const FcPattern *pattern)
{
    // A match may be null; as text it can still be compared, and a test can tell that nothing
    // matched.
    if (!pattern)
        return "(none)";
    // The string is allocated for the caller, hence FcStrFree once it is copied. The cast is there
    // because the function takes a non-const pattern.
    FcChar8 *unparsed = FcNameUnparse(const_cast<FcPattern *>(pattern));
    std::string text = unparsed ? reinterpret_cast<const char *>(unparsed) : "(unwritten)";
    FcStrFree(unparsed);
    text += " |";
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    // The validity check comes first so that an empty pattern adds nothing; after that
    // FcPatternIterNext says when the objects end.
    for (bool more = FcPatternIterIsValid(pattern, &it); more; more = FcPatternIterNext(pattern, &it)) {
        text += ' ';
        text += FcPatternIterGetObject(pattern, &it);
        text += ':';
        for (int i = 0; i < FcPatternIterValueCount(pattern, &it); ++i) {
            FcValue v;
            FcValueBinding binding = FcValueBindingWeak;
            // The value stays the pattern's own, so it is not destroyed here; only its binding is
            // used.
            FcPatternIterGetValue(pattern, &it, i, &v, &binding);
            // One letter a value: a family with a strong value and then a weak one gives "
            // family:sw". The unparsed text does not show bindings, yet they change how a family
            // ranks in matching.
            text += binding == FcValueBindingWeak ? 'w' : binding == FcValueBindingStrong ? 's' : '=';
        }
    }
    return text;
}

// A question as the framework asks it when it sets a font up.
FcPattern *question(const char *family, double pixelSize, int weight, int slant)
{
    // The caller must destroy the pattern.
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, slant);
    return pattern;
}

// Both stages are held as text, so an Answers outlives the patterns it was made from.
struct Answers {
    std::string substituted;
    std::string matched;
    FcResult result = FcResultNoMatch;
};

// The question substituted, defaulted and matched, through this program's functions or
// fontconfig's own.
Answers answersTo(const char *family, double pixelSize, int weight, int slant, bool own)
{
    FcPattern *pattern = question(family, pixelSize, weight, slant);
    Answers answers;
    if (own)
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    else
        fontconfigsSubstitute(nullptr, pattern, FcMatchPattern);
    // Described before FcDefaultSubstitute, which fills in further values of the same pattern;
    // here only the work of the rules shows.
    answers.substituted = describe(pattern);
    FcDefaultSubstitute(pattern);
    FcPattern *match = own ? FcFontMatch(nullptr, pattern, &answers.result)
                           : fontconfigsMatch(nullptr, pattern, &answers.result);
    answers.matched = describe(match);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return answers;
}

// Goes through this program's functions, so it may be given a kept answer. Size, weight and slant
// are fixed: two calls with one family ask the same question.
std::string matchedFamily(const char *family)
{
    FcPattern *pattern = question(family, 12, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *name = nullptr;
    // The name points into the match, so it is copied before the match is destroyed.
    std::string answer = match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch
                           ? reinterpret_cast<const char *>(name)
                           : std::string("(none)");
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return answer;
}

// A configuration of the system's rules with only the fonts of folder; made current while it
// stands, the system's own current again after.
class OwnConfiguration {
public:
    // A step that fails leaves made_ false and the system's configuration current, so a test must
    // check made() first.
    explicit OwnConfiguration(const QString &folder)
    {
        const QString path = writeFontsConf(dir_, {folder});
        if (path.isEmpty())
            return;
        // Taken before the switch: the reference keeps the system's configuration alive while
        // another is current.
        system_ = FcConfigReference(nullptr);
        config_ = FcConfigCreate();
        const QByteArray name = QFile::encodeName(path);
        if (FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8 *>(name.constData()), FcTrue)
            && FcConfigBuildFonts(config_))
            made_ = FcConfigSetCurrent(config_);
    }
    // The system's configuration is made current before the references are dropped. The temporary
    // folder goes last, as members are destroyed after this body.
    ~OwnConfiguration()
    {
        if (made_)
            FcConfigSetCurrent(system_);
        if (config_)
            FcConfigDestroy(config_);
        if (system_)
            FcConfigDestroy(system_);
    }
    // A copy would drop the same references a second time.
    OwnConfiguration(const OwnConfiguration &) = delete;
    OwnConfiguration &operator=(const OwnConfiguration &) = delete;

    bool made() const { return made_; }
    // Lent, not given: the destructor releases it.
    FcConfig *config() const { return config_; }

private:
    QTemporaryDir dir_;
    FcConfig *system_ = nullptr;
    FcConfig *config_ = nullptr;
    bool made_ = false;
};

// The library's answer is the measure. Only the third asking is counted: the first through this
// program may have to work the answer out, the repeat must not. One asking is two questions, a
// substitution and a match, hence the 2.
TEST(FontconfigAnswers, AQuestionAskedAgainGetsFontconfigsOwnAnswerFromWhatWasKept)
{
    struct Case {
        const char *family;
        double pixelSize;
        int weight;
        int slant;
    };
    const Case cases[] = {
        {"Nimbus Roman", 12, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
        {"Nimbus Roman", 14, FC_WEIGHT_BOLD, FC_SLANT_ITALIC},
        {"DejaVu Sans", 10, FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
        {"DejaVu Sans", 10.5, FC_WEIGHT_REGULAR, FC_SLANT_OBLIQUE},
        // Names the rules turn into others, and one no rule knows.
        {"Times", 12, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
        {"Helvetica", 11, FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
        {"monospace", 12, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
        {"No Such Family Anywhere", 13, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.pixelSize));
        const Answers fontconfigs = answersTo(c.family, c.pixelSize, c.weight, c.slant, false);
        const Answers first = answersTo(c.family, c.pixelSize, c.weight, c.slant, true);
        const FontconfigAnswers::Counts before = FontconfigAnswers::counts();
        const Answers again = answersTo(c.family, c.pixelSize, c.weight, c.slant, true);
        const FontconfigAnswers::Counts after = FontconfigAnswers::counts();
        EXPECT_EQ(after.asked - before.asked, 2);
        EXPECT_EQ(after.answered - before.answered, 2) << "both answers come from what was kept";
        for (const Answers *answers : {&first, &again}) {
            EXPECT_EQ(answers->substituted, fontconfigs.substituted);
            EXPECT_EQ(answers->matched, fontconfigs.matched);
            EXPECT_EQ(answers->result, fontconfigs.result);
        }
        // Two routes that both found nothing would agree as well; this rules that out.
        EXPECT_NE(fontconfigs.matched, "(none)");
    }
}

TEST(FontconfigAnswers, AnswersFollowTheCurrentConfigurationAndTheFontsAddedToIt)
{
    const QString urw = QStringLiteral("/usr/share/fonts/opentype/urw-base35");
    const char *dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(QFile::exists(urw) && QFile::exists(QString::fromLatin1(dejaVu)));
    // Asked before the switch, so that an answer for this question may already be kept when the
    // configuration changes.
    const std::string onTheSystem = matchedFamily("DejaVu Sans");
    EXPECT_EQ(onTheSystem, "DejaVu Sans");
    {
        OwnConfiguration own(urw);
        ASSERT_TRUE(own.made());
        const std::string without = matchedFamily("DejaVu Sans");
        EXPECT_NE(without, "DejaVu Sans");
        EXPECT_EQ(answersTo("DejaVu Sans", 12, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, true).matched,
                  answersTo("DejaVu Sans", 12, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, false).matched);
        // The application's own fonts, added as the framework adds them.
        ASSERT_TRUE(FcConfigAppFontAddFile(own.config(), reinterpret_cast<const FcChar8 *>(dejaVu)));
        // The question and the configuration are those of the call above; only the fonts in it
        // have changed, so the answer kept from that call must not be given.
        EXPECT_EQ(matchedFamily("DejaVu Sans"), "DejaVu Sans");
    }
    // The block's end made the system's configuration current again, and its answer must come back
    // with it.
    EXPECT_EQ(matchedFamily("DejaVu Sans"), onTheSystem);
}

TEST(FontconfigAnswers, AnAnswerGivenIsTheCallersOwn)
{
    FcPattern *pattern = question("DejaVu Sans", 12, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *first = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(first, nullptr);
    // Kept as text, since the pattern itself is about to be changed and destroyed.
    const std::string answer = describe(first);
    // The caller changes and lets go of its answer; the next caller's is untouched.
    FcPatternDel(first, FC_FAMILY);
    FcPatternAddString(first, FC_FAMILY, reinterpret_cast<const FcChar8 *>("Changed"));
    FcPatternDestroy(first);
    // The pattern is the one asked with before, so this is the same question and may be answered
    // from what was kept.
    FcPattern *second = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(describe(second), answer);
    FcPatternDestroy(second);
    FcPatternDestroy(pattern);
}

} // namespace
