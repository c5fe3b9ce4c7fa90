#include "src/shared/SupportFolder.h"

#include "src/shared/FileUtils.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RunningVersion.h"

#include "platform/core/Strings.h"
#include "platform/files/SpecialFolder.h"

namespace GlobalsModule {

namespace {

bool present(const FolderItem &f)
{
    return f && f.Exists();
}

// The child of a folder looked up by short name, or that folder's own (missing) item.
FolderItem childOf(const QString &folderName, const QString &child)
{
    const FolderItem folder = returnSupportFileLocation(folderName);
    if (!present(folder))
        return folder;
    return folder.Child(child);
}

} // namespace

FolderItem returnSupportFileLocation(const QString &name)
{
    const FolderItem data = SpecialFolder::ApplicationData();
    const FolderItem support = data ? data.Child(FileUtils::returnAppName()) : FolderItem();
    if (name.isEmpty())
        return support;
    if (!present(support))
        return support;

    struct Row {
        const char *name;
        const char *folder; // nullptr: a child of the support folder
        const char *child;
    };
    static const Row rows[] = {
        {"HTML Templates", nullptr, "HTML Templates"},
        {"templates", nullptr, "templates"},
        {"Default Template", "templates", "Default Template"},
        {"Glossaries", nullptr, "Glossaries"},
        {"Scripts", nullptr, "Scripts"},
        {"Unused Scripts", "Scripts", "Unused Scripts"},
        {"ovmanual_html", "Documentation", "ovmanual_html"},
        {"ovscripting_html", "Documentation", "ovscripting_html"},
        {"Orvella Manual.pdf", "Documentation", "Orvella Manual.pdf"},
        {"Orvella Scripting Manual.pdf", "Documentation", "Orvella Scripting Manual.pdf"},
        {"EnglishUS", "Dictionaries", "EnglishUS.txt"},
        {"EnglishUSdx", "Dictionaries", "EnglishUSdx.txt"},
        {"userdictionary.txt", "Dictionaries", "userdictionary.txt"},
    };
    for (const Row &row : rows) {
        if (!SameText(name, QString::fromLatin1(row.name)))
            continue;
        if (!row.folder)
            return support.Child(QString::fromLatin1(row.child));
        return childOf(QString::fromLatin1(row.folder), QString::fromLatin1(row.child));
    }
    return support.Child(name);
}

bool isMissingSupport()
{
    static const char *const required[] = {"", "Documentation", "Dictionaries", "HTML Templates",
                                           "templates", "Glossaries", "Scripts"};
    for (const char *name : required) {
        if (!present(returnSupportFileLocation(QString::fromLatin1(name))))
            return true;
    }
    return false;
}

bool isNewerVersion()
{
    return RunningVersion::compareWithRunning(gLastRunVersion) < 0;
}

void initSpelling()
{
    if (!initSpellingSystem)
        return;
    if (showBusyStatus)
        showBusyStatus(QStringLiteral("Loading spelling dictionaries..."));
    initSpellingSystem(returnSupportFileLocation(QStringLiteral("EnglishUS")),
                       returnSupportFileLocation(QStringLiteral("EnglishUSdx")),
                       returnSupportFileLocation(QStringLiteral("userdictionary.txt")));
    if (showBusyStatus)
        showBusyStatus(QString());
}

} // namespace GlobalsModule
