#pragma once

#include "link/sendframe.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tk {

// What the dialogue talks to the terminal over: its serial port, or a
// terminal played in the same process. Frames go out through Write.
class TerminalLink : public QObject, public PortWriter
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool open(const QString &port) = 0;
    virtual void close() = 0;
    virtual QString port() const = 0;
    // Why the last open failed.
    virtual QString errorText() const = 0;

signals:
    void received(const QByteArray &bytes);
};

} // namespace tk
