/*
 * Paints one frame from back to front and returns it as JPEG bytes. VehicleAt() supplies the
 * speed, course and distance for the given time, and everything drawn follows from these and the
 * time, with no state kept between calls. Each layer covers part of the one before: sky, sun or
 * moon disc, houses, ground, road, lane dashes, bonnet, then the stamp bar and its text.
 */
#include "camerapicture.h"

#include "vehiclemodel.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

constexpr int Width = 320;
constexpr int Height = 240;
constexpr int Horizon = 110;

// Camera stamps are drawn with segments, so no font is needed: the
// simulator runs without a window system.
//   -0-
//  5   1
//   -6-
//  4   2
//   -3-
void drawSegmentText(QPainter &p, QPointF at, double size, const QString &text)
{
    // Bit n lights segment n of the sketch above: 1 is 0x06, bits 1 and 2, the two strokes on the
    // right.
    static constexpr std::uint8_t Digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const double w = size * 0.55, t = size * 0.12;
    for (QChar c : text) {
        if (c.isDigit()) {
            const std::uint8_t on = Digits[c.digitValue()];
            const QRectF segments[7] = {
                {at.x(), at.y(), w, t},
                {at.x() + w - t, at.y(), t, size / 2},
                {at.x() + w - t, at.y() + size / 2, t, size / 2},
                {at.x(), at.y() + size - t, w, t},
                {at.x(), at.y() + size / 2, t, size / 2},
                {at.x(), at.y(), t, size / 2},
                {at.x(), at.y() + (size - t) / 2, w, t},
            };
            for (int s = 0; s < 7; ++s)
                if (on & (1 << s))
                    p.fillRect(segments[s], p.pen().color());
            // At size 12 a digit advances 6.6 + 2.88 = 9.48 pixels, so the date and time end near
            // x = 163, well clear of the speed at 276.
            at.rx() += w + t * 2;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('.')) {
            if (c == QLatin1Char(':'))
                p.fillRect(QRectF(at.x(), at.y() + size * 0.25, t, t), p.pen().color());
            p.fillRect(QRectF(at.x(), at.y() + size - t, t, t), p.pen().color());
            at.rx() += t * 3;
        } else {
            // Any other character, such as the space between date and time, only leaves a gap.
            at.rx() += w;
        }
    }
}

} // namespace

QByteArray CameraPicture(std::uint32_t time)
{
    const VehicleState v = VehicleAt(time);
    // UTC plus three hours, for the light only; the stamp below is in UTC. A frame stamped 04:30
    // has local hour 7 and is drawn by day.
    const int localHour = static_cast<int>((time / 3600 + 3) % 24);
    const bool day = localHour >= 7 && localHour < 19;
    const bool dusk = localHour == 6 || localHour == 19 || localHour == 20;

    // A new QImage holds undefined pixels, so the sky and ground fills must cover the whole frame
    // between them.
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, Horizon);
    sky.setColorAt(0, day ? QColor(70, 130, 205) : dusk ? QColor(60, 50, 110) : QColor(8, 10, 30));
    sky.setColorAt(1, day    ? QColor(190, 215, 240)
                      : dusk ? QColor(240, 140, 70)
                             : QColor(30, 35, 60));
    p.fillRect(0, 0, Width, Horizon, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(day ? QColor(255, 245, 200) : QColor(230, 230, 210));
    // The remainder keeps the disc inside the frame: course 300 puts it at x = 100.
    p.drawEllipse(QPointF(40 + std::fmod(v.courseDeg, 240.0), 30), 12, 12);

    // Houses along the horizon, the same for the same place on the ring.
    std::uint32_t seed = static_cast<std::uint32_t>(v.odometerM / 50) * 2654435761u;
    for (int x = 0; x < Width;) {
        seed = seed * 1103515245u + 12345u;
        // The top five bits give widths of 18 to 49; heights run from 20 to 79, so roofs stay at y
        // = 31 or lower, clear of the stamp bar.
        const int w = 18 + static_cast<int>(seed >> 27);
        const int h = 20 + static_cast<int>((seed >> 20) % 60);
        const int shade = 70 + static_cast<int>((seed >> 12) % 60);
        p.setBrush(day ? QColor(shade + 40, shade + 30, shade + 20)
                       : QColor(shade / 3, shade / 3, shade / 2));
        p.drawRect(x, Horizon - h, w, h);
        if (!day) {
            p.setBrush(QColor(250, 220, 120));
            for (int wy = Horizon - h + 5; wy < Horizon - 6; wy += 9)
                if ((seed >> (wy % 13)) & 1)
                    p.drawRect(x + 4, wy, 4, 4);
        }
        x += w + 2;
    }

    p.fillRect(0, Horizon, Width, Height - Horizon, day ? QColor(95, 115, 80) : QColor(20, 25, 20));
    p.setBrush(day ? QColor(90, 90, 95) : QColor(35, 35, 40));
    p.drawPolygon(QPolygonF({QPointF(150, Horizon), QPointF(170, Horizon), QPointF(Width, Height),
                             QPointF(0, Height)}));
    // Lane dashes move with the distance driven.
    p.setBrush(QColor(235, 235, 225));
    // Squaring f crowds the dashes towards the horizon. At 27 m the shift is 0.25, so dash 2 spans
    // f = 0.375 to 0.45, about y = 128 to 136. After 12 m each dash has reached the place of the
    // next, so the wrap to 0 shows no jump.
    const double shift = std::fmod(v.odometerM, 12.0) / 12.0;
    for (int k = 0; k < 6; ++k) {
        const double f0 = (k + shift) / 6.0, f1 = (k + shift + 0.45) / 6.0;
        const auto y = [](double f) { return Horizon + (Height - Horizon) * f * f; };
        const auto half = [](double f) { return 1 + 5 * f * f; };
        p.drawPolygon(QPolygonF({QPointF(160 - half(f0), y(f0)), QPointF(160 + half(f0), y(f0)),
                                 QPointF(160 + half(f1), y(f1)), QPointF(160 - half(f1), y(f1))}));
    }
    p.setBrush(QColor(15, 15, 18));
    // Angles count in sixteenths of a degree: this is the upper half of the ellipse, whose top is
    // at y = 210.
    p.drawChord(QRectF(-40, Height - 30, Width + 80, 90), 0, 180 * 16);

    p.fillRect(0, 0, Width, 20, QColor(0, 0, 0, 160));
    // The text takes its colour from the pen, which was off for the shapes.
    p.setPen(QColor(255, 210, 40));
    const QDateTime at = QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
    drawSegmentText(p, {6, 4}, 12, at.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    drawSegmentText(p, {Width - 44, 4}, 12,
                    QStringLiteral("%1").arg(std::lround(v.speedKmh), 3, 10, QLatin1Char('0')));
    p.end();

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return jpeg;
}
