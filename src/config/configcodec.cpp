/*
 * Turns the form's controls into a configuration block and back, driven by the rows of the model's
 * stretches. Each row's encoding is a variant, and std::visit picks the matching overload of
 * RowEncoder or RowDecoder. Rows are counted through all stretches in one sequence, and that
 * number finds a row's controls and group in the model, so each walk must count every row.
 * Decoding keeps the block as the model's base, from which encoding copies the kept fields. The
 * report on a loaded block encodes the model again and compares the bytes.
 */
#include "config/configcodec.h"

#include "common/cp1251.h"
#include "config/configblock.h"
#include "config/configmodel.h"
#include "config/fieldcodec.h"

#include <QCoreApplication>

#include <cmath>

namespace tk {

namespace {

QString captionOf(const ConfigModel &m, int id)
{
    // Names the field in error messages: the translated caption, or the control's name where no
    // caption is declared.
    const ControlDeclaration *declaration = m.declarationOf(m.controlNames().at(id));
    return declaration->place.caption
               ? QCoreApplication::translate("Form", declaration->place.caption)
               : QString::fromUtf8(declaration->name);
}

void writeText(QByteArray &block, int offset, int size, const QString &text)
{
    // Cut after conversion, so `size` counts bytes. A shorter text leaves the rest of the field as
    // it was, which is zeros in a fresh block.
    const QByteArray bytes = ToCp1251(text).left(size);
    block.replace(offset, bytes.size(), bytes);
}

// A code right-aligned in three characters; an empty one leaves zeros.
void writeOperatorPart(QByteArray &block, int offset, const QString &code)
{
    if (code.isEmpty())
        return;
    // "7" becomes two blanks and 7; of "12345" only "345" is kept.
    block.replace(offset, 3, ToCp1251(code.right(3).rightJustified(3, QLatin1Char(' '))));
}

QString readText(const QByteArray &block, int offset, int size)
{
    return FromCp1251Field(QByteArrayView(block).sliced(offset, size));
}

// Rounds to the nearest integer and tests it against the field's range, -128..127 for one signed
// byte. The result is meaningful only when `fits` comes back true.
quint64 scaledRaw(double value, int size, Sign sign, bool *fits)
{
    size = qMin(size, 4); // a scaled decimal is at most 32 bits wide
    const long long v = std::llround(value);
    const long long min = sign == Sign::Signed ? -(1LL << (8 * size - 1)) : 0;
    const long long max =
        sign == Sign::Signed ? (1LL << (8 * size - 1)) - 1 : (1LL << (8 * size)) - 1;
    *fits = v >= min && v <= max;
    // Cuts a negative number to its two's complement in the field's width: -5 in one byte is 0xFB.
    return quint64(v) & ((quint64(1) << (8 * size)) - 1);
}

// Writes one row; false with `error` set when a text cannot be stored.
struct RowEncoder
{
    const ConfigModel &m;
    const FieldRow &row;
    const int *ids; // the row's controls, in the order the row names them
    QByteArray &block;
    QString *error;

    const ControlState &control(int k) const { return m.state(ids[k]); }

