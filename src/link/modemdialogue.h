#pragma once

#include "common/pace.h"
#include "link/serialcomm.h"

#include <QByteArray>
#include <QObject>

#include <chrono>

namespace tk {

// The AT dialogue with a GSM modem up to a data call to the terminal, and the
// call's end. While the call is up, the modem's bytes leave as callData and
// frames go to CSDPort(); everything else is the modem's replies.
class ModemDialogue : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds Period{200};
    static constexpr int ReplyBufferSize = 1500;
    static constexpr int NumberField = 13;
    // A modem that says nothing this long after a command is not there.
    static constexpr std::chrono::seconds Silence{2};
    static constexpr int SilenceTicks = Silence / Period;
    // "AT" and "AT+flo=0" are answered at once by a working modem; one that
    // answers anything but OK this long is given up.
    static constexpr std::chrono::seconds CommandLimit{5};
    static constexpr int CommandLimitTicks = CommandLimit / Period;
    // A network that neither connects nor refuses a call within this will not.
    static constexpr std::chrono::seconds DialLimit{90};
    static constexpr int DialLimitTicks = DialLimit / Period;
    // After "end_connect" the terminal ends the call and the modem says NO
    // CARRIER; without it the modem is told by the escape and ATH.
    static constexpr std::chrono::seconds EndWait{3};
    static constexpr int EndWaitTicks = EndWait / Period;
    static constexpr std::chrono::seconds EscapeWait{2};
    static constexpr int EscapeWaitTicks = EscapeWait / Period;
    static constexpr std::chrono::seconds HangUpWait{2};
    static constexpr int HangUpWaitTicks = HangUpWait / Period;

    enum class Stage
    {
        Idle,
        At,       // "AT" written
        Flo,      // "AT+flo=0" written
        Dialling, // the dial command written
        CallUp,
        Ending,   // "end_connect" sent through the call
        Escaping, // "+++" written
        HangingUp // "ATH" written after the escape
    };

    explicit ModemDialogue(QObject *parent = nullptr);

    TSerialComm &CSDPort() { return m_port; }
    const TSerialComm &CSDPort() const { return m_port; }
    // Where the dialogue's bytes go instead of CSDPort; the port is then
    // never opened (tests).
    void setOutputPort(PortWriter *port) { m_output = port; }
    // Where the call's frames are written.
    PortWriter *callPort() { return m_output ? m_output : &m_port; }
    // TimerCSD: it only calls tick(), on its session's ticker.
    Pace &pace() { return m_timer; }

    Stage stage() const { return m_stage; }
    bool callUp() const { return m_stage == Stage::CallUp; }
    // Neither dialling nor ending a call: the window shows its idle look.
    bool idle() const { return m_stage == Stage::Idle; }
    int attemptsMade() const { return m_attempts; }
    QByteArray replyBuffer() const { return m_reply; }

    // The dial command for `number`: its first 13 characters padded with
    // spaces, or the whole number when it is longer (a 14- or 15-character
    // international number would otherwise be dialled cut).
    static QByteArray DialCommand(const QString &number);
    // What the telephone number edit may hold: digits 0-9, "+" only as the
    // first character; a number typed without it gets it in front.
    static bool IsNumberText(const QString &text);
    static QString WithLeadingPlus(const QString &text);

    // Connect: false (and nothing opened) without a number; the outcome of
    // opening the port is told in the memo. `attemptLimit` 0 redials until
    // hung up.
    bool ConnectButtonClick(const QString &port, qint32 baudRate, const QString &number,
                            int attemptLimit);
    // The last call again, as it was dialled (a terminal that restarted
    // after a write is called back); false when none was dialled or one runs.
    bool dialAgain();
    // Hang up, from any stage.
    void OffButtonClick();
    // The call came down by itself (the modem's NO CARRIER between frames,
    // or the port failed): no hang-up is needed.
    void carrierLost();
    // At program exit: "end_connect" (without NUL) goes through a call that
    // is up, "ATH" ends a dial or a call being left, and the port closes.
    void endAtExit();

    void CSDPortDataAvailable(const QByteArray &batch);
    void tick();

signals:
    void memoLine(const QString &text);
    void stageChanged(ModemDialogue::Stage stage);
    void callStarted();
    void callData(const QByteArray &bytes);
    // The call is over, hung up or lost; the port may still be closing.
    void callEnded();

private:
    void write(const QByteArray &bytes);
    void setStage(Stage stage);
    void command(Stage stage, const QByteArray &bytes);
    void examineReply();
    void examineDialReply();
    bool replyHas(const char *text) const;
    void dialFailed();
    void abandon(const QString &line);
    void stopDial();
    void closePort();
    void endCall();
    void escape();
    void hangUpAfterEscape();
    void startTimer();

    TSerialComm m_port;
    PortWriter *m_output = nullptr;
    Pace m_timer{Period, [this] { tick(); }}; // TimerCSD
    Stage m_stage = Stage::Idle;
    QByteArray m_reply;
    QByteArray m_dial;
    struct Call
    {
        QString port;
        qint32 baudRate = 0;
        QString number;
        int attemptLimit = 0;
    } m_lastCall;
    // TimerCSD's count: ticks since a command with no answer yet.
    int m_silentTicks = 0;
    bool m_awaitingFirstBytes = false;
    int m_stageTicks = 0;
    int m_attempts = 0;
    int m_attemptLimit = 3;
};

} // namespace tk
