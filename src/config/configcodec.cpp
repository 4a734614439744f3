#include "config/configcodec.h"

#include "common/cp1251.h"
#include "config/configblock.h"
#include "config/configmodel.h"
#include "config/fieldcodec.h"

#include <cmath>

namespace tk {

namespace {

QString captionOf(const ConfigModel &m, int id)
{
    const ControlSpec *spec = m.specOf(m.controlNames().at(id));
    return QString::fromUtf8(spec->place.caption ? spec->place.caption : spec->name);
}

const QString &textOf(const ConfigModel &m, const char *control)
{
    return m.state(m.idOf(control)).text;
}

void writeText(QByteArray &block, int offset, int size, const QString &text)
{
    const QByteArray bytes = ToCp1251(text).left(size);
    block.replace(offset, bytes.size(), bytes);
}

// A code right-aligned in three characters; an empty one leaves zeros.
void writeOperatorPart(QByteArray &block, int offset, const QString &code)
{
    if (code.isEmpty())
        return;
    block.replace(offset, 3, ToCp1251(code.right(3).rightJustified(3, QLatin1Char(' '))));
}

QString readText(const QByteArray &block, int offset, int size)
{
    return FromCp1251Field(QByteArrayView(block).sliced(offset, size));
}

quint64 scaledRaw(double value, int size, Sign sign, bool *fits)
{
    const long long v = std::llround(value);
    const long long min = sign == Sign::Signed ? -(1LL << (8 * size - 1)) : 0;
    const long long max = sign == Sign::Signed ? (1LL << (8 * size - 1)) - 1 : (1LL << (8 * size)) - 1;
    *fits = v >= min && v <= max;
    return quint64(v) & ((quint64(1) << (8 * size)) - 1);
}

// Writes one row; false with `error` set when a text cannot be stored.
struct RowEncoder
{
    const ConfigModel &m;
    const FieldRow &row;
    QByteArray &block;
    QString *error;

    bool operator()(const ReservedField &) { return true; }
    bool operator()(const KeptField &)
    {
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
        const QString &text = textOf(m, f.control);
        if (text.isEmpty())
            return true;
        const std::optional<quint64> v = ParseInteger(text, row.size, f.sign);
        if (!v) {
            *error = IntegerProblem(text, captionOf(m, m.idOf(f.control)));
            return false;
        }
        WriteField(block, row.offset, row.size, *v);
        return true;
    }
    bool operator()(const ScaledField &f)
    {
        const QString &text = textOf(m, f.control);
        if (text.isEmpty())
            return true;
        const std::optional<double> d = ParseFormNumber(text);
        bool fits = false;
        const quint64 raw = d ? scaledRaw(*d * f.scale, row.size, f.sign, &fits) : 0;
        if (!d || !fits) {
            const QString caption = captionOf(m, m.idOf(f.control));
            *error = d ? OutOfRangeMessage(caption) : NotANumberMessage(caption);
            return false;
        }
        WriteField(block, row.offset, row.size, raw);
        return true;
    }
    bool operator()(const ValueField &f)
    {
        WriteField(block, row.offset, row.size, quint64(m.state(m.idOf(f.control)).value));
        return true;
    }
    bool operator()(const TextField &f)
    {
        writeText(block, row.offset, row.size, textOf(m, f.control));
        return true;
    }
    bool operator()(const MaskedDigitsField &f)
    {
        QString digits = textOf(m, f.control).left(row.size).leftJustified(row.size, u' ');
        digits.replace(QLatin1Char(' '), QLatin1Char('0'));
        writeText(block, row.offset, row.size, digits);
        return true;
    }
    bool operator()(const AddressField &f)
    {
        QString address = textOf(m, f.ip) + QLatin1Char(':') + textOf(m, f.port);
        address.replace(QLatin1Char(' '), QLatin1Char('0'));
        writeText(block, row.offset, row.size, address);
        return true;
    }
    bool operator()(const OperatorField &f)
    {
        writeOperatorPart(block, row.offset, textOf(m, f.mcc));
        writeOperatorPart(block, row.offset + 3, textOf(m, f.mnc));
        return true;
    }
    bool operator()(const FlagField &f)
    {
        const bool ticked = m.state(m.idOf(f.control)).checked;
        block[row.offset] = char(f.sense == FlagSense::Inverted ? !ticked : ticked);
        return true;
    }
    bool operator()(const BitSetField &f)
    {
        quint64 bits = 0;
        for (const Bit &b : f.bits) {
            if (m.truth(m.idOf(b.control)))
                bits |= quint64(1) << b.bit;
        }
        WriteField(block, row.offset, row.size, bits);
        return true;
    }
    bool operator()(const ListIndexField &f)
    {
        const ControlState &s = m.state(m.idOf(f.control));
        WriteField(block, row.offset, row.size, s.raw ? *s.raw : quint64(qMax(s.index, 0)));
        return true;
    }
    bool operator()(const CustomField &f)
    {
        return f.encode(m, block, row.offset, error);
    }
};

struct RowDecoder
{
    ConfigModel &m;
    const FieldRow &row;
    const QByteArray &block;

