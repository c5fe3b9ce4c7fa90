#include "platform/graphics/FontTable.h"

#include <QFontDatabase>

#include <atomic>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>

namespace {

// The kind of each classic name, asked of fontconfig after the name itself. Keys in lower case.
const QHash<QString, const char *> &classicKinds()
{
    static const QHash<QString, const char *> table = {
        {QStringLiteral("monaco"), "monospace"},       {QStringLiteral("courier"), "monospace"},
        {QStringLiteral("courier new"), "monospace"},  {QStringLiteral("menlo"), "monospace"},
        {QStringLiteral("andale mono"), "monospace"},  {QStringLiteral("lucida console"), "monospace"},
        {QStringLiteral("geneva"), "sans-serif"},      {QStringLiteral("helvetica"), "sans-serif"},
        {QStringLiteral("helvetica neue"), "sans-serif"}, {QStringLiteral("arial"), "sans-serif"},
        {QStringLiteral("lucida grande"), "sans-serif"}, {QStringLiteral("chicago"), "sans-serif"},
        {QStringLiteral("charcoal"), "sans-serif"},    {QStringLiteral("verdana"), "sans-serif"},
        {QStringLiteral("tahoma"), "sans-serif"},      {QStringLiteral("trebuchet ms"), "sans-serif"},
        {QStringLiteral("times"), "serif"},            {QStringLiteral("times new roman"), "serif"},
        {QStringLiteral("new york"), "serif"},         {QStringLiteral("palatino"), "serif"},
        {QStringLiteral("georgia"), "serif"},          {QStringLiteral("book antiqua"), "serif"},
    };
    return table;
}

bool isSystem(const QString &key) { return key == QLatin1String("system"); }
bool isSmallSystem(const QString &key) { return key == QLatin1String("smallsystem"); }

// ASCII-only folding: font names are codes here, not prose.
QString key(const QString &name)
{
    QString k = name.trimmed();
    for (QChar &c : k)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return k;
}

// "Nimbus Sans [urw]", as a font menu of another program may have stored it: the family without
// its foundry.
QString withoutFoundry(const QString &name)
{
    QString n = name.trimmed();
    if (n.endsWith(QLatin1Char(']'))) {
        const qsizetype open = n.lastIndexOf(QLatin1String(" ["));
        if (open > 0)
            n = n.left(open).trimmed();
    }
    return n;
}

QString lookUpUiFamily(QFontDatabase::SystemFont which)
{
    const QString family = QFontDatabase::systemFont(which).family();
    // Some platforms (the offscreen one among them) report no real family; the UI then uses sans.
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        return QString();
    return family;
}

struct Lookup {
    QMutex mutex;
    FcConfig *testConfig = nullptr; // owned; nullptr: the system's current configuration
    QHash<QString, QString> families; // by key
};

Lookup &lookup()
{
    static Lookup l;
    return l;
}

// fontconfig's best match for the families of the pattern after its substitution rules. A face
// belongs to several families ("DejaVu Sans" and "DejaVu Sans Condensed"): the one asked for, when
// it is among them, else the first. Empty when fontconfig has no fonts at all.
QString bestMatch(FcConfig *config, FcPattern *pattern, const QString &asked)
{
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(config, pattern, &result);
    QString family;
    if (match) {
        FcChar8 *value = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
            const QString candidate = QString::fromUtf8(reinterpret_cast<const char *>(value));
            if (i == 0)
                family = candidate;
            if (key(candidate) == key(asked)) {
                family = candidate;
                break;
            }
        }
        FcPatternDestroy(match);
    }
    return family;
}

QString matchFor(FcConfig *config, const QString &name, const char *kind)
{
    FcPattern *pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    if (!utf8.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    if (kind)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(kind));
    const QString family = bestMatch(config, pattern, name);
    FcPatternDestroy(pattern);
    return family;
}

// The family drawn for a name: fontconfig's own answer for it, which its rules make the
// metric-compatible twin where one is installed (Times -> Liberation Serif). Where that answer is
// only fontconfig's fallback for names it does not know (its default sans-serif), a classic name
// draws its kind instead: "Monaco" is a monospace face whatever the machine's default is.
QString substitute(FcConfig *config, const QString &name, const char *kind)
{
    const QString alone = matchFor(config, name, nullptr);
    if (!kind || alone != matchFor(config, QString(), nullptr))
        return alone;
    return matchFor(config, name, kind);
}

QString lookUp(const QString &name, const QString &k)
{
    Lookup &l = lookup();
    QMutexLocker lock(&l.mutex);
    const auto known = l.families.constFind(k);
    if (known != l.families.constEnd())
        return *known;
    const auto kind = classicKinds().constFind(k);
    QString family = substitute(l.testConfig, name, kind == classicKinds().constEnd() ? nullptr : *kind);
    // Without any font fontconfig can name, the name stays (the font system draws what it can).
    if (family.isEmpty())
        family = name;
    l.families.insert(k, family);
    return family;
}

// Asked once: the font database look-up is slow and the answer does not change while we run.
QString uiFamily(QFontDatabase::SystemFont which)
{
    static const QString general = lookUpUiFamily(QFontDatabase::GeneralFont);
    static const QString smallest = lookUpUiFamily(QFontDatabase::SmallestReadableFont);
    const QString &chosen = which == QFontDatabase::SmallestReadableFont ? smallest : general;
    return chosen.isEmpty() ? lookUp(QString(), QStringLiteral("\x01sans")) : chosen;
}

} // namespace

namespace FontTable {

namespace {
std::atomic<int> &changes()
{
    static std::atomic<int> count {0};
    return count;
}
} // namespace

QString family(const QString &name)
{
    const QString plain = withoutFoundry(name);
    const QString k = key(plain);
    if (k.isEmpty() || isSystem(k))
        return uiFamily(QFontDatabase::GeneralFont);
    if (isSmallSystem(k))
        return uiFamily(QFontDatabase::SmallestReadableFont);
    return lookUp(plain, k);
}

int defaultSize(const QString &name)
{
    return isSmallSystem(key(name)) ? 10 : 12;
}

int pixelSize(const QString &name, double size)
{
    if (size == 0 || size != size)  // NaN too
        return defaultSize(name);
    const int px = static_cast<int>(size + 0.5);
    return px < 1 ? 1 : (px > 4096 ? 4096 : px);
}

QFont font(const QString &name, double size, bool bold, bool italic, bool underline)
{
    QFont f(family(name));
    f.setPixelSize(pixelSize(name, size));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Pixel-exact, machine-independent metrics: no hinting-dependent widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool setTestConfiguration(const QString &fontsConf)
{
    FcConfig *config = nullptr;
    if (!fontsConf.isEmpty()) {
        config = FcConfigCreate();
        const QByteArray path = fontsConf.toUtf8();
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(path.constData()), FcTrue)
            || !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            return false;
        }
    }
    Lookup &l = lookup();
    QMutexLocker lock(&l.mutex);
    if (l.testConfig)
        FcConfigDestroy(l.testConfig);
    l.testConfig = config;
    l.families.clear();
    changes().fetch_add(1);
    return true;
}

int configurationChanges()
{
    return changes().load();
}

} // namespace FontTable
