#include "config/ui/configbinder.h"

#include "config/configmodel.h"
#include "config/ui/configlineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tk {

ConfigBinder::ConfigBinder(ConfigModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&m_model, &ConfigModel::controlChanged, this, &ConfigBinder::show);
}

void ConfigBinder::bind(const QString &name, QWidget *widget)
{
    widget->setObjectName(name);
    m_widgets.insert(name, widget);
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        connect(box, &QCheckBox::toggled, this,
                [this, name](bool on) { m_model.setChecked(name, on); });
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        connect(radio, &QRadioButton::toggled, this,
                [this, name](bool on) { m_model.setChecked(name, on); });
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        connect(group, &QGroupBox::toggled, this,
                [this, name](bool on) { m_model.setChecked(name, on); });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, name](int index) { m_model.setIndex(name, index); });
    }
    show(name);
}

void ConfigBinder::showAll()
{
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it)
        show(it.key());
}

void ConfigBinder::show(const QString &name)
{
    QWidget *widget = m_widgets.value(name);
    if (!widget)
        return;
    const ControlState &s = m_model.state(name);
    const QSignalBlocker quiet(widget);
    if (auto *edit = qobject_cast<ConfigLineEdit *>(widget)) {
        edit->showState();
        return;
    }
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        box->setChecked(s.checked);
    else if (auto *radio = qobject_cast<QRadioButton *>(widget))
        radio->setChecked(s.checked);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setChecked(s.checked);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentIndex(s.index);
    // A checkable group box enables its members through the model.
    if (!qobject_cast<QGroupBox *>(widget))
        widget->setEnabled(s.enabled);
}

} // namespace tk