    QString name(const char *control) const { return m.controlNames().at(m.idOf(control)); }
    quint64 raw() const { return ReadField(block, row.offset, row.size); }

    void operator()(const ReservedField &) {}
    void operator()(const KeptField &) {}
    void operator()(const ConstantField &) {}
    void operator()(const NumberField &f)
    {
        const QString edit = name(f.control);
        m.setText(edit, f.sign == Sign::Signed ? QString::number(SignExtend(raw(), row.size))
                                               : QString::number(raw()));
        if (!f.zeroUnticks || !row.group)
            return;
        const bool zero = m.state(edit).text == QLatin1String("0");
        m.setChecked(name(row.group), !zero);
        if (zero)
            m.setText(edit, QString::fromUtf8(f.zeroUnticks));
    }
    void operator()(const ScaledField &f)
    {
        const double v = f.sign == Sign::Signed ? double(SignExtend(raw(), row.size)) : double(raw());
        m.setText(name(f.control), FormatFormNumber(v / f.scale, f.scale >= 100 ? 2 : 1));
    }
    void operator()(const ValueField &f) { m.setValue(name(f.control), int(raw())); }
    void operator()(const TextField &f)
    {
        m.setText(name(f.control), readText(block, row.offset, row.size));
    }
    void operator()(const MaskedDigitsField &f)
    {
        m.setText(name(f.control), readText(block, row.offset, row.size));
    }
    void operator()(const AddressField &f)
    {
        const QString address = readText(block, row.offset, row.size);
        m.setText(name(f.ip), address.left(15));
        m.setText(name(f.port), address.mid(16, 5));
    }
    void operator()(const OperatorField &f)
    {
        m.setText(name(f.mcc), readText(block, row.offset, 3));
        m.setText(name(f.mnc), readText(block, row.offset + 3, 3));
    }
    void operator()(const FlagField &f)
    {
        const quint8 v = quint8(block.at(row.offset));
        const bool ticked = f.sense == FlagSense::AnyNonZero ? v != 0
                            : f.sense == FlagSense::ExactlyOne ? v == 1
                                                               : v != 1;
        m.setChecked(name(f.control), ticked);
    }
    void operator()(const BitSetField &f)
    {
        const quint64 bits = raw();
        for (const Bit &b : f.bits)
            m.setTruth(m.idOf(b.control), (bits >> b.bit) & 1);
    }
    void operator()(const ListIndexField &f) { m.setIndexRaw(name(f.control), raw()); }
    void operator()(const CustomField &f) { f.decode(m, block, row.offset); }
};

QString rowNames(const ConfigModel &m, const FieldRow &row)
{
    QStringList names;
    ForEachRowControl(row, [&](const char *control) {
        if (control != row.group)
            names << m.controlNames().at(m.idOf(control));
    });
    if (names.isEmpty())
        return QStringLiteral("bytes %1..%2").arg(row.offset).arg(row.offset + row.size - 1);
    return names.join(QLatin1Char('/'));
}

// A field's bytes as a reader of the report wants them: numbers as numbers,
// texts quoted, anything else in hexadecimal.
QString rowValue(const FieldRow &row, const QByteArray &block)
{
    const quint64 raw = ReadField(block, row.offset, qMin(row.size, 8));
    if (const auto *n = std::get_if<NumberField>(&row.encoding))
        return n->sign == Sign::Signed ? QString::number(SignExtend(raw, row.size))
                                       : QString::number(raw);
    if (const auto *s = std::get_if<ScaledField>(&row.encoding)) {
        const double v = s->sign == Sign::Signed ? double(SignExtend(raw, row.size)) : double(raw);
        return FormatFormNumber(v / s->scale, s->scale >= 100 ? 2 : 1);
    }
    const QByteArray bytes = block.mid(row.offset, row.size);
    if (std::holds_alternative<TextField>(row.encoding) ||
        std::holds_alternative<MaskedDigitsField>(row.encoding) ||
        std::holds_alternative<AddressField>(row.encoding) ||
        std::holds_alternative<OperatorField>(row.encoding)) {
        QString text;
        QByteArray trimmed = bytes;
        while (trimmed.endsWith('\0'))
            trimmed.chop(1);
        for (const char c : trimmed)
            text += quint8(c) < 0x20 ? QStringLiteral("\\x%1").arg(quint8(c), 2, 16, QLatin1Char('0'))
                                     : FromCp1251(QByteArray(1, c));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

bool EncodeConfigBlock(const ConfigModel &model, QByteArray &block, QString *error)
{
    QByteArray fresh(ConfigBlock::Size, '\0');
    QString message;
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            if (row.group && !model.state(model.idOf(row.group)).checked)
                continue;
            if (!std::visit(RowEncoder{model, row, fresh, &message}, row.encoding)) {
                if (error)
                    *error = message;
                return false;
            }
        }
    }
    ConfigBlock::seal(fresh);
    block = fresh;
    return true;
}

void DecodeConfigBlock(ConfigModel &model, const QByteArray &block)
{
    if (block.size() < ConfigBlock::Size)
        return;
    const ConfigModel::Batch batch(model);
    model.setBaseBlock(block.left(ConfigBlock::Size));
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            if (row.offset >= 14)
                std::visit(RowDecoder{model, row, block}, row.encoding);
        }
    }
    for (const Stretch &stretch : model.stretches()) {
        if (stretch.afterDecode)
            stretch.afterDecode(model);
    }
}

