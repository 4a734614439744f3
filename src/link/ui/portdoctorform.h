#pragma once

#include "link/portdoctor.h"

#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tk {

// "Диагностика порта": each port with its state, each problem with the
// command that fixes it (selectable, and a button copies it), "Проверить
// снова" and "Копировать" for the whole report.
class TPortDoctorForm : public QWidget
{
    Q_OBJECT
public:
    using Examine = std::function<DoctorReport()>;

    explicit TPortDoctorForm(Examine examine, QWidget *parent = nullptr);

    const DoctorReport &report() const { return m_report; }
    // Examines the ports anew and shows what was found.
    void recheck();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitToReport();
    void display(const DoctorReport &report);
    QWidget *portBox(const QString &title, const QString &description,
                     const QList<PortProblem> &problems, const QString &stateText);
    QWidget *problemRow(const PortProblem &problem);

    Examine m_examine;
    DoctorReport m_report;
    QLabel *m_summary = nullptr;
    QScrollArea *m_scroll = nullptr;
    bool m_fitted = false;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
};

} // namespace tk
