/*
 * Translates between the assignment chosen in a digital input's combo box and the numeric code
 * stored for it. The lists differ in content and order, so the code is found by item text and
 * never by position. ShowAssignmentCode keeps a code the current list lacks as a raw value, and
 * SelectedAssignmentCode returns that value first, so unknown codes survive reading and writing.
 */
#include "config/inputassignments.h"
#include "config/controlid.h"

#include "config/configmodel.h"

#include <QHash>

namespace tk {

namespace {

// The position is the code, so new texts go at the end. Spelling counts, double blanks included.
constexpr const char *CodeTexts[] = {
    "- не определено - ", "постановка на охрану", "снятие с охраны",
    "концевик (двери)",   "концевик (капот)",     "концевик (багажник)",
    "кнопка  дозвона",    "счетный вход 1",       "счетный вход 2",
    "вход счисления 1",   "вход счисления 2",     "датчик направления движения",
    "кнопка паники",      "контроль груза",       "состояние видеорегистратора"};

} // namespace

const QString &AssignmentCombo(int input)
{
    static const QString names[] = {
        QStringLiteral("UseDigInComboBox0"), Control("UseDigInComboBox1"),
        Control("UseDigInComboBox2"),        Control("UseDigInComboBox3"),
        Control("UseDigInComboBox4"),        Control("UseDigInComboBox5"),
        Control("UseDigInComboBox6"),        Control("UseDigInComboBox7")};
    // Clamped, so input 9 gives the combo of input 7.
    return names[qBound(0, input, 7)];
}

QStringList AssignmentItems(AssignmentList list)
{
    static const QStringList lists[] = {ItemTexts(BasicAssignmentItems),
                                        ItemTexts(CountingAssignmentItems),
                                        ItemTexts(LongAssignmentItems)};
    return lists[int(list)];
}

int AssignmentCode(const QString &item)
{
    static const QHash<QString, int> codes = [] {
        QHash<QString, int> h;
        for (int code = 0; code < int(std::size(CodeTexts)); ++code)
            h.insert(QString::fromUtf8(CodeTexts[code]), code);
        // Both spellings of the call button lead to code 6.
        h.insert(QString::fromUtf8(LongAssignmentItems[6]), 6); // spelled with one blank
        return h;
    }();
    // An unknown text gives -1, which SelectedAssignmentCode turns into 0.
    return codes.value(item, -1);
}

quint64 SelectedAssignmentCode(const ConfigModel &model, int input)
{
    const ControlState &s = model.state(AssignmentCombo(input));
    if (s.raw)
        return *s.raw;
    return s.index >= 0 && s.index < s.items.size()
               ? quint64(qMax(AssignmentCode(s.items[s.index]), 0))
               : 0;
}

void ShowAssignmentCode(ConfigModel &model, int input, quint64 code)
{
    const QString name = AssignmentCombo(input);
    const QStringList &items = model.state(name).items;
    for (int i = 0; i < items.size(); ++i) {
        if (quint64(AssignmentCode(items[i])) == code) {
            model.setIndex(name, i);
            return;
        }
    }
    model.setIndex(name, -1);
    // Without this the code would be lost, as an empty selection reads as 0.
    model.keepRaw(name, code);
}

bool InCountingMode(const ConfigModel &model, int input)
{
    const quint64 code = SelectedAssignmentCode(model, input);
    return code == CountingInput1 || code == CountingInput2;
}

} // namespace tk
