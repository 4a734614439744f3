/*
 * Parses an edit mask into slots, one for each position of the text, and fits text and keystrokes
 * to them. A slot either holds a literal or names the kind of character it takes, and a run of
 * open slots between literals forms a group. Program text goes through fitPositional(), a whole
 * value through fitValue() and fitGroups(), and a single key through typeKey(), which hands
 * right-aligned masks to typeIntoGroup(). The constructor alone sets the slots; the other methods
 * return new text and leave the mask as it is.
 */
#include "config/editmask.h"

#include <algorithm>

namespace tk {

EditMask::EditMask(const char *declaration)
{
    const QString s = QString::fromUtf8(declaration).section(QLatin1Char(';'), 0, 0);
    bool upper = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (i == 0 && c == u'!') {
            m_rightAligned = true;
        } else if (c == u'>') {
            // The case marks take no position; they set a state that each later open place records
            // for itself.
            upper = true;
        } else if (c == u'<') {
            upper = false;
        } else if (c == u'\\' && i + 1 < s.size()) {
            m_slots.append({s.at(++i), 0, false});
        } else if (QStringLiteral("90lLaA").contains(c)) {
            m_slots.append({QChar(), char(c.unicode()), upper});
        } else {
            m_slots.append({c, 0, false});
        }
    }
}

// Positions outside the mask count as not literal, so loops that walk on this test need bounds of
// their own.
bool EditMask::isLiteral(int position) const
{
    return position >= 0 && position < length() && !m_slots[position].literal.isNull();
}

bool EditMask::hasLiteral(QChar c) const
{
    // Open places hold a null literal, so a null character would match them.
    return std::any_of(m_slots.cbegin(), m_slots.cend(),
                       [c](const Slot &slot) { return slot.literal == c; });
}

bool EditMask::accepts(int position, QChar c) const
{
    if (position < 0 || position >= length())
        return false;
    const Slot &slot = m_slots[position];
    // This stands before the blank test, so a space is refused where another literal belongs.
    if (!slot.literal.isNull())
        return c == slot.literal;
    if (c == u' ')
        return true;
    const bool latinLetter = c.unicode() < 128 && c.isLetter();
    switch (slot.kind) {
    case '9':
    case '0':
        return c.isDigit() && c.unicode() < 128;
    case 'l':
    case 'L':
        return latinLetter;
    default:
        return latinLetter || (c.isDigit() && c.unicode() < 128);
    }
}

QChar EditMask::normalised(int position, QChar c) const
{
    return m_slots[position].upper ? c.toUpper() : c;
}

QString EditMask::blank() const
{
    return fitPositional(QString());
}

// Characters are placed without asking accepts(), and whatever stands at a literal's place gives
// way to the literal. With the mask "99\.99" the text "1" gives "1 .  ".
QString EditMask::fitPositional(const QString &text) const
{
    QString out(length(), QLatin1Char(' '));
    for (int i = 0; i < length(); ++i) {
        if (!m_slots[i].literal.isNull())
            out[i] = m_slots[i].literal;
        else if (i < text.size())
            out[i] = normalised(i, text.at(i));
    }
    return out;
}

std::optional<QString> EditMask::fitValue(const QString &value, QString *why) const
{
    if (value.trimmed().isEmpty())
        return blank();
    // The mask's own text, as the form shows it and the tool prints it.
    if (value.size() == length()) {
        // Tried before the groups because blanks count here: "1 .  " fits "99\.99" as it stands,
        // while fitGroups() would refuse its one-character group.
        bool whole = true;
        for (int i = 0; i < length() && whole; ++i)
            whole = accepts(i, value.at(i));
        if (whole)
            return fitPositional(value);
    }
    return fitGroups(value, why);
}

// `from` walks the value and `position` the mask, one group at a time. Under "!999\.999" the value
// "10.5" gives the group "10", put at positions 1 and 2, then "5" at position 6: " 10.  5". A
// refusal writes to `why`, which must not be null.
std::optional<QString> EditMask::fitGroups(const QString &value, QString *why) const
{
    QString out = blank();
    qsizetype from = 0;
    int position = 0;
    while (position < length()) {
        int end = position;
        while (end < length() && m_slots[end].literal.isNull())
            ++end;
        const int width = end - position;
        // The group runs to the literal that follows it, or to the end.
        const qsizetype stop =
            end < length() ? value.indexOf(m_slots[end].literal, from) : value.size();
        if (stop < 0) {
            *why = QStringLiteral("\"%1\" is missing").arg(m_slots[end].literal);
            return std::nullopt;
        }
        const QString group = value.mid(from, stop - from).trimmed();
        if (group.size() > width ||
            (!m_rightAligned && !group.isEmpty() && group.size() != width)) {
            *why = m_rightAligned
                       ? QStringLiteral("a group takes at most %1 characters").arg(width)
                       : QStringLiteral("a group takes exactly %1 characters").arg(width);
            return std::nullopt;
        }
        const int start = m_rightAligned ? end - int(group.size()) : position;
        for (int i = 0; i < group.size(); ++i) {
            // accepts() lets a blank through, so a space inside a group is refused separately.
            if (!accepts(start + i, group.at(i)) || group.at(i) == u' ') {
                *why = QStringLiteral("\"%1\" cannot stand there").arg(group.at(i));
                return std::nullopt;
            }
            out[start + i] = normalised(start + i, group.at(i));
        }
        from = stop + (end < length() ? 1 : 0);
        // Literals that follow one another are passed together.
        position = end;
        while (position < length() && !m_slots[position].literal.isNull()) {
            // The first literal was used up when the group's end was found; those after it may be
            // left out of the value.
            if (position > end && value.mid(from, 1) == QString(m_slots[position].literal))
                ++from;
            ++position;
        }
    }
    if (from < value.size()) {
        *why = QStringLiteral("\"%1\" is more than the mask holds").arg(value.mid(from));
        return std::nullopt;
    }
    return out;
}

