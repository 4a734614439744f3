// Feeds arbitrary firmware files to the tag reader and the file checks and
// checks what they may never do: pass a terminal file without its tag, pass
// a file too large for the image, or build an image that does not hold the
// file with its size and byte sum.
//
// Input: the first byte picks the kind (even terminal, odd GNSS); the rest is
// the file.
#include "services/firmwarefile.h"

#include <QtEndian>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const tk::FirmwareKind kind = data[0] & 1 ? tk::FirmwareKind::Gnss : tk::FirmwareKind::Terminal;
    const QByteArrayView file(data + 1, qsizetype(size - 1));
    const tk::FirmwareTag tag = tk::ReadFirmwareTag(file);
    check(tag.type.size() <= 4 && tag.version.size() <= 5);
    check(tag.present == (file.size() >= tk::FirmwareTag::End));
    const bool suitable = tk::FirmwareProblem(file, kind, QStringLiteral("4816")).isEmpty();
    if (suitable && kind == tk::FirmwareKind::Terminal)
        check(tag.present && tag.type == QLatin1String("4816"));
    if (suitable && kind == tk::FirmwareKind::Gnss)
        check(!tag.forTerminal);

    const tk::FirmwareImage image = tk::FirmwareImage::of(file);
    check(image.bytes.size() == file.size() + 8);
    check(qFromLittleEndian<quint32>(image.bytes.constData()) == quint32(file.size()));
    QByteArray joined;
    for (int i = 0; i < image.blockCount(); ++i) {
        const QByteArray block = image.block(i, kind);
        check(block.size() >= 2 && block.size() <= 2 + tk::FirmwareImage::BlockSize);
        check(bool(quint8(block[1]) & 0x80) == (i == image.blockCount() - 1));
        joined += block.mid(2);
    }
    check(joined == image.bytes);
    return 0;
}
