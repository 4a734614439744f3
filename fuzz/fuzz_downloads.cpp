// Feeds arbitrary black-box and image chunks to running downloads and checks
// what they may never do: write outside their folder, name a file otherwise
// than NUMBER.jpeg, leave a .part file after they end, or count more bytes
// than they stored.
//
// Input: a sequence of chunks, each one length byte and that many payload
// bytes (the first payload byte is replaced by 0x82 or 0x89 by its parity).
#include "dialogue/terminal.h"
#include "services/blackboxdownload.h"
#include "services/imagedownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct NullPort : tk::PortWriter
{
    qint64 Write(const char *, qint64 count) override { return count; }
};

QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "fuzz_downloads";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    app();
    QTemporaryDir dir;
    NullPort port;
    tk::Terminal terminal;
    terminal.setOutputPort(&port);
    tk::BlackBoxDownload blackBox(terminal);
    tk::ImageDownload images(terminal);
    const QString target = dir.filePath("BB.bx");
    const QString folder = dir.filePath("images");
    check(blackBox.start(std::nullopt, std::make_unique<tk::PartFileSink>(target)));
    check(images.start(std::nullopt, [&] { return folder; }));

    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        QByteArray payload(reinterpret_cast<const char *>(data + at + 1), qsizetype(length));
        at += 1 + length;
        if (payload.isEmpty())
            continue;
        payload[0] = char(payload[0] & 1 ? 0x89 : 0x82);
        terminal.dataArea().StoreResponse(reinterpret_cast<const std::uint8_t *>(payload.data()),
                                          int(payload.size()));
        terminal.DispatchResponse(std::uint8_t(payload[0]));
    }
    for (int i = 0; i <= tk::ImageDownload::TimeoutTicks; ++i)
        images.tick();
    for (int i = 0; i <= tk::BlackBoxDownload::TimeoutTicks; ++i)
        blackBox.tick();
    check(!blackBox.running() && !images.running());

    const QRegularExpression imageName(QStringLiteral("^[1-9][0-9]*\\.jpeg$"));
    std::uint64_t stored = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        check(f.isFile() && imageName.match(f.fileName()).hasMatch());
        stored += std::uint64_t(f.size());
    }
    check(stored <= images.receivedBytes());
    const QStringList top = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &name : top)
        check(name == QLatin1String("BB.bx") || name == QLatin1String("images"));
    if (blackBox.stage() == tk::BlackBoxDownload::Stage::Done)
        check(QFileInfo(target).size() == blackBox.receivedBytes());
    else
        check(!QFileInfo::exists(target));
    return 0;
}
