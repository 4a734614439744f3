#pragma once

// What a platform's reading found, before it is judged. Shared by the
// portable judging and the platform readers only.

#include "link/portdoctor.h"

#include <optional>

namespace tk {

struct PortHolder
{
    qint64 pid = 0;
    QString name; // its comm
    uint ownerUid = 0;
};

struct PortFacts
{
    QString path;
    QString sysName; // ttyACM0; empty when sysfs does not know the port
    QString vendorId;
    QString productId;
    QString manufacturer;
    QString product;
    QString driver;
    bool nodeExists = false;
    uint mode = 0; // permission bits
    uint ownerUid = 0;
    uint groupId = 0;
    QString groupName;
    std::optional<bool> processAccess; // access() when the user is the process's
    QList<PortHolder> holders;
    bool modemManagerIgnores = false; // udev marks the port ID_MM_DEVICE_IGNORE=1
};

// A USB CDC ACM interface that gave no serial port.
struct LostInterface
{
    QString name; // 1-1:1.0
    QString vendorId;
    QString productId;
    bool bound = false; // cdc_acm took it
};

struct SystemFacts
{
    QList<PortFacts> ports;
    QList<LostInterface> lostInterfaces;
    bool modemManagerRunning = false;
    bool onePortAsked = false;
    // Processes whose open files this user may not see (other users'):
    // any of them may hold a port unseen.
    int unreadableProcesses = 0;
};

DoctorReport JudgePorts(const SystemFacts &facts, const DoctorUser &user);

// What sysfs and /dev call the port: "rw-rw----".
QString ModeText(uint mode);

} // namespace tk
