#pragma once

#include "services/devicecommands.h"
#include "services/telemetrylabels.h"
#include "services/telemetrymonitor.h"

#include <QHash>
#include <QWidget>

#include <span>

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tk {

class HistoryPlot;
class Prompter;

// The live state of the connected terminal, its three device commands and
// the session's history. It shows what the monitor and the commands report.
class TTelemetriaForm : public QWidget
{
    Q_OBJECT
public:
    TTelemetriaForm(TelemetryMonitor &monitor, DeviceCommands &commands, QWidget *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Where the window opens: beside the main window's middle.
    void setAnchor(QWidget *mainWindow) { m_anchor = mainWindow; }

    QLabel *label(const QString &name) const { return m_labels.value(name); }
    HistoryPlot *plot() const { return m_plot; }
    QTabWidget *pages() const { return m_pages; }

    // Exports of the history; false, after saying why, when nothing was written.
    bool exportCsv(const QString &path);
    bool exportGpx(const QString &path);

signals:
    void logLine(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildDataPanel();
    QGroupBox *buildPower();
    QGroupBox *buildGnss();
    QGroupBox *buildMotion();
    QGroupBox *buildGsm();
    QGroupBox *buildInputs();
    QGroupBox *buildAnalog();
    QGroupBox *buildOneWire();
    QGroupBox *buildSerial();
    QWidget *buildCommands();
    QWidget *buildParameterPanel();
    QWidget *buildHistory();
    void buildProgressPanel();

    QLabel *makeLabel(const char *name, QWidget *parent);
    void addValueRows(QGridLayout *grid, int firstRow,
                      std::span<const TelemetryLabels::CaptionedValue> rows, QWidget *parent);
    void showView();
    void showFormatStage(DeviceCommands::FormatStage stage, const QString &text);
    void centreProgressLabel();
    void placeProgressPanel();
    // `saved` is the log line, with %1 for the file.
    bool saveExport(const QString &path, const QByteArray &contents, const QString &saved);
    void chooseExport(const QString &filter, const QString &suffix, bool gpx);
    void sendParameters();

    TelemetryMonitor &m_monitor;
    DeviceCommands &m_commands;
    Prompter *m_prompter = nullptr;
    QWidget *m_anchor = nullptr;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, int> m_designedX;
    QTabWidget *m_pages = nullptr;
    QWidget *m_dataPanel = nullptr; // RzPanel1
    HistoryPlot *m_plot = nullptr;
    QFrame *m_progressPanel = nullptr; // PBPanel
    QLabel *m_progressLabel = nullptr;
    QPushButton *m_progressButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QList<QCheckBox *> m_parameterBoxes;
};

} // namespace tk
