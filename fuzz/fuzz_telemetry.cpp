// Feeds arbitrary bodies of responses 131 and 132 to the telemetry decoders
// and checks what they may never do: show a body shorter than its record,
// invent labels, or write an export that its reader cannot take back.
//
// Input: the first byte picks the code (even 131, odd 132) and the protocol
// flag; the rest is the body.
#include "services/telemetryfields.h"
#include "services/telemetryhistory.h"
#include "services/telemetryview.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkGpx(const QByteArray &gpx)
{
    QXmlStreamReader xml(gpx);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"trkpt") {
            bool latOk = false, lonOk = false;
            const double lat = xml.attributes().value(QLatin1String("lat")).toDouble(&latOk);
            const double lon = xml.attributes().value(QLatin1String("lon")).toDouble(&lonOk);
            check(latOk && lonOk && std::abs(lat) <= 90 && std::abs(lon) <= 180);
        }
    }
    check(!xml.hasError());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t code = data[0] & 1 ? 0x84 : 0x83;
    const bool hundreds = data[0] & 2;
    const QByteArrayView body(data + 1, qsizetype(size - 1));

    tk::TelemetryView view = tk::InitialTelemetryView();
    const auto names = view.labels.keys();
    const tk::TelemetryView before = view;
    const bool shown = tk::DecodeTelemetry(view, code, body, hundreds);
    const int needed =
        code == 0x84 ? tk::TelemetryRecord::BodySize : tk::ModuleInfoRecord::BodySize;
    check(shown == (body.size() >= needed));
    if (!shown)
        check(view.labels == before.labels && view.caption == before.caption);
    check(view.labels.size() == names.size());

    const auto record = tk::ParseTelemetryRecord(body);
    if (!record)
        return 0;
    const QJsonObject json = QJsonDocument::fromJson(tk::TelemetryJson(*record, hundreds)).object();
    check(json.size() == qsizetype(tk::TelemetryFields().size()));

    tk::TelemetryHistory history(4);
    history.append(0, *record);
    const QList<QByteArray> lines = tk::HistoryCsv(history, hundreds).split('\n');
    check(lines.size() == 3 && lines[0].count(',') == lines[1].count(','));
    checkGpx(tk::HistoryGpx(history));
    return 0;
}
