/*
 * Installs the desktop component of a build into a temporary root and checks that the two files
 * found there, the menu entry and the metainfo, agree with each other. The install and the
 * validator run as child processes whose output is kept for the failure messages. Each installed
 * file is then read into a hash, by element path for the XML and by key for the entry, and the
 * test compares values across the two. The install has to succeed before anything can be read, so
 * its checks are fatal ones.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// An exitCode of -1 stands for a program that did not finish or that crashed.
struct ProcessResult {
    int exitCode = -1;
    QString output;
};

// Without an environment argument the child inherits this process's own.
ProcessResult runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess p;
    if (!environment.isEmpty())
        p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // The wait is two minutes at most. It also fails when the program could not be started, so a
    // missing executable ends here too.
    if (!p.waitForFinished(120000))
        return {-1, QStringLiteral("did not finish: ") + program};
    // After a crash exitCode() means nothing, so -1 is given in its place.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The first element at each path ("component/provides/binary") of an XML file: its text and
// attributes; "" for a file that is not well-formed XML.
struct Element {
    QString text;
    QXmlStreamAttributes attributes;
};

// A file that cannot be opened gives an empty hash, without the "" key that marks a parse error.
QHash<QString, Element> readElements(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, Element> found;
    // The names of the elements now open, outermost first. Joined with slashes they make the key:
    // component, provides, binary gives "component/provides/binary".
    QStringList open;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open.append(xml.name().toString());
            const QString at = open.join(QLatin1Char('/'));
            // Attributes stay those of the first element at a path; a later one with the same path
            // does not replace them.
            if (!found.contains(at))
                found.insert(at, {QString(), xml.attributes()});
        } else if (xml.isCharacters() && !open.isEmpty()) {
            // Text is appended, so elements that share a path run together: two mediatypes "a/b"
            // and "c/d" read as "a/bc/d". Trimming makes the indentation between elements add
            // nothing.
            found[open.join(QLatin1Char('/'))].text += xml.text().toString().trimmed();
        } else if (xml.isEndElement()) {
            open.removeLast();
        }
    }
    // A real element's key has at least one name in it, so the "" key cannot collide with one.
    if (xml.hasError())
        return {{QString(), {xml.errorString(), {}}}};
    return found;
}

// The keys of a desktop entry's main group.
QHash<QString, QString> readEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QString> keys;
    // Other groups may repeat keys such as Name or Exec, so the current group decides whether a
    // line counts.
    QString group;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('[')))
            group = line;
        else if (group == QLatin1String("[Desktop Entry]") && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

} // namespace

// What `cmake --install` puts on the desktop: the menu entry and, beside it, the metainfo file a
// software centre reads, which names that entry, says what the entry says and passes the
// desktop's own validator.
TEST(DesktopFiles, TheInstalledMetainfoDescribesTheInstalledEntryAndValidates)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the prefix, so /usr/share lands inside the temporary folder
    // and the system's own stays untouched.
    environment.insert(QStringLiteral("DESTDIR"), root.path());
    const ProcessResult install = runProgram(QStringLiteral(ORVELLA_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(ORVELLA_BUILD_DIR), QStringLiteral("--prefix"),
                             QStringLiteral("/usr"), QStringLiteral("--component"), QStringLiteral("desktop")},
                            environment);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    const QString share = root.path() + QStringLiteral("/usr/share");
    const QString entryPath = share + QStringLiteral("/applications/orvella.desktop");
    ASSERT_TRUE(QFile::exists(entryPath)) << install.output.toStdString();
    // Found by pattern, not by name, so that the name can be checked against the component's id
    // below.
    const QStringList metainfos = QDir(share + QStringLiteral("/metainfo"))
                                      .entryList({QStringLiteral("*.metainfo.xml")}, QDir::Files);
    ASSERT_EQ(metainfos.size(), 1) << install.output.toStdString();
    const QString metainfoPath = share + QStringLiteral("/metainfo/") + metainfos.first();

    const ProcessResult validate = runProgram(QStringLiteral("appstreamcli"),
                             {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfoPath});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();

    const QHash<QString, Element> metainfo = readElements(metainfoPath);
    ASSERT_FALSE(metainfo.contains(QString())) << metainfo.value(QString()).text.toStdString();
    // A path or attribute the file lacks reads as an empty string.
    auto text = [&metainfo](const char *path) { return metainfo.value(QString::fromLatin1(path)).text; };
    auto attribute = [&metainfo](const char *path, const char *name) {
        return metainfo.value(QString::fromLatin1(path)).attributes.value(QString::fromLatin1(name)).toString();
    };
    EXPECT_EQ(attribute("component", "type"), "desktop-application");
    EXPECT_EQ(metainfos.first(), text("component/id") + ".metainfo.xml") << "the file is named for its component";

    const QHash<QString, QString> entry = readEntry(entryPath);
    EXPECT_EQ(attribute("component/launchable", "type"), "desktop-id");
    EXPECT_EQ(text("component/launchable"), "orvella.desktop");
    EXPECT_EQ(text("component/name"), entry.value("Name"));
    EXPECT_EQ(text("component/summary"), entry.value("Comment"));
    // With its semicolons removed, "a/b;c/d;" becomes "a/bc/d", the form readElements() gives to
    // several mediatypes.
    EXPECT_EQ(text("component/provides/mediatype"),
              QString(entry.value("MimeType")).remove(QLatin1Char(';')));
    // Only the program's name counts: "app %F" gives "app".
    EXPECT_EQ(text("component/provides/binary"),
              entry.value("Exec").section(QLatin1Char(' '), 0, 0));
    // The attribute comes from the first release listed, so the entry for the version being built
    // has to stand at the top.
    EXPECT_EQ(attribute("component/releases/release", "version"), ORVELLA_VERSION) << "the release this build is";
}
