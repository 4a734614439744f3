#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tk {

// An edit mask as the form's masked edits state it ("!999\.999\.999\.999;1;0",
// "99\°99\.9999>l;1;0"): '9' an optional digit, '0' a required one, 'l'/'L'
// a letter, 'a'/'A' a letter or digit, '>' upper case from there on, '\' the
// next character as a literal, any other character a literal. A leading '!'
// makes each group of positions take its value right-aligned. The text of a
// masked edit has the mask's length, literals in place and blanks as spaces.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const char *declaration);

    bool isEmpty() const { return m_slots.isEmpty(); }
    int length() const { return int(m_slots.size()); }
    bool isLiteral(int position) const;
    bool hasLiteral(QChar c) const;
    // Whether `c` may stand at `position` (a blank always may).
    bool accepts(int position, QChar c) const;
    // The text with every position blank.
    QString blank() const;

    // A text set by the program: position by position, cut or padded.
    QString fitPositional(const QString &text) const;
    // A value given whole (typed in one go, or as the tool prints it): the
    // mask's own text, or its groups between the literals (right-aligned
    // under '!'). Empty with `why` set when it does not fit.
    std::optional<QString> fitValue(const QString &value, QString *why) const;
    // The delete key: it blanks the place at the caret and keeps the rest.
    static constexpr QChar DeleteKey = QChar(0x7F);
    // A key typed at the caret: the new text and caret, or nothing. Under '!'
    // a group fills from its right end.
    std::optional<std::pair<QString, int>> typeKey(const QString &text, int caret, QChar key) const;
    // The position of the next place a character can go, from `position` on.
    int nextSlot(int position) const;

private:
    struct Slot
    {
        QChar literal; // null for a place that takes a character
        char kind = 0; // '9', '0', 'l', 'L', 'a', 'A'
        bool upper = false;
    };
    QChar normalised(int position, QChar c) const;
    int groupStart(int position) const;
    int groupEnd(int position) const; // the literal after the group, or the end
    std::optional<std::pair<QString, int>> typeIntoGroup(QString text, int caret, QChar key) const;
    std::optional<QString> fitGroups(const QString &value, QString *why) const;

    QList<Slot> m_slots;
    bool m_rightAligned = false;
};

} // namespace tk
