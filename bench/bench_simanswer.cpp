// From a client's opening of the simulator's pty to the first byte of the
// answer to its identity request, as every tool session and integration test
// begins. The simulator should answer as soon as the request arrives.
#include "dialogue/terminal.h"
#include "link/sendframe.h"

#include <benchmark/benchmark.h>

#include <QProcess>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Simulator
{
    QProcess process;
    QByteArray port;

    Simulator()
    {
        process.start(QStringLiteral(TK_SIM_PATH), {});
        if (process.waitForStarted(5000) && process.waitForReadyRead(5000)) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("PORT "))
                port = line.mid(5);
        }
    }
    ~Simulator()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            process.kill();
    }
};

void BM_OpenToFirstAnswer(benchmark::State &state)
{
    Simulator sim;
    if (sim.port.isEmpty()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    tk::FrameBuffer frame;
    const int length = tk::EncodeFrame(tk::Terminal::identityRequest(), frame);
    char answer[4096];
    for (auto _ : state) {
        const int fd = ::open(sim.port.constData(), O_RDWR | O_NOCTTY);
        if (fd < 0) {
            state.SkipWithError("cannot open the pty");
            return;
        }
        termios raw{};
        ::tcgetattr(fd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
        if (::write(fd, frame.data(), length) != length) {
            ::close(fd);
            state.SkipWithError("cannot write the request");
            return;
        }
        pollfd ready{fd, POLLIN, 0};
        const bool answered = ::poll(&ready, 1, 2000) == 1 && ::read(fd, answer, sizeof answer) > 0;
        ::close(fd);
        if (!answered) {
            state.SkipWithError("no answer within 2 s");
            return;
        }
    }
}
BENCHMARK(BM_OpenToFirstAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
