#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tk {

class ConfigModel;

// Keeps each configuration widget showing its control's state, and puts a
// user's ticks and choices into the model.
class ConfigBinder : public QObject
{
    Q_OBJECT
public:
    explicit ConfigBinder(ConfigModel &model, QObject *parent = nullptr);

    void bind(const QString &name, QWidget *widget);
    QWidget *widget(const QString &name) const { return m_widgets.value(name); }
    void showAll();

private:
    void show(const QString &name);

    ConfigModel &m_model;
    QHash<QString, QPointer<QWidget>> m_widgets;
};

} // namespace tk
