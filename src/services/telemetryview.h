#pragma once

#include "services/telemetryrecord.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>

namespace tk {

enum class LabelColour
{
    Default, // as designed
    Black,
    Blue,      // in use and on
    GrayText,  // in use and off: the system's grey-text colour
    LightGrey, // not in use: RGB(199,199,199)
};

struct LabelState
{
    QString text;
    bool enabled = true;
    bool visible = true;
    LabelColour colour = LabelColour::Default;
    int x = -1; // -1: where the window placed it

    bool operator==(const LabelState &) const = default;
};

// What the telemetry window's labels show. Decoding rewrites it from a stored
// record; the window only copies it onto its labels, so the rules are tested
// without a window.
struct TelemetryView
{
    static constexpr int OneWireIdMovedX = 97;

    QHash<QString, LabelState> labels;
    QString caption;

    LabelState &operator[](const QString &name) { return labels[name]; }
    LabelState label(const QString &name) const { return labels.value(name); }
};

// The labels as the window is designed, before any record came.
TelemetryView InitialTelemetryView();
// What showing the window resets: the 1-Wire captions and colours.
void ResetOnShow(TelemetryView &view);

void ApplyModuleInfo(TelemetryView &view, const ModuleInfoRecord &info);
void ApplyTelemetry(TelemetryView &view, const TelemetryRecord &record, bool distanceInHundreds);

// Decodes the body of a response 131 or 132 into the view. False, with the
// view untouched, for any other code or a body shorter than its record.
bool DecodeTelemetry(TelemetryView &view, std::uint8_t code, QByteArrayView body,
                     bool distanceInHundreds);

// The 1-Wire identifier as the window writes it: six bytes, last first.
QString OneWireIdText(const OneWireSlot &slot);

} // namespace tk