    bool operator()(const ReservedField &) { return true; }
    bool operator()(const KeptField &)
    {
        // A base block too short for the row, such as an empty one, leaves its bytes zero.
        const QByteArray &base = m.baseBlock();
        if (base.size() >= row.offset + row.size)
            block.replace(row.offset, row.size, base.mid(row.offset, row.size));
        return true;
    }
    bool operator()(const ConstantField &f)
    {
        WriteField(block, row.offset, row.size, f.value);
        return true;
    }
    bool operator()(const NumberField &f)
    {
        const QString &text = control(0).text;
        // An empty text is not an error: the field stays zero.
        if (text.isEmpty())
            return true;
        const std::optional<quint64> v = ParseInteger(text, row.size, f.sign);
        if (!v) {
            *error = IntegerProblem(text, captionOf(m, ids[0]));
            return false;
        }
        WriteField(block, row.offset, row.size, *v);
        return true;
    }
    bool operator()(const ScaledField &f)
    {
        const QString &text = control(0).text;
        if (text.isEmpty())
            return true;
        const std::optional<double> d = ParseFormNumber(text);
        bool fits = false;
        // `fits` stays false when the text did not parse, and `d` then tells which of the two
        // messages applies. With a scale of 10, "2.5" is stored as 25.
        const quint64 raw = d ? scaledRaw(*d * f.scale, row.size, f.sign, &fits) : 0;
        if (!d || !fits) {
            const QString caption = captionOf(m, ids[0]);
            *error = d ? OutOfRangeMessage(caption) : NotANumberMessage(caption);
            return false;
        }
        WriteField(block, row.offset, row.size, raw);
        return true;
    }
    bool operator()(const ValueField &)
    {
        WriteField(block, row.offset, row.size, quint64(control(0).value));
        return true;
    }
    bool operator()(const TextField &)
    {
        writeText(block, row.offset, row.size, control(0).text);
        return true;
    }
    bool operator()(const MaskedDigitsField &)
    {
        // Padded on the right, and then every blank becomes a zero: "12" in a field of four is
        // stored as "1200".
        QString digits = control(0).text.left(row.size).leftJustified(row.size, u' ');
        digits.replace(QLatin1Char(' '), QLatin1Char('0'));
        writeText(block, row.offset, row.size, digits);
        return true;
    }
    bool operator()(const AddressField &)
    {
        // Filling blanks with zeros keeps every character in its place. RowDecoder splits by
        // position, so it finds the parts again only if the first one is 15 characters long.
        QString address = control(0).text + QLatin1Char(':') + control(1).text;
        address.replace(QLatin1Char(' '), QLatin1Char('0'));
        writeText(block, row.offset, row.size, address);
        return true;
    }
    bool operator()(const OperatorField &)
    {
        writeOperatorPart(block, row.offset, control(0).text);
        writeOperatorPart(block, row.offset + 3, control(1).text);
        return true;
    }
    bool operator()(const CoordinateField &f)
    {
        // There is no failure path here: whatever number the parser returns is written.
        WriteField(block, row.offset, row.size,
                   quint32(ParseCoordinateText(control(0).text, f.axis)));
        return true;
    }
    bool operator()(const HexField &)
    {
        const QString &text = control(0).text;
        if (text.isEmpty())
            return true;
        bool ok = false;
        const quint64 v = text.toULongLong(&ok, 16);
        // Two digits make a byte, so a row of four bytes takes at most eight characters, leading
        // zeros included.
        if (!ok || text.size() > 2 * row.size) {
            *error = NotANumberMessage(captionOf(m, ids[0]));
            return false;
        }
        WriteField(block, row.offset, row.size, v);
        return true;
    }
    bool operator()(const FlagField &f)
    {
        const bool ticked = m.truth(ids[0]);
        // An inverted flag stores 0 for a tick and 1 for none. Only 0 or 1 is ever written.
        block[row.offset] = char(f.sense == FlagSense::Inverted ? !ticked : ticked);
        return true;
    }
    bool operator()(const BitSetField &f)
    {
        // Bits that no control stands for are written as 0.
        quint64 bits = 0;
        for (std::size_t k = 0; k < f.bits.size(); ++k) {
            if (m.truth(ids[k]))
                bits |= quint64(1) << f.bits[k].bit;
        }
        WriteField(block, row.offset, row.size, bits);
        return true;
    }
    bool operator()(const ListIndexField &)
    {
        const ControlState &s = control(0);
        // A raw value held by the control wins over its index. Without one, a negative index,
        // meaning no selection, is written as 0.
        WriteField(block, row.offset, row.size, s.raw ? *s.raw : quint64(qMax(s.index, 0)));
        return true;
    }
    bool operator()(const CustomField &f) { return f.encode(m, block, row.offset, error); }
};

// Writes one row's bytes into the model. It does no size check of its own; DecodeConfigBlock() has
// refused short blocks before. `group` may be used only where the row names a group.
struct RowDecoder
{
    ConfigModel &m;
    const FieldRow &row;
    const int *ids; // the row's controls, in the order the row names them
    int group;
    const QByteArray &block;

