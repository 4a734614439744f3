/*
 * Seals and opens a secret with libsodium under a key kept in a file. protect loads that key or
 * creates it on first use; unprotect only loads it, since a new key could not open older values. A
 * sealed value is the Base64 of nonce, authentication tag and ciphertext in that order, and both
 * methods depend on the same offsets.
 */
#include "update/secretprotector.h"

#include <QDir>
#include <QFileInfo>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory however the caller leaves.
struct KeyHolder
{
    Key key{};
    // sodium_memzero is not optimised away, as a plain memset on a dying object may be.
    ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

// Moves all of `size` bytes through read(2) or write(2), across interruptions.
template<typename Byte, typename Io>
bool transferAll(int fd, Byte *data, std::size_t size, Io io)
{
    std::size_t done = 0;
    while (done < size) {
        // Continues where the last call stopped: after 20 of 32 bytes, the next call asks for 12
        // at offset 20.
        const ssize_t n = io(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file when reading; treating it as failure also keeps the loop
        // from spinning.
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool readAll(int fd, unsigned char *data, std::size_t size)
{
    return transferAll(fd, data, size, ::read);
}

bool writeAll(int fd, const unsigned char *data, std::size_t size)
{
    return transferAll(fd, data, size, ::write);
}

// A key file is used only when it is a plain file of this user that nobody
// else can read or write, with exactly one key in it.
bool loadKey(const QByteArray &path, Key &key)
{
    // O_NOFOLLOW refuses a symbolic link in place of the key file, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {};
    // The checks use the open descriptor, not the path, so they concern the very file that is read
    // next. Mode 0640 leaves 040 after the mask and is refused; 0600 leaves 0.
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
                        info.st_size == off_t(key.size());
    const bool read = usable && readAll(fd, key.data(), key.size());
    ::close(fd);
    return read;
}

// A new key is written whole under a temporary name and then linked into
// place, so a reader never sees half a key and two programs starting at once
// end up sharing whichever key was placed first.
bool createKey(const QString &keyFile, Key &key)
{
    const QFileInfo info(keyFile);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    // The temporary file sits in the key's own folder because a hard link cannot cross file
    // systems. mkostemp replaces the X's in this buffer, which then holds the real name.
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return false;
    Key fresh{};
    randombytes_buf(fresh.data(), fresh.size());
    // The data is flushed before the link is made, so the final name should not lead to an
    // incomplete key after a crash.
    const bool written = writeAll(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(fresh.data(), fresh.size());
    bool placed = false;
    bool placedByOther = false;
    if (written) {
        // link fails when the name exists, where rename would replace a key another program
        // already uses. errno is read at once, before unlink can change it.
        placed = ::link(temporary.constData(), path.constData()) == 0;
        placedByOther = !placed && errno == EEXIST;
    }
    ::unlink(temporary.constData());
    // The key is read back from its final place, so both programs use the placed one. An existing
    // file that loadKey refuses is left alone, and the call fails.
    return (placed || placedByOther) && loadKey(path, key);
}

bool sodiumReady()
{
    // sodium_init returns 1 when it has already run, so repeated calls succeed.
    return sodium_init() >= 0;
}

} // namespace

std::optional<QByteArray> SecretProtector::protect(const QString &secret) const
{
    KeyHolder holder;
    if (!sodiumReady() ||
        (!loadKey(QFile::encodeName(m_keyFile), holder.key) && !createKey(m_keyFile, holder.key)))
        return std::nullopt;
    QByteArray message = secret.toUtf8();
    // Room for 24 bytes of nonce, 16 of tag and the message: a 10-byte secret takes 50 bytes, or
    // 68 characters of Base64.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) +
                          message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A nonce must not repeat under one key, so each value gets a fresh random one and carries it
    // in front.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce, holder.key.data());
    sodium_memzero(message.data(), std::size_t(message.size()));
    return sealed.toBase64();
}

std::optional<QString> SecretProtector::unprotect(const QByteArray &protectedText) const
{
    const auto decoded =
        QByteArray::fromBase64Encoding(protectedText, QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The length check keeps the subtraction below from going negative. Exactly 40 bytes is valid
    // and stands for an empty secret.
    if (!decoded || decoded.decoded.size() < overhead || !sodiumReady())
        return std::nullopt;
    KeyHolder holder;
    if (!loadKey(QFile::encodeName(m_keyFile), holder.key))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - overhead, Qt::Uninitialized);
    // The tag is verified first, so a different key or a single changed byte fails here. The
    // length passed still includes the tag; only the nonce is taken off.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(decoded.decoded.size()) - crypto_secretbox_NONCEBYTES,
                                   nonce, holder.key.data()) != 0)
        return std::nullopt;
    QString secret = QString::fromUtf8(message);
    sodium_memzero(message.data(), std::size_t(message.size()));
    return secret;
}

} // namespace tk
