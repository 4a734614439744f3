#pragma once

#include "link/portdoctor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A fake /sys, /proc, /dev and udev database in a temporary folder, its
// links made as sysfs makes them: /sys/class/tty/NAME leads into the device
// tree, NAME/device back up to the USB interface, and the interface's driver
// into /sys/bus. It always holds what every machine has: a virtual console
// and an on-board serial port, neither on USB.
class SystemFixture
{
public:
    static constexpr const char *UsbRoot = "sys/devices/pci0000:00/0000:00:14.0/usb1/";

    SystemFixture()
    {
        addTty("sys/devices/virtual/tty/tty0", QString(), QString());
        addTty("sys/devices/platform/serial8250/tty/ttyS0", "sys/devices/platform/serial8250",
               "sys/bus/platform/drivers/serial8250");
    }

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    tk::DoctorRoots roots() const { return tk::DoctorRoots::under(root()); }

    void write(const QString &relative, const QByteArray &content = QByteArray()) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    // A relative link, as sysfs has them, so the tree reads the same wherever it lies.
    void link(const QString &relative, const QString &targetRelative) const
    {
        const QString at = path(relative);
        QDir().mkpath(QFileInfo(at).path());
        QDir().mkpath(path(targetRelative));
        QFile::link(QDir(QFileInfo(at).path()).relativeFilePath(path(targetRelative)), at);
    }

    // A USB device on bus port `busPort` (1-1) with one interface (1-1:1.0)
    // of the class and subclass given, taken by `driver` (none when empty).
    // Returns the interface's folder.
    QString addUsbInterface(const QString &busPort, const QString &vendorId,
                            const QString &productId, const QByteArray &classAndSubclass,
                            const QString &driver) const
    {
        const QString device = QLatin1String(UsbRoot) + busPort;
        write(device + "/idVendor", vendorId.toUtf8() + '\n');
        write(device + "/idProduct", productId.toUtf8() + '\n');
        const QString interface = device + '/' + busPort + ":1.0";
        write(interface + "/bInterfaceClass", classAndSubclass.left(2) + '\n');
        write(interface + "/bInterfaceSubClass", classAndSubclass.mid(2) + '\n');
        if (!driver.isEmpty())
            link(interface + "/driver", "sys/bus/usb/drivers/" + driver);
        link("sys/bus/usb/devices/" + busPort + ":1.0", interface);
        return interface;
    }

    void describeUsb(const QString &busPort, const QByteArray &manufacturer,
                     const QByteArray &product) const
    {
        write(QLatin1String(UsbRoot) + busPort + "/manufacturer", manufacturer + '\n');
        write(QLatin1String(UsbRoot) + busPort + "/product", product + '\n');
    }

    // ttyACM<n> of cdc_acm on USB device 1-<n+1>; its device file (mode
    // 0660) when `node`. Returns the device file's path.
    QString addAcmPort(int n, const QString &vendorId = "abcd", const QString &productId = "0123",
                       bool node = true) const
    {
        const QString name = QStringLiteral("ttyACM%1").arg(n);
        const QString interface = addUsbInterface(QStringLiteral("1-%1").arg(n + 1), vendorId,
                                                  productId, "0202", "cdc_acm");
        addTty(interface + "/tty/" + name, interface, QString());
        write(interface + "/tty/" + name + "/dev", QByteArray("166:") + QByteArray::number(n));
        return node ? addNode(name) : path("dev/" + name);
    }

    // ttyUSB<n> of a USB serial converter on USB device 2-<n+1>: the tty's
    // device is the converter's port, two levels below the USB device.
    QString addConverterPort(int n, const QString &vendorId, const QString &productId) const
    {
        const QString name = QStringLiteral("ttyUSB%1").arg(n);
        const QString interface = addUsbInterface(QStringLiteral("2-%1").arg(n + 1), vendorId,
                                                  productId, "ffff", "ftdi_sio");
        addTty(interface + '/' + name + "/tty/" + name, interface + '/' + name,
               "sys/bus/usb-serial/drivers/ftdi_sio");
        write(interface + '/' + name + "/tty/" + name + "/dev",
              QByteArray("188:") + QByteArray::number(n));
        return addNode(name);
    }

    QString addNode(const QString &name) const
    {
        write("dev/" + name);
        QFile::setPermissions(path("dev/" + name), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadGroup | QFile::WriteGroup);
        return path("dev/" + name);
    }

    // A process with `comm` whose descriptors 3, 4, ... lead to `held`.
    void addProcess(qint64 pid, const QByteArray &comm, const QStringList &held = {}) const
    {
        const QString folder = "proc/" + QString::number(pid);
        write(folder + "/comm", comm + '\n');
        QDir().mkpath(path(folder + "/fd"));
        QFile::link("/dev/null", path(folder + "/fd/0"));
        for (int i = 0; i < held.size(); ++i)
            QFile::link(held[i], path(folder + "/fd/" + QString::number(3 + i)));
    }

    // udev's database entry of the character device `devNumber` (166:0).
    void addUdevEntry(const QString &devNumber, const QByteArray &lines) const
    {
        write("run/udev/data/c" + devNumber, lines);
    }

private:
    // class/tty/NAME -> the tty's folder; its device -> `device`, whose driver -> `driver`.
    void addTty(const QString &folder, const QString &device, const QString &driver) const
    {
        QDir().mkpath(path(folder));
        link("sys/class/tty/" + QFileInfo(folder).fileName(), folder);
        if (!device.isEmpty())
            link(folder + "/device", device);
        if (!driver.isEmpty())
            link(device + "/driver", driver);
    }

    QTemporaryDir m_dir;
};
