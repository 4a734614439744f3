/*
 * Joins blocks into one image and judges it at the last block, by the size and byte sum in its
 * first 8 bytes.
 */
#include "firmwareupload.h"

#include "bytes.h"

FirmwareUpload::Step FirmwareUpload::add(std::uint8_t kindByte, QByteArrayView data)
{
    const std::uint8_t kind = kindByte & 0x7F;
    if (open() && kind != m_kind)
        reset(); // blocks of another kind start a new image
    m_kind = kind;
    if (m_image.size() + data.size() > MaxImage) {
        reset();
        return Step::Refused;
    }
    m_image.append(data);
    if (!(kindByte & 0x80))
        return Step::Accepted;

    // Copied because reset() empties m_image; a refusal below then leaves no image open and no
    // file.
    const QByteArray image = m_image;
    reset();
    // The stated size leaves out the header: an image of 108 bytes must say 100.
    if (image.size() < 8 || GetU32(image, 0) != static_cast<std::uint32_t>(image.size() - 8))
        return Step::Refused;
    std::uint32_t sum = 0;
    for (qsizetype i = 8; i < image.size(); ++i)
        sum += static_cast<std::uint8_t>(image[i]);
    if (sum != GetU32(image, 4))
        return Step::Refused;
    m_kind = kind;
    m_file = image.mid(8);
    return Step::Complete;
}

void FirmwareUpload::reset()
{
    m_image.clear();
    m_file.clear();
}

QString FirmwareTagVersion(const QByteArray &file)
{
    // A file of 60 bytes or fewer gives an empty tag, and so no version.
    QByteArray tag = file.mid(60, 24);
    const qsizetype end = tag.indexOf('\0');
    if (end >= 0)
        tag.truncate(end);
    const qsizetype at = tag.indexOf("swv:");
    return at < 0 ? QString() : QString::fromLatin1(tag.mid(at + 4, 5));
}
