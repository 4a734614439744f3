#include "common/cp1251.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace tk {

namespace {

// The code page has one character per byte, so the system's codec is asked
// once for each byte and the answers are kept both ways.
struct CodePage
{
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    CodePage()
    {
        for (int b = 0; b < 256; ++b) {
            QStringDecoder decoder("windows-1251");
            const char byte = char(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            const bool defined =
                !decoder.hasError() && c.size() == 1 && c.at(0) != QChar::ReplacementCharacter;
            toUnicode[b] = defined ? c.at(0).unicode() : char16_t(QChar::ReplacementCharacter);
            if (defined)
                fromUnicode.insert(c.at(0).unicode(), byte);
        }
    }
};

const CodePage &codePage()
{
    static const CodePage page;
    return page;
}

} // namespace

QString FromCp1251(QByteArrayView bytes)
{
    const CodePage &page = codePage();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = page.toUnicode[quint8(bytes[i])];
    return out;
}

QByteArray ToCp1251(QStringView text)
{
    const CodePage &page = codePage();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        // A character the code page lacks (a surrogate pair counts as one)
        // becomes '?', which is what the terminal and older files expect.
        const auto it = page.fromUnicode.constFind(c);
        out.append(it == page.fromUnicode.cend() ? '?' : *it);
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

QString FromCp1251Field(QByteArrayView field)
{
    const qsizetype end = field.indexOf('\0');
    return FromCp1251(end < 0 ? field : field.first(end));
}

} // namespace tk
