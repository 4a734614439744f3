#pragma once

#include <QLineEdit>

namespace tk {

class ConfigModel;

// An edit of a configuration control. Every key goes through the model's
// typing path (the same the command-line tool takes), a paste or cut through
// its edit, and leaving it runs the exit rules. A masked edit keeps its
// literals and overwrites its places. With spin buttons the arrow keys step
// the value as the buttons do.
class ConfigLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    ConfigLineEdit(ConfigModel &model, const QString &name, QWidget *parent = nullptr);

    void showState();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void type(QChar key);

    ConfigModel &m_model;
    QString m_name;
};

} // namespace tk
