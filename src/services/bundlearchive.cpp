/*
 * Keeps named byte arrays in memory and converts them to and from a zip file through libzip. add()
 * collects the entries, and write() packs them into a temporary file beside the target, which is
 * renamed over it at the end. read() is static and fills a list given by the caller, not an
 * archive object. Failures return false through fail(), with the reason in the optional error
 * string.
 */
#include "services/bundlearchive.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <filesystem>
#include <system_error>

namespace tk {

namespace {

constexpr zip_uint32_t OwnerOnlyFile = 0100600; // a regular file, rw-------

// libzip takes file names in the system's encoding, but UTF-8 on Windows.
QByteArray zipName(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

std::filesystem::path fsPath(const QString &path)
{
    // Goes through UTF-16, which the path class converts to the system's own encoding.
    return std::filesystem::path(path.toStdU16String());
}

QString zipMessage(zip_t *zip)
{
    return QString::fromLocal8Bit(zip_strerror(zip));
}

QString openMessage(int code)
{
    // When zip_open fails there is no archive to ask, only a code. The text belongs to the error
    // object, so it is copied before zip_error_fini.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

void BundleArchive::add(const QString &name, const QByteArray &bytes)
{
    // A replaced entry keeps its place in the list, and so its place in the archive.
    for (BundleEntry &entry : m_entries) {
        if (entry.name == name) {
            entry.bytes = bytes;
            return;
        }
    }
    m_entries.append({name, bytes});
}

bool BundleArchive::write(const QString &path, QString *error) const
{
    const QFileInfo target(path);
    if (target.isDir())
        return fail(error, QStringLiteral("%1 is a folder").arg(path));
    // Beside the target, so that the rename stays within one file system.
    QTemporaryFile aside(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                         QStringLiteral(".XXXXXX"));
    if (!aside.open())
        return fail(error, QStringLiteral("cannot write in %1: %2")
                               .arg(target.absolutePath(), aside.errorString()));
    // Only the reserved name is needed from here on; libzip opens the file itself. On the early
    // returns below, the temporary file's destructor removes it.
    aside.close();

    int code = 0;
    // ZIP_TRUNCATE makes libzip start from nothing instead of reading the empty file as an
    // archive.
    zip_t *zip = zip_open(zipName(aside.fileName()).constData(), ZIP_TRUNCATE, &code);
    if (!zip)
        return fail(error, openMessage(code));
    for (const BundleEntry &entry : m_entries) {
        // The bytes stay with this object until zip_close has read them.
        zip_source_t *source =
            zip_source_buffer(zip, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, entry.name.toUtf8().constData(),
                                                        source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                         : -1;
        // Unpacked, the parts stay the owner's alone, as the archive is.
        if (index < 0 ||
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             OwnerOnlyFile << 16) < 0) {
            // The message is copied first, because zip_discard frees the archive that holds it.
            const QString why = zipMessage(zip);
            if (index < 0) // once added, the archive owns it
                zip_source_free(source);
            zip_discard(zip);
            return fail(error, QStringLiteral("%1: %2").arg(entry.name, why));
        }
    }
    // This is where libzip reads the buffers and writes the file. If it fails the archive is still
    // open and must be discarded.
    if (zip_close(zip) != 0) {
        const QString why = zipMessage(zip);
        zip_discard(zip);
        return fail(error, why);
    }
    std::error_code renamed;
    // Unlike QFile::rename, this replaces a target that already exists.
    std::filesystem::rename(fsPath(aside.fileName()), fsPath(path), renamed);
    if (renamed)
        return fail(error, QString::fromLocal8Bit(renamed.message()));
    // The temporary name is gone after the rename, so there is nothing left to remove.
    aside.setAutoRemove(false);
    return true;
}

bool BundleArchive::read(const QString &path, QList<BundleEntry> &entries, QString *error)
{
    int code = 0;
    zip_t *zip = zip_open(zipName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip)
        return fail(error, openMessage(code));
    // A failed open leaves the caller's list alone; a failure further on leaves it with the
    // entries read so far, so use it only on true.
    entries.clear();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_file_t *file = nullptr;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 ||
            !(file = zip_fopen_index(zip, zip_uint64_t(i), 0))) {
            const QString why = zipMessage(zip);
            zip_discard(zip);
            return fail(error, why);
        }
        QByteArray bytes(qsizetype(stat.size), '\0');
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // zip_fread gives a negative number on an error and a smaller one on a short read; both
        // end here.
        if (got != zip_int64_t(stat.size)) {
            zip_discard(zip);
            return fail(error, QStringLiteral("%1: cut short").arg(QString::fromUtf8(stat.name)));
        }
        entries.append({QString::fromUtf8(stat.name), bytes});
    }
    // Nothing was changed, so the archive is freed without writing.
    zip_discard(zip);
    return true;
}

} // namespace tk
