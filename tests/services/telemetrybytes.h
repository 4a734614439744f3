#pragma once

#include <QByteArray>

#include <cstdint>

// A telemetry record's payload written at the offsets the terminal uses
// (offset 0 is the response code); body() is what the store keeps.
class RecordBytes
{
public:
    RecordBytes(std::uint8_t code, int size)
        : m_payload(size, '\0')
    {
        m_payload[0] = char(code);
    }
    static RecordBytes telemetry() { return RecordBytes(0x84, 114); }
    static RecordBytes moduleInfo() { return RecordBytes(0x83, 110); }

    RecordBytes &u8(int at, unsigned v)
    {
        m_payload[at] = char(v & 0xFF);
        return *this;
    }
    RecordBytes &u16(int at, unsigned v) { return u8(at, v).u8(at + 1, v >> 8); }
    RecordBytes &u32(int at, std::uint32_t v) { return u16(at, v & 0xFFFF).u16(at + 2, v >> 16); }
    RecordBytes &bytes(int at, const QByteArray &b)
    {
        m_payload.replace(at, b.size(), b);
        return *this;
    }
    RecordBytes &text(int at, const char *latin1) { return bytes(at, QByteArray(latin1)); }

    QByteArray payload() const { return m_payload; }
    QByteArray body() const { return m_payload.mid(1); }

private:
    QByteArray m_payload;
};
