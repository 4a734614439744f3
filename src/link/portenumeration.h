#pragma once

#include <QString>
#include <QStringList>

namespace tk {

class TSerialComm;

// USB modem-class (CDC ACM) ports under a sysfs tty class folder, as device paths.
QStringList CdcAcmPorts(const QString &sysClassTty = QStringLiteral("/sys/class/tty"));

// Paths listed in a TK4816_PORTS value, separated by ':'.
QStringList EnvironmentPorts(const QString &value);

// The ports that may carry a terminal, before probing: on Windows the
// "USBSER" entries of the serial device map, elsewhere the CDC ACM ports;
// then those named by TK4816_PORTS (a simulator's pty, a socat link).
QStringList ListTerminalPorts();
// Where a terminal that went away (to restart) is looked for again: its own
// port first, then every candidate, since its USB port may come back under
// another name.
QStringList ReturnPorts(const QString &own, const QStringList &candidates);

// A Bluetooth serial port: its name holds "Bth" or "bth" (Windows) or
// "rfcomm" (Linux). A modem is never looked for there.
bool IsBluetoothPortName(const QString &name);

// The ports that may carry a GSM modem, before probing: the serial ports
// that are not Bluetooth ports, then those named by TK4816_PORTS.
QStringList ListModemPorts();

// The device path of a port given by the user: a path with "/" as it is; a
// bare name (ttyACM0) only when a serial port of that name exists, as the
// port lists show it; empty when none does. On Windows a name (COM3) is
// the port itself.
QString ResolvePortName(const QString &name);

// Keeps the candidates that `port` can open (each is closed again at once);
// a port held by another program is skipped. Leaves `port` closed.
QStringList ProbePorts(TSerialComm &port, const QStringList &candidates);

} // namespace tk
