#pragma once

#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tk {

class ConfigModel;

// Keeps each configuration widget showing its control's state (value,
// caption, enabled, visible), and hands a user's ticks, choices and clicks
// to the model.
class ConfigBinder : public QObject
{
    Q_OBJECT
public:
    explicit ConfigBinder(ConfigModel &model, QObject *parent = nullptr);

    // `companions` (a caption, a unit) are shown and hidden with the widget.
    void bind(const QString &name, QWidget *widget, const QList<QWidget *> &companions = {});
    QWidget *widget(const QString &name) const { return m_widgets.value(name); }

private:
    void show(const QString &name);
    void connectUser(const QString &name, QWidget *widget);

    ConfigModel &m_model;
    QHash<QString, QPointer<QWidget>> m_widgets;
    QHash<QString, QList<QPointer<QWidget>>> m_companions;
};

// A caption that runs its control's click.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace tk
