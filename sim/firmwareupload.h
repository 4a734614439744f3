#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// Collects the blocks of a firmware image (size, byte sum, file) and judges
// it when the block marked last arrives.
class FirmwareUpload
{
public:
    static constexpr int MaxImage = 524288;
    static constexpr std::uint8_t TerminalKind = 0x0A;
    static constexpr std::uint8_t GnssKind = 0x0B;

    enum class Step
    {
        Accepted, // more blocks to come
        Refused,  // the image is dropped
        Complete  // file() holds a good image
    };

    // kindByte: the update kind, bit 7 set on the last block.
    Step add(std::uint8_t kindByte, QByteArrayView data);
    void reset();
    bool open() const { return !m_image.isEmpty(); }

    std::uint8_t kind() const { return m_kind; }
    const QByteArray &file() const { return m_file; }

private:
    std::uint8_t m_kind = 0;
    QByteArray m_image;
    QByteArray m_file;
};

// The five characters after "swv:" in the file's tag (24 bytes at 60),
// empty without one.
QString FirmwareTagVersion(const QByteArray &file);
