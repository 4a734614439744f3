// CAN (offsets 1678..1759): the bus switch, its speed and eight filters
// edited one at a time through the group " CAN   ".
#include "config/cancontrols.h"
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/fieldcodec.h"
#include "config/stretchtables.h"

namespace tk {

namespace can {

// The table's own current record, not the list's index, decides which entry an edit changes.
int current(const ConfigModel &m)
{
    return m.table(QString::fromUtf8(FilterTable)).current;
}

// `bit` must lie in 0..7, the range the template names; the loops here keep to it.
QString bitLabel(int bit)
{
    return NumberedControl<"B", 0, 7>(bit);
}

// The entry's texts in the group's controls.
void showEntry(ConfigModel &m, int entry)
{
    // `entry` must be a valid record index: at() has no fallback. Callers turn a missing selection
    // into 0 first.
    const QStringList &e = m.table(QString::fromUtf8(FilterTable)).records.at(entry);
    m.setCaption(Control("RzLabel28"), QString::number(entry));
    m.setCaption(Control("canIDLabel"),
                 QString::fromUtf8(LengthCaptions[e.at(Length) == QLatin1String("1") ? 1 : 0]));
    m.setText(Control("ukazID"), e.at(CanId));
    // A mask text that is not a number reads as 0 and shows all eight bits clear; "5" sets the
    // captions of bits 0 and 2.
    const int mask = e.at(DataMask).toInt();
    for (int bit = 0; bit < 8; ++bit)
        m.setCaption(bitLabel(bit), QString::fromUtf8(BitCaptions[(mask >> bit) & 1]));
    m.setText(Control("MaskID"), e.at(MaskId));
}

void store(ConfigModel &m, Column column, const QString &text)
{
    m.setRecordText(QString::fromUtf8(FilterTable), current(m), column, text);
}

void selectFilter(ConfigModel &m, const QString &list)
{
    // With nothing selected the index is negative, and entry 0 stands in for it.
    const int entry = qMax(m.state(list).index, 0);
    // Made current before it is shown, so that the next edit is stored in the entry on screen.
    m.setCurrentRecord(QString::fromUtf8(FilterTable), entry);
    showEntry(m, entry);
}

void clickLength(ConfigModel &m, const QString &label)
{
    // Toggled first: the truth read below must be the new state, as it is what gets stored.
    ToggleCaption(m, label);
    store(m, Length, m.truth(m.idOf(label)) ? QStringLiteral("1") : QStringLiteral("0"));
}

void clickBit(ConfigModel &m, const QString &label)
{
    ToggleCaption(m, label);
    // The mask is rebuilt from all eight labels instead of flipping one bit, so it cannot drift
    // from what is shown. Labels 0 and 3 set give 1 + 8, stored as "9".
    int mask = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (m.truth(m.idOf(bitLabel(bit))))
            mask |= 1 << bit;
    }
    store(m, DataMask, QString::number(mask));
}

void idEdited(ConfigModel &m, const QString &edit)
{
    // Any control but ukazID goes to the mask column. The text is stored as typed; idValue() turns
    // it into a number only on encoding.
    store(m, edit == Control("ukazID") ? CanId : MaskId, m.state(edit).text);
}

// "b0:b1:b2:b3", blanks as "0", as b0·2^24 + … + b3; a text that does not
// read gives 0.
quint32 idValue(const QString &text)
{
    QString t = text;
    // Blanks are filled before the split, so a half-typed byte still has two characters: "1 "
    // counts as 10 hexadecimal.
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    const QStringList bytes = t.split(QLatin1Char(':'));
    if (t.isEmpty())
        return 0;
    if (bytes.size() != 4)
        return 0;
    quint32 v = 0;
    for (const QString &b : bytes) {
        bool ok = false;
        const uint byte = b.toUInt(&ok, 16);
        // Each part needs exactly two characters, so "F" alone voids the whole text, not just its
        // byte.
        if (!ok || b.size() != 2)
            return 0;
        // The first byte ends up highest: "00:FF:FF:00" gives 0x00FFFF00.
        v = (v << 8) | byte;
    }
    return v;
}

QString idText(quint32 v)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    // Four bytes of two digits and three colons make 11 characters. There is no terminator, hence
    // the explicit length below.
    char16_t text[11];
    for (int b = 0; b < 4; ++b) {
        const quint32 byte = (v >> (24 - 8 * b)) & 0xFF;
        text[3 * b] = char16_t(Hex[byte >> 4]);
        text[3 * b + 1] = char16_t(Hex[byte & 0xF]);
        if (b < 3)
            text[3 * b + 2] = u':';
    }
    return QString(reinterpret_cast<const QChar *>(text), 11);
}

