/*
 * Lets the user choose where the registry is kept and enter the server password, then saves both.
 * The constructor fills the fields from the settings object it is given. The OK button leads
 * through accept() to store(), which checks the location, saves the two values and emits
 * changed(). When a step fails, the reason goes into the red label and the dialog stays open with
 * the typed text intact.
 */
#include "registry/ui/registrysettingsform.h"

#include "registry/registry.h"
#include "registry/registrylocation.h"
#include "registry/registrysettings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tk {

// The settings are held by reference, so they must outlive the dialog.
TRegistrySettingsForm::TRegistrySettingsForm(RegistrySettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("RegistrySettingsForm"));
    setWindowTitle(tr("Реестр настройки"));
    auto *note = new QLabel(
        tr("Каждая проверенная запись конфигурации в терминал заносится в реестр. По умолчанию "
           "это файл на этом компьютере; мастерская может вести общий реестр на сервере "
           "PostgreSQL: postgresql://пользователь@сервер:порт/база."),
        this);
    note->setWordWrap(true);
    m_location = new QLineEdit(m_settings.location(), this);
    m_location->setObjectName(QStringLiteral("RegistryLocationEdit"));
    m_location->setPlaceholderText(QDir::toNativeSeparators(Registry::defaultFile()));
    m_location->setMinimumWidth(420);
    m_password = new QLineEdit(m_settings.password(), this);
    m_password->setObjectName(QStringLiteral("RegistryPasswordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(tr("Хранится зашифрованным; только для сервера"));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("ProblemLabel"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    // Created without a parent, because addLayout() below hands it to the outer layout.
    auto *form = new QFormLayout;
    form->addRow(tr("Расположение:"), m_location);
    form->addRow(tr("Пароль сервера:"), m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRegistrySettingsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TRegistrySettingsForm::store()
{
    const QString location = m_location->text().trimmed();
    QString error;
    // Checked before anything is saved, so a location that does not parse leaves the stored
    // settings as they were.
    if (!ParseRegistryLocation(location, Registry::defaultFile(), &error)) {
        m_problem->setText(error);
        return false;
    }
    // The location was trimmed, but the password is saved exactly as typed, since a space may
    // belong to it.
    if (!m_settings.setLocation(location) || !m_settings.setPassword(m_password->text())) {
        m_problem->setText(tr("Не удалось сохранить настройки реестра."));
        return false;
    }
    // Removes the reason left by an earlier failed try.
    m_problem->clear();
    emit changed();
    return true;
}

void TRegistrySettingsForm::accept()
{
    if (store())
        QDialog::accept();
}

} // namespace tk
