#pragma once

#include "simoptions.h"
#include "statefolder.h"

#include <QObject>
#include <QString>

#include <memory>

class PtyLine;
class SimulatedTerminal;

// One simulated terminal on a pty of its own: its state folder, its line and
// what is behind it, wired together; the program runs one per terminal.
class PtyTerminal : public QObject
{
    Q_OBJECT
public:
    explicit PtyTerminal(const SimOptions &options, QObject *parent = nullptr);
    ~PtyTerminal() override;

    // Opens the state folder and the pty; false with the reason in `error`.
    bool start(QString *error);
    QString port() const;
    QString statePath() const { return m_state.path(); }
    const StoredData &stored() const { return m_state.stored(); }

private:
    void attach(PtyLine *pty);
    void moveToNewPort();

    const SimOptions m_options; // the terminal keeps a reference
    StateFolder m_state;
    std::unique_ptr<PtyLine> m_pty;
    std::unique_ptr<SimulatedTerminal> m_terminal; // ends before the line it writes to
};