int EditMask::nextSlot(int position) const
{
    while (position < length() && !m_slots[position].literal.isNull())
        ++position;
    return position;
}

std::optional<std::pair<QString, int>> EditMask::typeKey(const QString &text, int caret,
                                                         QChar key) const
{
    // Handled before the split by alignment, so delete blanks one place and moves nothing, under
    // '!' too.
    if (key == DeleteKey) {
        if (caret < 0 || caret >= length() || isLiteral(caret))
            return std::nullopt;
        QString t = fitPositional(text);
        t[caret] = u' ';
        return std::pair{t, caret};
    }
    if (m_rightAligned)
        return typeIntoGroup(fitPositional(text), qBound(0, caret, length()), key);
    QString t = fitPositional(text);
    if (key == QChar(8)) { // backspace blanks the place before the caret
        int p = caret - 1;
        // Literals are stepped over: with "12.34" and the caret at 3, position 1 is blanked,
        // giving "1 .34" and caret 1.
        while (p >= 0 && isLiteral(p))
            --p;
        if (p < 0)
            return std::nullopt;
        t[p] = u' ';
        return std::pair{t, p};
    }
    const int p = nextSlot(qMax(caret, 0));
    if (p >= length() || key == u' ' || !accepts(p, key))
        return std::nullopt;
    t[p] = normalised(p, key);
    return std::pair{t, nextSlot(p + 1)};
}

int EditMask::groupStart(int position) const
{
    while (position > 0 && !isLiteral(position - 1))
        --position;
    return position;
}

int EditMask::groupEnd(int position) const
{
    while (position < length() && !isLiteral(position))
        ++position;
    return position;
}

// A right-aligned group fills from its right end, as a calculator does: the
// digits typed so far move left. A full group passes the key to the next
// one, and the literal after a group moves on to the next group.
std::optional<std::pair<QString, int>> EditMask::typeIntoGroup(QString t, int caret,
                                                               QChar key) const
{
    // The group the caret ends, or else the one it stands in or before.
    int at = caret > 0 && !isLiteral(caret - 1) ? caret - 1 : nextSlot(caret);
    if (key == QChar(8)) { // the last character of the nearest group with any
        at = caret - 1;
        const auto blankGroup = [&](int p) {
            return t.mid(groupStart(p), groupEnd(p) - groupStart(p)).trimmed().isEmpty();
        };
        // Steps over literals and blank groups alike: in " 10.   " with the caret at 7 the search
        // ends in the first group, which becomes "  1" with the caret at 3.
        while (at >= 0 && (isLiteral(at) || blankGroup(at)))
            at = isLiteral(at) ? at - 1 : groupStart(at) - 1;
        if (at < 0)
            return std::nullopt;
        const int start = groupStart(at);
        const int end = groupEnd(at);
        for (int i = end - 1; i > start; --i)
            t[i] = t.at(i - 1);
        t[start] = u' ';
        return std::pair{t, end};
    }
    if (at >= length())
        return std::nullopt;
    int start = groupStart(at);
    int end = groupEnd(at);
    // Tested before the group is checked for room, so the separator works in a full group as well
    // as a part-filled one.
    if (end < length() && key == m_slots[end].literal) // on to the next group
        return std::pair{t, nextSlot(end)};
    if (t.at(start) != u' ') {
        const int next = nextSlot(end);
        if (next >= length())
            return std::nullopt;
        start = next;
        end = groupEnd(next);
    }
    if (key == u' ' || !accepts(start, key))
        return std::nullopt;
    // Moving left frees the last place: "  1" and the key 2 give " 12".
    for (int i = start; i + 1 < end; ++i)
        t[i] = t.at(i + 1);
    t[end - 1] = normalised(end - 1, key);
    return std::pair{t, end};
}

} // namespace tk
