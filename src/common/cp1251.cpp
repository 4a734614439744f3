#include "common/cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tk {

QString FromCp1251(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

static QByteArray encodeStrict(QStringView text, bool *exact)
{
    QStringEncoder encoder("windows-1251");
    QByteArray out = encoder.encode(text);
    *exact = !encoder.hasError() && out.size() == text.size() && FromCp1251(out) == text;
    return out;
}

QByteArray ToCp1251(QStringView text)
{
    bool exact = false;
    QByteArray whole = encodeStrict(text, &exact);
    if (exact)
        return whole;
    // The codec's own substitute differs between backends; '?' is what the
    // terminal and older files expect, so map character by character.
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray piece = encodeStrict(text.mid(i, width), &exact);
        out.append(exact ? piece : QByteArray("?"));
        i += width - 1;
    }
    return out;
}

QString FromCp1251Field(QByteArrayView field)
{
    const qsizetype end = field.indexOf('\0');
    return FromCp1251(end < 0 ? field : field.first(end));
}

} // namespace tk
