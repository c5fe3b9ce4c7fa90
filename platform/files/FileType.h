#pragma once

#include <QString>
#include <QStringList>

// One row of the program's file-type table: a name, the file-name extensions it covers
// (";"-separated, each with or without its leading "."), and the Mac type and creator codes
// (four characters each, or empty).
class FileType {
public:
    FileType() = default;
    FileType(QString name, QString extensions, QString macType = {}, QString macCreator = {})
        : name_(std::move(name)), extensions_(std::move(extensions)), macType_(std::move(macType)),
          macCreator_(std::move(macCreator)) {}

    const QString &Name() const { return name_; }
    void setName(const QString &v) { name_ = v; }
    // The name dialogs show ("Rich Text Format"); the name itself when none was given.
    const QString &DisplayName() const { return displayName_.isEmpty() ? name_ : displayName_; }
    void setDisplayName(const QString &v) { displayName_ = v; }
    const QString &Extensions() const { return extensions_; }
    void setExtensions(const QString &v) { extensions_ = v; }
    const QString &MacType() const { return macType_; }
    void setMacType(const QString &v) { macType_ = v; }
    const QString &MacCreator() const { return macCreator_; }
    void setMacCreator(const QString &v) { macCreator_ = v; }

    // The extensions without their dots, empty ones dropped: ".ovs;ovscript" -> {"ovs", "ovscript"}.
    QStringList extensionList() const;
    // True when the file name ends in "." and one of the extensions, ignoring case.
    bool matchesFileName(const QString &fileName) const;

    friend bool operator==(const FileType &, const FileType &) = default;

private:
    QString name_;
    QString displayName_;
    QString extensions_;
    QString macType_;
    QString macCreator_;
};

// The program's file-type table, filled by the application at start-up. Rows keep the order in
// which they were first added; adding a row whose name is already present (ignoring case)
// replaces that row in its place.
namespace FileTypeRegistry {
void add(const FileType &type);
void clear();
const QList<FileType> &rows();
// The row of that name, ignoring case; nullptr when there is none.
const FileType *byName(const QString &name);
// The first row whose extensions match the file name; nullptr when none does.
const FileType *forFileName(const QString &fileName);
} // namespace FileTypeRegistry