    quint64 raw() const { return ReadField(block, row.offset, row.size); }

    void operator()(const ReservedField &) {}
    // Nothing to show, but the bytes are not lost: encoding takes them from the base block.
    void operator()(const KeptField &) {}
    void operator()(const ConstantField &) {}
    void operator()(const NumberField &f)
    {
        const int edit = ids[0];
        m.setTextAt(edit, f.sign == Sign::Signed ? DecimalText(SignExtend(raw(), row.size))
                                                 : DecimalText(raw()));
        if (!f.zeroUnticks || !row.group)
            return;
        // Zero stands for "switched off": the group is unticked and the edit gets a substitute
        // text. Encoding then skips the row because of the unticked group, so the substitute is
        // not written and the bytes are zero again.
        const bool zero = m.state(edit).text == QLatin1String("0");
        m.setCheckedAt(group, !zero);
        if (zero)
            m.setTextAt(edit, QString::fromUtf8(f.zeroUnticks));
    }
    void operator()(const ScaledField &f)
    {
        const double v =
            f.sign == Sign::Signed ? double(SignExtend(raw(), row.size)) : double(raw());
        // The scale sets the decimals: raw 123 at scale 10 shows one, as 12.3, and raw 1234 at
        // scale 100 shows two, as 12.34.
        m.setTextAt(ids[0], FormatFormNumber(v / f.scale, f.scale >= 100 ? 2 : 1));
    }
    void operator()(const ValueField &) { m.setValueAt(ids[0], int(raw())); }
    void operator()(const TextField &)
    {
        m.setTextAt(ids[0], readText(block, row.offset, row.size));
    }
    void operator()(const MaskedDigitsField &)
    {
        m.setTextAt(ids[0], readText(block, row.offset, row.size));
    }
    void operator()(const AddressField &)
    {
        const QString address = readText(block, row.offset, row.size);
        // Characters 0..14 are the first part, 15 is the colon and is skipped, and 16..20 are the
        // second.
        m.setTextAt(ids[0], address.left(15));
        m.setTextAt(ids[1], address.mid(16, 5));
    }
    void operator()(const OperatorField &)
    {
        m.setTextAt(ids[0], readText(block, row.offset, 3));
        m.setTextAt(ids[1], readText(block, row.offset + 3, 3));
    }
    void operator()(const CoordinateField &f)
    {
        const auto v = GeoCoordinate(SignExtend(raw(), row.size));
        const QString text = FormatCoordinateText(v, f.axis);
        // The text is the same either way; only the setter depends on whether the editor can hold
        // the coordinate.
        if (CoordinateFitsEditor(v, f.axis))
            m.setTextAt(ids[0], text);
        else
            m.setTextAsReadAt(ids[0], text);
    }
    void operator()(const HexField &f)
    {
        // Padded to the declared digits but never cut: 0x1F with four digits gives "001F".
        m.setTextAt(ids[0], QString::number(raw(), 16).toUpper().rightJustified(f.digits, u'0'));
    }
    void operator()(const FlagField &f)
    {
        const quint8 v = quint8(block.at(row.offset));
        // The senses differ on bytes other than 0 and 1: a 2 is ticked for AnyNonZero, unticked
        // for ExactlyOne and ticked for the inverted sense. Encoding writes it back as 0 or 1,
        // which the report then lists.
        const bool ticked = f.sense == FlagSense::AnyNonZero   ? v != 0
                            : f.sense == FlagSense::ExactlyOne ? v == 1
                                                               : v != 1;
        m.setTruth(ids[0], ticked);
    }
    void operator()(const BitSetField &f)
    {
        const quint64 bits = raw();
        for (std::size_t k = 0; k < f.bits.size(); ++k)
            m.setTruth(ids[k], (bits >> f.bits[k].bit) & 1);
    }
    void operator()(const ListIndexField &) { m.setIndexRawAt(ids[0], raw()); }
    void operator()(const CustomField &f) { f.decode(m, block, row.offset); }
};

QString rowNames(const ConfigModel &m, const FieldRow &row)
{
    QStringList names;
    ForEachRowControl(row, [&](const char *control) {
        // The group control switches the row and does not hold its value, so it is left out of the
        // name.
        if (control != row.group)
            names << m.controlNames().at(m.idOf(control));
    });
    // A row without controls goes by its place: offset 20 and size 4 give "bytes 20..23".
    if (names.isEmpty())
        return QStringLiteral("bytes %1..%2").arg(row.offset).arg(row.offset + row.size - 1);
    return names.join(QLatin1Char('/'));
}

// A field's bytes as a reader of the report wants them: numbers as numbers,
// texts quoted, anything else in hexadecimal.
QString rowValue(const FieldRow &row, const QByteArray &block)
{
    // A quint64 holds eight bytes at most. Wider rows are shown as text or hexadecimal further
    // down, which do not use `raw`.
    const quint64 raw = ReadField(block, row.offset, qMin(row.size, 8));
    if (const auto *n = std::get_if<NumberField>(&row.encoding))
        return n->sign == Sign::Signed ? QString::number(SignExtend(raw, row.size))
                                       : QString::number(raw);
    if (const auto *s = std::get_if<ScaledField>(&row.encoding)) {
        const double v = s->sign == Sign::Signed ? double(SignExtend(raw, row.size)) : double(raw);
        return FormatFormNumber(v / s->scale, s->scale >= 100 ? 2 : 1);
    }
    if (const auto *c = std::get_if<CoordinateField>(&row.encoding))
        return FormatCoordinateText(GeoCoordinate(SignExtend(raw, row.size)), c->axis);
    const QByteArray bytes = block.mid(row.offset, row.size);
    if (std::holds_alternative<TextField>(row.encoding) ||
        std::holds_alternative<MaskedDigitsField>(row.encoding) ||
        std::holds_alternative<AddressField>(row.encoding) ||
        std::holds_alternative<OperatorField>(row.encoding)) {
        QString text;
        QByteArray trimmed = bytes;
        // Trailing zeros are padding and dropped; a zero inside the text stays and shows as \x00.
        while (trimmed.endsWith('\0'))
            trimmed.chop(1);
        // Converting byte by byte works because CP1251 has one byte per character.
        for (const char c : trimmed)
            text += quint8(c) < 0x20
                        ? QStringLiteral("\\x%1").arg(quint8(c), 2, 16, QLatin1Char('0'))
                        : FromCp1251(QByteArray(1, c));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QString::fromLatin1(bytes.toHex(' '));
}

// A wide field (a table of records) by its changed bytes, not its whole hex.
QString widthChange(const QString &names, const FieldRow &row, const QByteArray &block,
                    const QByteArray &written)
{
    // At least one byte of the row must differ, or `first` stays -1 and the reads below go out of
    // range. DescribeNormalisation() compares the row before it calls this.
    int changed = 0;
    int first = -1;
    for (int i = row.offset; i < row.offset + row.size; ++i) {
        if (block.at(i) != written.at(i)) {
            ++changed;
            first = first < 0 ? i : first;
        }
    }
    return QStringLiteral("%1: %2 of its bytes are written otherwise than the block holds them "
                          "(the first at offset %3: %4, written as %5)")
        .arg(names)
        .arg(changed)
        .arg(first)
        .arg(quint8(block.at(first)), 2, 16, QLatin1Char('0'))
        .arg(quint8(written.at(first)), 2, 16, QLatin1Char('0'));
}

} // namespace

bool EncodeConfigBlock(const ConfigModel &model, QByteArray &block, QString *error)
{
    // Starts from zeros, so that a skipped row or an empty text leaves zeros and not old data. The
    // caller's block is replaced only after every row has succeeded.
    QByteArray fresh(ConfigBlock::Size, '\0');
    QString message;
    int n = 0;
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            // Counted before the group test: a skipped row must still use up its number, or later
            // rows would get the wrong controls.
            const int k = n++;
            if (row.group && !model.state(model.rowGroup(k)).checked)
                continue;
            if (!std::visit(RowEncoder{model, row, model.rowControls(k), fresh, &message},
                            row.encoding)) {
                if (error)
                    *error = message;
                return false;
            }
        }
    }
    // Must follow the rows, since the check value covers what they wrote.
    ConfigBlock::seal(fresh);
    block = fresh;
    return true;
}