bool encodeFilters(const ConfigModel &m, QByteArray &block, int offset, QString *)
{
    // The block must already have its full size, as the bytes are set in place. An entry takes ten
    // bytes: length flag, four of id, data mask, four of mask id. Nothing here fails; an
    // unreadable id is stored as 0.
    const QList<QStringList> &entries = m.table(QString::fromUtf8(FilterTable)).records;
    for (int n = 0; n < Filters; ++n) {
        const QStringList &e = entries.at(n);
        const int at = offset + EntrySize * n;
        block[at] = char(e.at(Length) == QLatin1String("1") ? 1 : 0);
        WriteField(block, at + 1, 4, idValue(e.at(CanId)));
        block[at + 5] = char(e.at(DataMask).toInt());
        WriteField(block, at + 6, 4, idValue(e.at(MaskId)));
    }
    return true;
}

void decodeFilters(ConfigModel &m, const QByteArray &block, int offset)
{
    const QString table = QString::fromUtf8(FilterTable);
    for (int n = 0; n < Filters; ++n) {
        const int at = offset + EntrySize * n;
        // The order must be that of the columns, because the loop below uses the position as the
        // column number. Any non-zero length byte becomes "1".
        const QStringList texts = {block.at(at) != 0 ? QStringLiteral("1") : QStringLiteral("0"),
                                   idText(quint32(ReadField(block, at + 1, 4))),
                                   QString::number(quint8(block.at(at + 5))),
                                   idText(quint32(ReadField(block, at + 6, 4)))};
        for (int c = 0; c < texts.size(); ++c)
            m.setRecordText(table, n, c, texts.at(c));
    }
    // The list's selection is kept over a load; only the entry's texts are refreshed.
    const int entry = qMax(m.state(Control("CANList")).index, 0);
    m.setCurrentRecord(table, entry);
    showEntry(m, entry);
}

// Runs after ResetConfigDefaults() has reset the table, so the entry shown already holds the
// defaults.
void afterReset(ConfigModel &m)
{
    m.setIndex(Control("CANList"), -1);
    showEntry(m, 0);
}

} // namespace can

namespace {

using namespace can;

constexpr const char *FilterColumns[] = {"length", "canId", "dataMask", "maskId"};
// One default per column, in the order of FilterColumns.
constexpr const char *FilterDefaults[] = {"1", "", "0", "00:FF:FF:00"};
constexpr RecordTableDeclaration Tables[] = {{FilterTable, FilterColumns, FilterDefaults, Filters}};

// 1678 + 1 + 1 + 80 = 1760, so the last row ends at byte 1759.
constexpr FieldRow Rows[] = {
    {1678, 1, FlagField{"CANCheckBox"}},
    {1679, 1, ListIndexField{"CANSpeedComboBox"}},
    {1680, 80, CustomField{{}, encodeFilters, decodeFilters}},
};
static_assert(TilesExactly(Rows, 1678, 1759));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

} // namespace

const Stretch CanFilterStretch{
    .name = "CAN",
    .begin = 1678,
    .end = 1759,
    .rows = Rows,
    .controls = Controls,
    .tables = Tables,
    .afterReset = afterReset,
};

} // namespace tk
