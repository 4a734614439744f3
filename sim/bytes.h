#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Little-endian fields of the terminal's layouts, written into a body that
// is already large enough.

inline void PutU8(QByteArray &b, int at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xFF);
}

inline void PutU16(QByteArray &b, int at, unsigned v)
{
    PutU8(b, at, v);
    PutU8(b, at + 1, v >> 8);
}

inline void PutU32(QByteArray &b, int at, std::uint32_t v)
{
    PutU16(b, at, v & 0xFFFF);
    PutU16(b, at + 2, v >> 16);
}

inline void AppendU16(QByteArray &b, unsigned v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

inline void AppendU32(QByteArray &b, std::uint32_t v)
{
    AppendU16(b, v & 0xFFFF);
    AppendU16(b, v >> 16);
}

inline std::uint32_t GetU32(const QByteArray &b, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

// Windows-1251 text in a field of `width` bytes, cut to the width.
void PutText(QByteArray &b, int at, int width, const QString &text);
