/*
 * Ties widgets to the model's controls by name, in both directions. A user's action goes from the
 * widget's signal to the model, and the model's controlChanged comes back to show(), which copies
 * the whole control state onto the widget. The model stays the authority: several kinds of widget
 * are shown again right after the user's action, so a change it did not take disappears. Signals
 * are blocked while a value is written, which keeps the two directions from feeding each other.
 */
#include "config/ui/configbinder.h"

#include "config/configmodel.h"
#include "config/formtext.h"
#include "config/ui/configlineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace tk {

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The base class handles the release first. A disabled label or another mouse button gives no
    // click.
    if (event->button() == Qt::LeftButton && isEnabled())
        emit clicked();
}

ConfigBinder::ConfigBinder(ConfigModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&m_model, &ConfigModel::controlChanged, this, &ConfigBinder::show);
    connect(&m_model, &ConfigModel::focusWanted, this, [this](const QString &name) {
        // The name may have no widget bound, or one already destroyed, which the QPointer then
        // gives as null.
        if (QWidget *widget = m_widgets.value(name))
            widget->setFocus(Qt::OtherFocusReason);
    });
}

void ConfigBinder::bind(const QString &name, QWidget *widget, const QList<QWidget *> &companions)
{
    widget->setObjectName(name);
    // The widget must be registered before show() at the end, which finds it by name and does
    // nothing otherwise.
    m_widgets.insert(name, widget);
    for (QWidget *c : companions)
        m_companions[name].append(c);
    connectUser(name, widget);
    show(name);
}

// A refused change (the model says why) leaves the widget showing the model.
void ConfigBinder::connectUser(const QString &name, QWidget *widget)
{
    const auto reshow = [this, name] { show(name); };
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        connect(box, &QCheckBox::toggled, this, [this, name, reshow](bool on) {
            m_model.tick(name, on);
            reshow();
        });
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        connect(radio, &QRadioButton::toggled, this, [this, name, reshow](bool on) {
            // A radio button going off is not reported, since the model clears the others of a set
            // itself. With auto-exclusion off, clicking a ticked button would untick it, and the
            // reshow puts the tick back from the model.
            if (on)
                m_model.tick(name, true);
            reshow();
        });
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        connect(group, &QGroupBox::toggled, this, [this, name, reshow](bool on) {
            m_model.tick(name, on);
            reshow();
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // QComboBox::activated comes from the user's choice and not from setCurrentIndex, and also
        // when the same item is picked again.
        connect(combo, &QComboBox::activated, this, [this, name, reshow](int index) {
            m_model.choose(name, index);
            reshow();
        });
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        connect(spin, &QSpinBox::valueChanged, this,
                [this, name](int value) { m_model.spinTo(name, value); });
    } else if (auto *slider = qobject_cast<QSlider *>(widget)) {
        connect(slider, &QSlider::valueChanged, this,
                [this, name](int value) { m_model.spinTo(name, value); });
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        connect(button, &QPushButton::clicked, this, [this, name] { m_model.click(name); });
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        connect(list, &QListWidget::currentRowChanged, this, [this, name, reshow](int row) {
            // Row -1 means the list has no current row, as after a clear, and is not a choice to
            // pass on.
            if (row >= 0)
                m_model.choose(name, row);
            reshow();
        });
    } else if (auto *label = qobject_cast<ClickLabel *>(widget)) {
        connect(label, &ClickLabel::clicked, this, [this, name] { m_model.click(name); });
    }
}

namespace {

void showValue(QWidget *widget, const ControlState &s)
{
    // The edit writes its own state, because it also has to decide when replacing the text is
    // needed. The label test at the end also covers ClickLabel, which derives from QLabel.
    if (auto *edit = qobject_cast<ConfigLineEdit *>(widget))
        edit->showState();
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        box->setChecked(s.checked);
    else if (auto *radio = qobject_cast<QRadioButton *>(widget))
        radio->setChecked(s.checked);
    else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        // The same widget class serves two kinds of control: a label bound to the box supplies its
        // title, while a group box control supplies its tick.
        if (s.kind == ControlKind::Label) // a label that titles the group
            group->setTitle(FormText(s.caption.trimmed()));
        else
            group->setChecked(s.checked);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        if (combo->count() != s.items.size()) {
            combo->clear();
            combo->addItems(FormTexts(s.items));
        }
        combo->setCurrentIndex(s.index);
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget))
        spin->setValue(s.value);
    else if (auto *slider = qobject_cast<QSlider *>(widget))
        slider->setValue(s.value);
    else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        const QStringList items = FormTexts(s.items);
        // The list is rebuilt only when its texts differ, so a mere change of row keeps the items
        // in place.
        if (shown != items) {
            list->clear();
            list->addItems(items);
        }
        list->setCurrentRow(s.index);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        button->setText(FormText(s.caption));
        button->setStyleSheet(s.colour.isEmpty()
                                  ? QString()
                                  : QStringLiteral("color: %1; font-weight: bold;").arg(s.colour));
    } else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(FormText(s.caption));
}

} // namespace

void ConfigBinder::show(const QString &name)
{
    QWidget *widget = m_widgets.value(name);
    if (!widget)
        return;
    const ControlState &s = m_model.state(name);
    {
        // Without the blocker, setChecked or setValue would emit the signals connected in
        // connectUser and send the shown value to the model as if the user had entered it. The
        // block ends before the enabled and visible flags are set.
        const QSignalBlocker quiet(widget);
        showValue(widget, s);
    }
    widget->setEnabled(s.enabled);
    // A caption or unit beside the control greys with it.
    for (const QPointer<QWidget> &c : m_companions.value(name)) {
        if (c)
            c->setEnabled(s.enabled);
    }
    // True exactly when the two disagree, as one flag says hidden and the other visible.
    // isHidden() reads the widget's own flag, so a control on a tab that is not open does not
    // count as hidden.
    if (widget->isHidden() == s.visible) {
        widget->setVisible(s.visible);
        for (const QPointer<QWidget> &c : m_companions.value(name)) {
            if (c)
                c->setVisible(s.visible);
        }
    }
}

} // namespace tk
