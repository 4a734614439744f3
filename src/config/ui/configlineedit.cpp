/*
 * Passes typed keys to the model before the line edit can apply them, then shows whatever text the
 * model holds. Keys that are not plain characters are left to QLineEdit, and the changes they make
 * return through textEdited. Both paths end in showState(), after which the caret has to be placed
 * again.
 */
#include "config/ui/configlineedit.h"

#include "config/configmodel.h"

#include <QKeyEvent>

namespace tk {

ConfigLineEdit::ConfigLineEdit(ConfigModel &model, const QString &name, QWidget *parent)
    : QLineEdit(parent)
    , m_model(model)
    , m_name(name)
{
    setObjectName(name);
    // What the keys do not bring: a paste, a cut, an undo.
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Taken before showState(), because setText puts the caret at the end.
        const int caret = cursorPosition();
        m_model.edit(m_name, text());
        showState();
        setCursorPosition(qMin(caret, int(text().size())));
    });
    showState();
}

void ConfigLineEdit::showState()
{
    const ControlState &s = m_model.state(m_name);
    // An equal text is left alone, which keeps the caret and the undo history. setText does not
    // emit textEdited, so this does not loop.
    if (text() != s.text)
        setText(s.text);
    setEnabled(s.enabled);
}

void ConfigLineEdit::type(QChar key)
{
    QString current = text();
    int caret = cursorPosition();
    const bool masked = !m_model.maskOf(m_name).isEmpty();
    if (hasSelectedText() && !masked) {
        // The selection is cut from a local copy, so a key the model refuses below leaves the
        // shown text whole.
        current.remove(selectionStart(), selectedText().size());
        caret = selectionStart();
        if (key == QChar(8)) { // the selection was the deletion
            m_model.edit(m_name, current);
            showState();
            setCursorPosition(qMin(caret, int(text().size())));
            return;
        }
    }
    const std::optional<ConfigModel::Typed> typed = m_model.typeKey(m_name, current, caret, key);
    if (!typed)
        return;
    m_model.edit(m_name, typed->text);
    showState();
    // A caret set in the model's state wins over the typed one; a negative value means there is
    // none.
    const int moved = m_model.state(m_name).caret;
    setCursorPosition(moved >= 0 ? moved : qMin(typed->caret, int(text().size())));
}

void ConfigLineEdit::keyPressEvent(QKeyEvent *event)
{
    const EditRule *rule = m_model.ruleOf(m_name);
    if (rule && rule->spin && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        m_model.spin(m_name, event->key() == Qt::Key_Up);
        return;
    }
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        type(QChar(8));
        return;
    }
    const EditMask &mask = m_model.maskOf(m_name);
    if (event->key() == Qt::Key_Delete && !mask.isEmpty()) {
        type(EditMask::DeleteKey);
        return;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || !typed.at(0).isPrint() || event->modifiers() & Qt::ControlModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    type(typed.at(0));
}

void ConfigLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_model.leave(m_name);
}

} // namespace tk
