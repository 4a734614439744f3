/*
 * Turns a list of field changes into one text and back. Writing escapes the characters that would
 * otherwise read as separators. Reading walks the text once, cuts it at unescaped tabs and line
 * feeds and hands each piece to a LineReader, which gathers a line's fields and makes them a
 * change at the line's end. Both directions use the one Escapes table, so an escape added there is
 * written and read alike.
 */
#include "registry/changetext.h"

namespace tk {

namespace {

struct Escape
{
    char16_t plain;
    char16_t marker;
};

// The backslash needs an entry of its own: a value holding a backslash and the letter t is written
// with two backslashes, so it does not read back as a tab.
constexpr Escape Escapes[] = {{u'\\', u'\\'}, {u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}};

void appendEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        const Escape *escape = nullptr;
        for (const Escape &e : Escapes) {
            if (c == e.plain)
                escape = &e;
        }
        if (escape) {
            out += u'\\';
            out += escape->marker;
        } else {
            out += c;
        }
    }
}

std::optional<QString> unescaped(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            out += field[i];
            continue;
        }
        // A backslash that ends the field has no marker to look up, so the field is malformed.
        if (++i == field.size())
            return std::nullopt;
        const Escape *escape = nullptr;
        for (const Escape &e : Escapes) {
            if (field[i] == e.marker)
                escape = &e;
        }
        if (!escape)
            return std::nullopt;
        out += escape->plain;
    }
    return out;
}

// Reads a line's fields as the scan finds their ends.
class LineReader
{
public:
    bool addField(QStringView raw, bool escaped)
    {
        if (m_count == 3)
            return false;
        QString *fields[] = {&m_change.name, &m_change.before, &m_change.after};
        if (!escaped) {
            *fields[m_count++] = raw.toString();
            return true;
        }
        std::optional<QString> text = unescaped(raw);
        if (text)
            *fields[m_count++] = std::move(*text);
        return text.has_value();
    }
    bool endLine(QList<FieldChange> &changes)
    {
        // One field is a secret and three are a change with its values; two fit neither form. The
        // empty name also refuses a blank line, and so a text that ends in a line feed.
        if ((m_count != 1 && m_count != 3) || m_change.name.isEmpty())
            return false;
        m_change.secret = m_count == 1;
        changes.append(std::move(m_change));
        m_change = {};
        m_count = 0;
        return true;
    }

private:
    FieldChange m_change;
    int m_count = 0;
};

} // namespace

QString ChangesToText(const QList<FieldChange> &changes)
{
    // Never null: a database takes a null string for NULL.
    QString out = QStringLiteral("");
    for (const FieldChange &c : changes) {
        if (!out.isEmpty())
            out += u'\n';
        appendEscaped(out, c.name);
        if (c.secret)
            continue;
        out += u'\t';
        appendEscaped(out, c.before);
        out += u'\t';
        appendEscaped(out, c.after);
    }
    return out;
}

// One pass over the text, no search per separator: a long history reads
// tens of thousands of these.
std::optional<QList<FieldChange>> ChangesFromText(QStringView text)
{
    QList<FieldChange> changes;
    if (text.isEmpty())
        return changes;
    // A write changes a few fields: one allocation for most records.
    changes.reserve(4);
    LineReader line;
    qsizetype start = 0;
    bool escaped = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        // The position past the end counts as a line feed, so the last line, which is written
        // without one, is closed by the same branch as the others.
        const char16_t c = i < size ? text[i].unicode() : u'\n';
        if (c == u'\\') {
            // The escape's second character is never a separator.
            if (++i == size)
                return std::nullopt;
            escaped = true;
            continue;
        }
        if (c != u'\t' && c != u'\n')
            continue;
        // The field goes in before the line ends, since endLine() judges by the count. With
        // one-letter fields in "a<TAB>b<TAB>c" the cuts fall at 1, 3 and 5, and the third closes
        // the line.
        if (!line.addField(text.sliced(start, i - start), escaped) ||
            (c == u'\n' && !line.endLine(changes)))
            return std::nullopt;
        start = i + 1;
        escaped = false;
    }
    return changes;
}

} // namespace tk