void DecodeConfigBlock(ConfigModel &model, const QByteArray &block)
{
    // A short block is ignored without a word and the model stays as it was.
    if (block.size() < ConfigBlock::Size)
        return;
    // Held until the function returns, so the afterDecode hooks fall within the same batch.
    const ConfigModel::Batch batch(model);
    model.setBaseBlock(block.left(ConfigBlock::Size));
    int n = 0;
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            const int k = n++;
            // Rows that begin in the first 14 bytes are not read into controls, but their numbers
            // are still counted.
            if (row.offset >= 14)
                std::visit(RowDecoder{model, row, model.rowControls(k), model.rowGroup(k), block},
                           row.encoding);
        }
    }
    // A separate pass, so that a hook finds the controls of every stretch already filled, not just
    // its own.
    for (const Stretch &stretch : model.stretches()) {
        if (stretch.afterDecode)
            stretch.afterDecode(model);
    }
}

void ResetConfigDefaults(ConfigModel &model, const ResetParameters &parameters)
{
    const ConfigModel::Batch batch(model);
    for (const Stretch &stretch : model.stretches()) {
        for (const ControlDeclaration &c : stretch.controls) {
            // Controls with another reset mode keep what they hold.
            if (c.resetMode != ResetMode::ToDefault)
                continue;
            // A computed default comes first, then the fixed reset value, then the value the form
            // starts with.
            const QString value = c.resetFor ? c.resetFor(model, parameters)
                                             : QString::fromUtf8(c.reset ? c.reset : c.form);
            model.assign(QString::fromUtf8(c.name), value);
        }
        for (const RecordTableDeclaration &t : stretch.tables)
            model.resetTable(QString::fromUtf8(t.name));
        // Follows the stretch's own controls and tables, so the hook sees their defaults. Unlike
        // afterDecode, it runs before the later stretches are reset.
        if (stretch.afterReset)
            stretch.afterReset(model);
    }
    // Comes last, so that no default assigned above can undo it.
    model.ApplyEraServiceOff();
}

QStringList DescribeNormalisation(const ConfigModel &model, const QByteArray &block)
{
    QByteArray written;
    QString error;
    if (block.size() < ConfigBlock::Size)
        return {};
    // A model that cannot be encoded gives the error as the only line.
    if (!EncodeConfigBlock(model, written, &error))
        return {error};
    QStringList lines;
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            // Leaves out the rows that decoding skips, whose bytes say nothing about the form's
            // rules.
            if (row.offset < 14 ||
                written.mid(row.offset, row.size) == block.mid(row.offset, row.size))
                continue;
            const bool records = std::holds_alternative<CustomField>(row.encoding) ||
                                 std::holds_alternative<ReservedField>(row.encoding);
            // Only record tables and reserved areas over 16 bytes are summed up, such as the 80
            // bytes of CAN filters; a long text is still quoted in full.
            if (row.size > 16 && records)
                lines << widthChange(rowNames(model, row), row, block, written);
            else
                lines << QStringLiteral("%1: the block holds %2, written as %3")
                             .arg(rowNames(model, row), rowValue(row, block),
                                  rowValue(row, written));
        }
    }
    return lines;
}

} // namespace tk