void ResetConfigDefaults(ConfigModel &model)
{
    const ConfigModel::Batch batch(model);
    for (const Stretch &stretch : model.stretches()) {
        for (const ControlSpec &c : stretch.controls) {
            if (c.resetMode != ResetMode::ToDefault)
                continue;
            const QString value = c.resetFor ? c.resetFor(model)
                                             : QString::fromUtf8(c.reset ? c.reset : c.form);
            model.assign(QString::fromUtf8(c.name), value);
        }
        for (const RecordTableSpec &t : stretch.tables)
            model.resetTable(QString::fromUtf8(t.name));
        if (stretch.afterReset)
            stretch.afterReset(model);
    }
    model.ApplyEraServiceOff();
}

QStringList DescribeNormalisation(const ConfigModel &model, const QByteArray &block)
{
    QByteArray written;
    QString error;
    if (block.size() < ConfigBlock::Size)
        return {};
    if (!EncodeConfigBlock(model, written, &error))
        return {error};
    QStringList lines;
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            if (row.offset < 14 || written.mid(row.offset, row.size) == block.mid(row.offset, row.size))
                continue;
            lines << QStringLiteral("%1: the block holds %2, written as %3")
                         .arg(rowNames(model, row), rowValue(row, block), rowValue(row, written));
        }
    }
    return lines;
}

} // namespace tk
