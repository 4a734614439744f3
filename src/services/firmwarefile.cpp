/*
 * Reads a firmware file, judges whether it fits the device and packs it for sending.
 * LoadFirmwareFile takes the bytes from disk, has the tag read and the checks made, and leaves the
 * verdict in `problem`. FirmwareImage::of then puts the size and byte sum before the bytes, and
 * block() cuts that image into request payloads. The functions share no state.
 */
#include "services/firmwarefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace tk {

namespace {

QString notSuitable()
{
    return QCoreApplication::translate(
        "FirmwareFile", "Выбранный файл обновления не подходит для вашего устройства!");
}

QString tooLarge()
{
    return QCoreApplication::translate("FirmwareFile", "Файл обновления больше %1 байт!")
        .arg(FirmwareImage::MaxFileSize);
}

// Takes up to `length` Latin-1 characters after the first `marker`. A tag that ends sooner gives a
// shorter text, a missing marker an empty one; `found` tells a missing marker from one with
// nothing after it.
QString after(const QByteArray &tag, const char *marker, int length, bool *found = nullptr)
{
    const qsizetype at = tag.indexOf(marker);
    if (found)
        *found = at >= 0;
    if (at < 0)
        return {};
    return QString::fromLatin1(tag.mid(at + qsizetype(qstrlen(marker)), length));
}

} // namespace

FirmwareTag ReadFirmwareTag(QByteArrayView file)
{
    FirmwareTag tag;
    if (file.size() < FirmwareTag::End)
        return tag;
    tag.present = true;
    QByteArray text = file.sliced(FirmwareTag::Offset, FirmwareTag::Size).toByteArray();
    // Text after the first zero byte is cut off, so a marker there is not found.
    const qsizetype end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    tag.type = after(text, "d:", 4, &tag.forTerminal);
    tag.version = after(text, "swv:", 5);
    return tag;
}

FirmwareImage FirmwareImage::of(QByteArrayView file)
{
    std::uint32_t sum = 0;
    // The cast makes byte 0xFF add 255, not -1 where char is signed.
    for (char c : file)
        sum += std::uint8_t(c);
    FirmwareImage image;
    image.bytes.resize(8);
    qToLittleEndian(std::uint32_t(file.size()), image.bytes.data());
    qToLittleEndian(sum, image.bytes.data() + 4);
    image.bytes.append(file.data(), file.size());
    return image;
}

QByteArray FirmwareImage::block(int index, FirmwareKind kind) const
{
    // An image of 2500 bytes has 3 blocks: indexes 0 and 1 carry 1000 bytes each, index 2 carries
    // 500 and sets bit 7, so the Terminal kind byte 0x0A becomes 0x8A.
    const bool last = index == blockCount() - 1;
    QByteArray b(2, '\0');
    b[0] = 3;
    b[1] = char(std::uint8_t(kind) | (last ? 0x80 : 0));
    return b + bytes.mid(qsizetype(index) * BlockSize, BlockSize);
}

QString FirmwareProblem(QByteArrayView file, FirmwareKind kind, const QString &terminalType)
{
    if (file.size() > FirmwareImage::MaxFileSize)
        return tooLarge();
    const FirmwareTag tag = ReadFirmwareTag(file);
    if (kind == FirmwareKind::Terminal && (!tag.present || tag.type != terminalType))
        return notSuitable();
    if (kind == FirmwareKind::Gnss && tag.forTerminal)
        return notSuitable(); // a terminal's firmware would break the receiver
    return {};
}

FirmwareFile LoadFirmwareFile(const QString &path, FirmwareKind kind, const QString &terminalType)
{
    FirmwareFile f;
    const QFileInfo info(path);
    // The size is judged before anything is read.
    if (info.exists() && info.size() > FirmwareImage::MaxFileSize) {
        f.problem = tooLarge();
        return f;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.problem =
            QCoreApplication::translate("FirmwareFile", "Невозможно открыть файл обновления!");
        return f;
    }
    // Asking for one byte over the limit lets FirmwareProblem still reject a file that grew after
    // the size check, instead of passing a cut one.
    f.bytes = file.read(FirmwareImage::MaxFileSize + 1);
    f.tag = ReadFirmwareTag(f.bytes);
    f.problem = FirmwareProblem(f.bytes, kind, terminalType);
    return f;
}

QString TerminalUpdateQuestion(const QString &currentVersion, const QString &newVersion)
{
    return QCoreApplication::translate(
               "FirmwareFile",
               "Обновить прошивку терминала версии %1 на версию %2?\t\t\t\t\t\rПри обновлении "
               "прошивки терминала файлы черного ящика, профили ускорений, профили траекторий, и "
               "файл конфигурации могут быть удалены!!")
        .arg(currentVersion, newVersion);
}

} // namespace tk
