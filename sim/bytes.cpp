/*
 * Text shorter than its field is padded with zeros; text that fills it has no terminator.
 */
#include "bytes.h"

#include "common/cp1251.h"

void PutText(QByteArray &b, int at, int width, const QString &text)
{
    const QByteArray encoded = tk::ToCp1251(text).left(width);
    for (int i = 0; i < width; ++i)
        b[at + i] = i < encoded.size() ? encoded[i] : '\0';
}
