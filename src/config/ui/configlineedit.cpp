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
    const QString mask = m_model.maskOf(name);
    if (!mask.isEmpty()) {
        // Digit positions may stay blank; the model keeps blanks as spaces.
        QString qtMask = mask;
        qtMask.replace(QLatin1Char('9'), QLatin1Char('0'));
        setInputMask(qtMask + QStringLiteral(";_"));
    }
    connect(this, &QLineEdit::textEdited, this, [this] {
        const int caret = cursorPosition();
        m_model.edit(m_name, shownText());
        showState();
        setCursorPosition(qMin(caret, int(displayText().size())));
    });
    showState();
}

QString ConfigLineEdit::shownText() const
{
    if (inputMask().isEmpty())
        return text();
    return displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
}

void ConfigLineEdit::showState()
{
    const ControlState &s = m_model.state(m_name);
    if (shownText() != s.text)
        setText(s.text);
    setEnabled(s.enabled);
}

void ConfigLineEdit::keyPressEvent(QKeyEvent *event)
{
    const EditRule *rule = m_model.ruleOf(m_name);
    if (rule && rule->spin && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        m_model.spin(m_name, event->key() == Qt::Key_Up);
        return;
    }
    const QString typed = event->text();
    if (!inputMask().isEmpty()) { // the mask admits only digits in their places
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed.size() != 1 || !typed.at(0).isPrint() || event->modifiers() & Qt::ControlModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString current =
        hasSelectedText() ? text().remove(selectionStart(), selectedText().size()) : text();
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const std::optional<QChar> accepted = m_model.filterKey(m_name, current, caret, typed.at(0));
    if (!accepted)
        return;
    insert(QString(*accepted));
}

void ConfigLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_model.leave(m_name);
}

} // namespace tk
