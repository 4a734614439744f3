#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace tk {

enum class FirmwareKind : std::uint8_t
{
    Terminal = 10,
    Gnss = 11,
};

// What a firmware file's tag (24 bytes at offset 60) says.
struct FirmwareTag
{
    static constexpr int Offset = 60;
    static constexpr int Size = 24;
    static constexpr int End = Offset + Size;

    bool present = false;     // the file reaches the tag's end
    bool forTerminal = false; // "d:" is in the tag
    QString type;             // the four characters after "d:"
    QString version;          // the five characters after "swv:"
};

FirmwareTag ReadFirmwareTag(QByteArrayView file);

// The file with its size and byte sum before it, as the terminal takes it.
struct FirmwareImage
{
    static constexpr int MaxSize = 524288;
    static constexpr int MaxFileSize = MaxSize - 8;
    static constexpr int BlockSize = 1000;

    QByteArray bytes;

    static FirmwareImage of(QByteArrayView file);
    int blockCount() const { return (int(bytes.size()) + BlockSize - 1) / BlockSize; }
    // Request class 3, the kind (bit 7 on the last block) and the block's bytes.
    QByteArray block(int index, FirmwareKind kind) const;
};

// A chosen file read and judged for an update of `kind` on a terminal of
// type `terminalType`. `problem` is the message to show, empty when it fits.
struct FirmwareFile
{
    QByteArray bytes;
    FirmwareTag tag;
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};

FirmwareFile LoadFirmwareFile(const QString &path, FirmwareKind kind, const QString &terminalType);
// The checks alone, for bytes already read.
QString FirmwareProblem(QByteArrayView file, FirmwareKind kind, const QString &terminalType);

// The question before a terminal update.
QString TerminalUpdateQuestion(const QString &currentVersion, const QString &newVersion);

} // namespace tk
