#pragma once

#include <QLineEdit>

namespace tk {

class ConfigModel;

// An edit of a configuration field: keys pass the field's filter, a user's
// change goes through the change rules and leaving it runs the exit rules.
// With spin buttons the arrow keys step the value as the buttons do.
class ConfigLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    ConfigLineEdit(ConfigModel &model, const QString &name, QWidget *parent = nullptr);

    void showState();
    // The text as the model keeps it (a mask's blanks as spaces).
    QString shownText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    ConfigModel &m_model;
    QString m_name;
};

} // namespace tk
