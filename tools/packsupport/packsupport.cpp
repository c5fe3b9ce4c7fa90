// Packs a folder tree into the support-folder package: a single-file virtual volume holding the
// tree, written out as Base64 text (lines of 76 characters). Run at build time on
// resources/support, so the packaged contents are always those in the repository, and on the
// folders of files made at build time (the dictionaries, the manuals' PDF files), whose trees are
// merged into the first: a folder present in both is one folder, a file in both is an error.
//
//   packsupport <source folder> <output text file> [<more source folders>...]
#include "platform/core/Base64.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/VirtualVolume.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool fail(const QString &message)
{
    std::fprintf(stderr, "packsupport: %s\n", qPrintable(message));
    return false;
}

// Copies the members of a native folder into a volume folder, in the folder's order.
bool packFolder(const FolderItem &from, const FolderItem &to)
{
    const int count = from.Count();
    for (int i = 1; i <= count; ++i) {
        const FolderItem item = from.Item(i);
        if (item.IsAlias())
            return fail(item.NativePath() + QStringLiteral(": symbolic links are not packed"));
        FolderItem member = to.Child(item.Name());
        if (!member)
            return fail(item.NativePath() + QStringLiteral(": bad name"));
        if (item.Directory()) {
            if (member.Exists() && member.Directory()) {
                if (!packFolder(item, member))
                    return false;
                continue;
            }
            member.CreateAsFolder();
            if (member.LastErrorCode() != 0)
                return fail(item.NativePath() + QStringLiteral(": cannot make the folder"));
            member.setVisible(item.Visible());
            if (!packFolder(item, member))
                return false;
            continue;
        }
        if (member.Exists())
            return fail(item.NativePath() + QStringLiteral(": packed twice"));
        QFile source(item.NativePath());
        if (!source.open(QIODevice::ReadOnly))
            return fail(item.NativePath() + QStringLiteral(": cannot read"));
        auto out = member.CreateBinaryFile(item.MacType());
        if (!out)
            return fail(item.NativePath() + QStringLiteral(": cannot add to the package"));
        out->Write(source.readAll());
        out->Close();
        member.setVisible(item.Visible());
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fail(QStringLiteral("usage: packsupport <source folder> <output text file> [<more source folders>...]"));
        return 2;
    }
    const FolderItem source = GetFolderItem(QDir(args.at(1)).absolutePath());
    if (!source || !source.Directory()) {
        fail(args.at(1) + QStringLiteral(": not a folder"));
        return 1;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return 1;
    }
    FolderItem volumeFile = GetFolderItem(work.path() + QStringLiteral("/support.vv"));
    {
        auto volume = volumeFile.CreateVirtualVolume();
        if (!volume) {
            fail(QStringLiteral("cannot make the volume"));
            return 1;
        }
        if (!packFolder(source, volume->Root()))
            return 1;
        for (int i = 3; i < args.size(); ++i) {
            const FolderItem more = GetFolderItem(QDir(args.at(i)).absolutePath());
            if (!more || !more.Directory()) {
                fail(args.at(i) + QStringLiteral(": not a folder"));
                return 1;
            }
            if (!packFolder(more, volume->Root()))
                return 1;
        }
        const QString error = volume->Save();
        if (!error.isEmpty()) {
            fail(error);
            return 1;
        }
    }
    QFile packed(volumeFile.NativePath());
    if (!packed.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read the volume back"));
        return 1;
    }
    QSaveFile out(QDir(args.at(2)).absolutePath());
    if (!out.open(QIODevice::WriteOnly)) {
        fail(args.at(2) + QStringLiteral(": cannot write"));
        return 1;
    }
    out.write(EncodeBase64(packed.readAll(), 76).toLatin1());
    out.write("\n");
    if (!out.commit()) {
        fail(args.at(2) + QStringLiteral(": cannot write"));
        return 1;
    }
    return 0;
}
