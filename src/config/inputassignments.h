#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace tk {

class ConfigModel;

// The codes a digital input's assignment is stored as, and the three lists
// that offer them.
inline constexpr int CountingInput1 = 7;
inline constexpr int CountingInput2 = 8;

enum class AssignmentList
{
    Basic,    // codes 0..6, 11..14
    Counting, // codes 0..8, 12..14 (inputs 4 and 5 of the type "4816")
    Long,     // codes 0..10, 12..14 (inputs 6 and 7)
};

// The lists' items in order, as the terminal's manual spells them ("кнопка  дозвона" with
// two blanks in the basic and counting lists, one in the long list).
inline constexpr const char *BasicAssignmentItems[] = {
    QT_TRANSLATE_NOOP("Form", "- не определено - "),
    QT_TRANSLATE_NOOP("Form", "постановка на охрану"),
    QT_TRANSLATE_NOOP("Form", "снятие с охраны"),
    QT_TRANSLATE_NOOP("Form", "концевик (двери)"),
    QT_TRANSLATE_NOOP("Form", "концевик (капот)"),
    QT_TRANSLATE_NOOP("Form", "концевик (багажник)"),
    QT_TRANSLATE_NOOP("Form", "кнопка  дозвона"),
    QT_TRANSLATE_NOOP("Form", "датчик направления движения"),
    QT_TRANSLATE_NOOP("Form", "кнопка паники"),
    QT_TRANSLATE_NOOP("Form", "контроль груза"),
    QT_TRANSLATE_NOOP("Form", "состояние видеорегистратора")};
inline constexpr const char *CountingAssignmentItems[] = {
    QT_TRANSLATE_NOOP("Form", "- не определено - "),
    QT_TRANSLATE_NOOP("Form", "постановка на охрану"),
    QT_TRANSLATE_NOOP("Form", "снятие с охраны"),
    QT_TRANSLATE_NOOP("Form", "концевик (двери)"),
    QT_TRANSLATE_NOOP("Form", "концевик (капот)"),
    QT_TRANSLATE_NOOP("Form", "концевик (багажник)"),
    QT_TRANSLATE_NOOP("Form", "кнопка  дозвона"),
    QT_TRANSLATE_NOOP("Form", "счетный вход 1"),
    QT_TRANSLATE_NOOP("Form", "счетный вход 2"),
    QT_TRANSLATE_NOOP("Form", "кнопка паники"),
    QT_TRANSLATE_NOOP("Form", "контроль груза"),
    QT_TRANSLATE_NOOP("Form", "состояние видеорегистратора")};
inline constexpr const char *LongAssignmentItems[] = {
    QT_TRANSLATE_NOOP("Form", "- не определено - "),
    QT_TRANSLATE_NOOP("Form", "постановка на охрану"),
    QT_TRANSLATE_NOOP("Form", "снятие с охраны"),
    QT_TRANSLATE_NOOP("Form", "концевик (двери)"),
    QT_TRANSLATE_NOOP("Form", "концевик (капот)"),
    QT_TRANSLATE_NOOP("Form", "концевик (багажник)"),
    QT_TRANSLATE_NOOP("Form", "кнопка дозвона"),
    QT_TRANSLATE_NOOP("Form", "счетный вход 1"),
    QT_TRANSLATE_NOOP("Form", "счетный вход 2"),
    QT_TRANSLATE_NOOP("Form", "вход счисления 1"),
    QT_TRANSLATE_NOOP("Form", "вход счисления 2"),
    QT_TRANSLATE_NOOP("Form", "кнопка паники"),
    QT_TRANSLATE_NOOP("Form", "контроль груза"),
    QT_TRANSLATE_NOOP("Form", "состояние видеорегистратора")};

QStringList AssignmentItems(AssignmentList list);
// The combo box of digital input 1..7 ("UseDigInComboBox4").
const QString &AssignmentCombo(int input);
// The code an item stands for, or -1.
int AssignmentCode(const QString &item);
// The stored code of an input's combo box: the selected item's, or the one
// kept as read.
quint64 SelectedAssignmentCode(const ConfigModel &model, int input);
// Selects the item standing for `code`; a code the list lacks is kept as read.
void ShowAssignmentCode(ConfigModel &model, int input, quint64 code);
// "счетный вход 1" or "счетный вход 2".
bool InCountingMode(const ConfigModel &model, int input);

} // namespace tk
