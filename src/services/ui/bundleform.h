#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;

namespace tk {

class Prompter;
class ServiceBundle;

// "Сервисный пакет" while it is collected: which part, the live log's
// seconds left, whether the SIM PIN and the passwords go in (not unless
// ticked before the end; unticked at every start) and a cancel button; at
// the end it saves the archive and says where, or what could not be had.
class TBundleForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBundleForm(ServiceBundle &bundle, QWidget *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Shows the window and starts collecting for `path`.
    void start(const QString &path);
    void cancel();

    QString path() const { return m_path; }

signals:
    void logLine(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showStep();
    void finished(bool complete);

    ServiceBundle &m_bundle;
    Prompter *m_prompter = nullptr;
    QString m_path;
    bool m_cancelled = false;
    QLabel *m_step = nullptr;
    QLabel *m_seconds = nullptr;
    QProgressBar *m_bar = nullptr;
    QCheckBox *m_secrets = nullptr;
};

} // namespace tk
