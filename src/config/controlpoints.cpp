// The control-point table and the actions of the page "Контрольные точки".
#include "common/cp1251.h"
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/fieldcodec.h"
#include "config/geozones.h"

#include <QCoreApplication>

namespace tk {

namespace {

// The order of the texts in a record. writeSlot takes its texts in this order too, so the two must
// change together.
enum Column
{
    Number,
    Latitude,
    Longitude,
    Comment,
};

const QString Table = QString::fromUtf8(ControlPointTableName);
const QString List = Control("CPListBox");
const QString Count = Control("LabelKolPoint");
const QString NumberEdit = Control("InputNumberCPEdit");
const QString Group = Control("CPGroupBox");
const QString LatitudeEdit = Control("MaskEdit_sh");
const QString LongitudeEdit = Control("MaskEdit_dl");
const QString CommentEdit = Control("CPCommentEdit");

const QList<QStringList> &recordsOf(const ConfigModel &m)
{
    return m.table(Table).records;
}

// An empty number is the only mark of a free slot. A used slot s holds point s + 1, so point 5 is
// in slot 4.
bool inUse(const QStringList &slot)
{
    return !slot.at(Number).isEmpty();
}

// "NN": the number with a leading "0" when it has one digit.
QString twoDigits(const QString &number)
{
    return number.size() == 1 ? QLatin1Char('0') + number : number;
}

QString entryText(const QStringList &slot)
{
    return QStringLiteral("КТ №") + twoDigits(slot.at(Number)) + QStringLiteral(" / ") +
           slot.at(Comment);
}

// The list holds the records in use in slot order, which is the order of
// their numbers: the list's sorting.
int slotAt(const ConfigModel &m, int index)
{
    // The index counts down on used slots only, as && skips the decrement for free ones. With
    // slots 0, 2 and 5 in use, index 1 gives slot 2. An index past the last entry gives -1.
    const QList<QStringList> &records = recordsOf(m);
    for (int s = 0; s < records.size(); ++s) {
        if (inUse(records[s]) && index-- == 0)
            return s;
    }
    return -1;
}

int selectedSlot(const ConfigModel &m)
{
    const int index = m.state(List).index;
    return index < 0 ? -1 : slotAt(m, index);
}

// The list and the count from the records; `selected` stays selected.
void showList(ConfigModel &m, int selected)
{
    // The reverse of slotAt: `selected` is a slot, while the list needs its place among the used
    // ones. With slots 0, 2 and 5 in use, slot 2 becomes index 1. A selected slot of -1, or one
    // not in use, leaves nothing selected.
    QStringList entries;
    int index = -1;
    const QList<QStringList> &records = recordsOf(m);
    for (int s = 0; s < records.size(); ++s) {
        if (!inUse(records[s]))
            continue;
        if (s == selected)
            index = int(entries.size());
        entries << entryText(records[s]);
    }
    m.setItems(List, entries);
    m.setIndex(List, index);
    m.setCaption(Count, DecimalText(quint64(entries.size())));
}

// Fills the editors from a used slot. The number goes into the group's caption only; the number
// edit keeps its text.
void showSlot(ConfigModel &m, int slot)
{
    const QStringList &s = recordsOf(m).at(slot);
    m.setCaption(Group, QCoreApplication::translate("Form", " Контрольная точка № %1 ")
                            .arg(twoDigits(s.at(Number))));
    ShowCoordinateText(m, m.idOf(LatitudeEdit), s.at(Latitude), Axis::Latitude);
    ShowCoordinateText(m, m.idOf(LongitudeEdit), s.at(Longitude), Axis::Longitude);
    m.setText(CommentEdit, s.at(Comment));
}

void writeSlot(ConfigModel &m, int slot, const QStringList &texts)
{
    for (int c = 0; c < texts.size(); ++c)
        m.setRecordText(Table, slot, c, texts.at(c));
}

} // namespace

// Bit s stands for slot s: points 1 and 3 alone give binary 101, which is 5.
quint32 ControlPointMask(const ConfigModel &model)
{
    quint32 mask = 0;
    const QList<QStringList> &records = recordsOf(model);
    for (int s = 0; s < records.size() && s < ControlPointSlots; ++s) {
        if (inUse(records[s]))
            mask |= quint32(1) << s;
    }
    return mask;
}

bool ControlPointSelected(const ConfigModel &model)
{
    return model.state(List).index >= 0;
}

void AddControlPoint(ConfigModel &m, const QString &)
{
    // The list has one entry for each used slot, so its size tells whether the table is full.
    if (m.state(List).items.size() >= ControlPointSlots) {
        m.warn(QCoreApplication::translate(
            "ControlPoints", "Максимальное количество точек! Удалите одну из существующих!"));
        m.wantFocus(NumberEdit);
        return;
    }
    const QString number = m.state(NumberEdit).text;
    if (number.isEmpty()) {
        m.warn(QCoreApplication::translate("ControlPoints", "Задайте номер контрольной точки!"));
        return;
    }
    // toInt gives 0 for text that is not a number as well, so such text gets the same warning as a
    // zero.
    const int n = number.toInt();
    if (n == 0) {
        m.warn(QCoreApplication::translate("ControlPoints",
                                           "Номер контрольной точки начинается с \"1\" !"));
        return;
    }
    // The number edit keeps to 1..32.
    if (n > ControlPointSlots || inUse(recordsOf(m).at(n - 1))) {
        m.warn(QCoreApplication::translate("ControlPoints",
                                           "Такая контрольная точка уже существует!"));
        return;
    }
    writeSlot(m, n - 1,
              {number, m.state(LatitudeEdit).text, m.state(LongitudeEdit).text,
               m.state(CommentEdit).text});
    m.setCurrentRecord(Table, n - 1);
    // Nothing is selected afterwards, so the editors are free for the next point.
    showList(m, -1);
}

void SelectControlPoint(ConfigModel &m, const QString &)
{
    const int slot = selectedSlot(m);
    if (slot < 0)
        return;
    m.setCurrentRecord(Table, slot);
    showSlot(m, slot);
}

void DeleteControlPoint(ConfigModel &m, const QString &)
{
    const int slot = selectedSlot(m);
    if (slot < 0)
        return;
    // Clearing the number frees the slot. The other points stay in their slots, so their numbers
    // and mask bits do not shift.
    writeSlot(m, slot, {QString(), QString(), QString(), QString()});
    showList(m, -1);
}

void ControlPointNumberTyped(ConfigModel &m, const QString &)
{
    m.setCaption(Group, QCoreApplication::translate("Form", " Контрольная точка №%1 ")
                            .arg(m.state(NumberEdit).text));
    // A number typed starts a new point: the editors leave the selected one.
    showList(m, -1);
}

// While a point is selected, its editors edit it.
void ControlPointEditorChanged(ConfigModel &m, const QString &control)
{
    // With nothing selected the editors hold a draft, which reaches the table only when
    // AddControlPoint reads it.
    const int slot = selectedSlot(m);
    if (slot < 0)
        return;
    const int column = control == LatitudeEdit    ? Latitude
                       : control == LongitudeEdit ? Longitude
                                                  : Comment;
    m.setRecordText(Table, slot, column, m.state(control).text);
    // The comment is part of the list entry, so the list is rebuilt. Passing the slot keeps the
    // selection; without it the next change would find no point to write to.
    showList(m, slot);
}

bool EncodeControlPoints(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    // The field is a 4-byte mask followed by one 16-byte record per slot: latitude in 4 bytes,
    // longitude in 4, comment in 8. Slot 2 therefore starts at offset + 36. A free slot only has
    // its bit clear; its record bytes stay as they were in the block.
    WriteField(block, offset, 4, ControlPointMask(m));
    const QList<QStringList> &records = recordsOf(m);
    for (int s = 0; s < ControlPointSlots; ++s) {
        const QStringList &slot = records.at(s);
        if (!inUse(slot))
            continue;
        const int record = offset + 4 + 16 * s;
        WriteField(block, record, 4,
                   quint32(ParseCoordinateText(slot.at(Latitude), Axis::Latitude)));
        WriteField(block, record + 4, 4,
                   quint32(ParseCoordinateText(slot.at(Longitude), Axis::Longitude)));
        // Cut after the conversion, so the limit is in bytes, and a long comment cannot run into
        // the next record. Replacing an equal number of bytes keeps the block's size; a comment
        // under 8 bytes leaves the rest of its field as it was.
        const QByteArray comment = ToCp1251(slot.at(Comment)).left(8);
        block.replace(record + 8, comment.size(), comment);
    }
    return true;
}

void DecodeControlPoints(ConfigModel &m, const QByteArray &block, int offset)
{
    const quint64 mask = ReadField(block, offset, 4);
    // Comes before the loop, which writes only the slots whose bit is set; the others keep what
    // the reset gives them.
    m.resetTable(Table);
    int first = -1;
    for (int s = 0; s < ControlPointSlots; ++s) {
        if (!((mask >> s) & 1))
            continue;
        const int record = offset + 4 + 16 * s;
        const auto coordinate = [&](int at, Axis axis) {
            // ReadField gives an unsigned value, so the sign has to be restored: FFFFFFFF is -1
            // here, not 4294967295.
            return FormatCoordinateText(GeoCoordinate(SignExtend(ReadField(block, at, 4), 4)),
                                        axis);
        };
        // The record does not store the number; it comes from the slot, so bit 4 gives "5".
        writeSlot(m, s,
                  {DecimalText(quint64(s + 1)), coordinate(record, Axis::Latitude),
                   coordinate(record + 4, Axis::Longitude),
                   FromCp1251Field(QByteArrayView(block).sliced(record + 8, 8))});
        if (first < 0)
            first = s;
    }
    // The first point is shown in the editors but not selected in the list, so changing them does
    // not alter its record until the user selects it.
    showList(m, -1);
    if (first >= 0) {
        m.setCurrentRecord(Table, first);
        showSlot(m, first);
    }
}

// Rebuilds the list from the records as they stand and takes the number out of the caption. The
// table and the editors' texts are not touched here.
void ShowNoControlPoints(ConfigModel &m)
{
    showList(m, -1);
    m.setCaption(Group, QCoreApplication::translate("Form", " Контрольная точка № "));
}

} // namespace tk
