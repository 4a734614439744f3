#pragma once

#include <QByteArray>

// A device-information body. A type of four characters fills its field and
// is read on into the identifier, so the identifier's low byte is zero here
// for "4816" to show.
inline QByteArray TestIdentityBody(const QByteArray &type, const QByteArray &imei,
                                   quint32 id = 12345600)
{
    QByteArray body(88, '\0');
    body.replace(0, type.size(), type);
    for (int i = 0; i < 4; ++i)
        body[4 + i] = char(id >> (8 * i));
    body.replace(8, 4, "11.2");
    body.replace(16, 5, "01.30");
    body.replace(36, 10, "CSM5 01.03");
    body.replace(52, 9, "SIM800C R");
    body.replace(68, imei.size(), imei);
    body[84] = char(0x10);
    body[85] = char(0x27); // 10000 km
    return body;
}
