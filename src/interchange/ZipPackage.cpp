/*
 * Collects members and turns them into one archive without touching the disk: libzip writes into a
 * memory source, which is read back once the archive is closed. A failure up to and including the
 * close returns nothing and keeps the members, whereas a run that gets past it clears them.
 */
#include "src/interchange/ZipPackage.h"

#include <zip.h>

#include <cstdio>

namespace {

// The fastest deflate level: a novel's markup still shrinks to about a third, in a fraction of
// the time the default level takes.
constexpr zip_uint32_t kDeflateLevel = 1;

QString libraryError(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

void ZipPackage::add(const QString &name, QByteArray content, Method method)
{
    members_.push_back({name.toUtf8(), std::move(content), method});
}

QByteArray ZipPackage::bytes()
{
    // An empty error_ is what tells a completed member loop from a broken one further down, so an
    // earlier call's message must go first.
    error_.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *archive = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!archive) {
        error_ = libraryError(&error);
        zip_error_fini(&error);
        return {};
    }
    zip_t *zip = zip_open_from_source(archive, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        error_ = libraryError(&error);
        zip_source_free(archive);
        zip_error_fini(&error);
        return {};
    }
    // The buffer outlives the archive handle: its bytes are read after zip_close.
    zip_source_keep(archive);
    for (const Member &m : members_) {
        // The final 0 leaves ownership of the bytes with members_; libzip reads them only in
        // zip_close, so the list must not change before then.
        zip_source_t *source = zip_source_buffer(zip, m.content.constData(), zip_uint64_t(m.content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, m.name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // zip_file_add takes over the source only when it succeeds. A name already in the archive
        // makes it fail, and with it the whole call.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            error_ = QString::fromLocal8Bit(zip_strerror(zip));
            break;
        }
        if (m.method == Method::Stored)
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel);
    }
    if (!error_.isEmpty()) {
        zip_discard(zip);
        zip_source_free(archive);
        zip_error_fini(&error);
        return {};
    }
    // A failed zip_close leaves the handle open, so its message is read first and zip_discard then
    // releases it.
    if (zip_close(zip) < 0) {
        error_ = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        zip_source_free(archive);
        zip_error_fini(&error);
        return {};
    }
    QByteArray out;
    if (zip_source_open(archive) == 0) {
        zip_source_seek(archive, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(archive);
        zip_source_seek(archive, 0, SEEK_SET);
        out.resize(qsizetype(size > 0 ? size : 0));
        if (size > 0 && zip_source_read(archive, out.data(), zip_uint64_t(size)) != size) {
            error_ = libraryError(zip_source_error(archive));
            out.clear();
        }
        zip_source_close(archive);
    } else {
        error_ = libraryError(zip_source_error(archive));
    }
    zip_source_free(archive);
    zip_error_fini(&error);
    members_.clear();
    return out;
}
