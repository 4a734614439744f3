#pragma once

#include "config/geocoordinate.h"

#include <QByteArray>
#include <QString>

namespace tk {

class ConfigModel;

// The zone's editors for the type its label shows: a rectangle's second
// point, or a circle's radius (zones 1..5).
void ApplyGeozoneType(ConfigModel &model, int zone);

// A coordinate editor shows the text; one its rules would change (a value
// read beyond its degrees) is shown and kept as read.
void ShowCoordinateText(ConfigModel &model, int id, const QString &text, Axis axis);

// The control points: 32 slots of texts (number as typed, latitude,
// longitude, comment) in the record table "ControlPoints". A slot is in use
// while its number is not empty; the presence mask is the set of slots in
// use, so list, count, mask and slots cannot disagree.
inline constexpr const char *ControlPointTableName = "ControlPoints";
inline constexpr int ControlPointSlots = 32;
quint32 ControlPointMask(const ConfigModel &model);

// The page's actions.
void AddControlPoint(ConfigModel &model, const QString &control);    // "Добавить"
void SelectControlPoint(ConfigModel &model, const QString &control); // the list
void DeleteControlPoint(ConfigModel &model, const QString &control); // "Удалить"
void ControlPointNumberTyped(ConfigModel &model, const QString &control);
void ControlPointEditorChanged(ConfigModel &model, const QString &control);
bool ControlPointSelected(const ConfigModel &model);

// Offsets 1160..1675: the presence mask and the 32 records.
bool EncodeControlPoints(const ConfigModel &model, QByteArray &block, int offset, QString *error);
void DecodeControlPoints(ConfigModel &model, const QByteArray &block, int offset);
// The empty table as the reset leaves it.
void ShowNoControlPoints(ConfigModel &model);

} // namespace tk
