#pragma once

#include "provision/provisionplan.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace tk {

class Prompter;
class ProvisionRun;
class Registry;

// "Массовая настройка": a template or each terminal's own configuration, a
// table of values per IMEI, the ports to take; then every checked terminal is
// written and read back at once (or only compared: "Пробный прогон"), each
// with its progress and result, and the run's report saved from here.
class TProvisionForm : public QWidget
{
    Q_OBJECT
public:
    enum class Choice
    {
        Template,
        Table,
        Report,
    };
    using Chooser = std::function<QString(Choice)>;

    explicit TProvisionForm(QWidget *parent = nullptr);
    ~TProvisionForm() override;

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Each terminal's write is recorded there (not owned).
    void setRegistry(std::function<Registry *()> registry) { m_registry = std::move(registry); }
    // The file dialogs; tests answer in code.
    void setChooser(Chooser chooser) { m_choose = std::move(chooser); }
    // Where the list of ports comes from, and a port not to offer (the main
    // window's own connection).
    void setPorts(std::function<QStringList()> ports) { m_ports = std::move(ports); }

    void refreshPorts();
    void chooseTemplate();
    void chooseTable();
    // "Записать" (false) and "Пробный прогон" (true).
    void startRun(bool dryRun);
    void stopRun();
    void saveReport();
    bool running() const;
    const ProvisionRun *run() const { return m_run.get(); }

signals:
    void logLine(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSources();
    QWidget *buildPorts();
    QWidget *buildTerminals();
    QWidget *buildButtons();
    bool loadPlan(ProvisionPlan &plan);
    QStringList checkedPorts() const;
    void showJob(int index);
    void runFinished();
    void updateButtons();
    void warn(const QString &text);

    Prompter *m_prompter = nullptr;
    std::function<Registry *()> m_registry;
    Chooser m_choose;
    std::function<QStringList()> m_ports;
    std::unique_ptr<ProvisionRun> m_run;
    QRadioButton *m_fromTemplate = nullptr;
    QRadioButton *m_onCurrent = nullptr;
    QLineEdit *m_templatePath = nullptr;
    QPushButton *m_templateButton = nullptr;
    QLineEdit *m_tablePath = nullptr;
    QLabel *m_tableNote = nullptr;
    QListWidget *m_portList = nullptr;
    QSpinBox *m_jobs = nullptr;
    QCheckBox *m_skipDone = nullptr;
    QTableWidget *m_terminals = nullptr;
    QPushButton *m_dryRun = nullptr;
    QPushButton *m_write = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_report = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace tk
