#include "common/programversion.h"
#include "link/portenumeration.h"
#include "link/serialcomm.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

// Until the main window exists this shows which terminal ports answer an open.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(tk::ProgramVersion::windowTitle());
    auto *memo = new QPlainTextEdit(&window);
    memo->setReadOnly(true);
    window.setCentralWidget(memo);
    window.resize(640, 400);

    tk::TSerialComm probe;
    const QStringList ports = tk::ProbePorts(probe, tk::ListTerminalPorts());
    memo->appendPlainText(ports.isEmpty() ? QStringLiteral("Порты терминала не найдены")
                                          : QStringLiteral("Порты терминала:"));
    for (const QString &port : ports)
        memo->appendPlainText(port);
    window.show();
    return app.exec();
}
