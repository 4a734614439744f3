#include "config/configcodec.h"

#include "common/cp1251.h"
#include "config/configblock.h"
#include "config/configmodel.h"
#include "config/fieldcodec.h"

#include <cmath>

namespace tk {

namespace {

QString captionOf(const FieldRow &row)
{
    return QString::fromUtf8(row.place.caption ? row.place.caption : row.control);
}

void writeText(QByteArray &block, const FieldRow &row, const QString &text)
{
    const QByteArray bytes = ToCp1251(text).left(row.size);
    block.replace(row.offset, bytes.size(), bytes);
}

// A code right-aligned in three characters; an empty one leaves zeros.
void writeOperatorPart(QByteArray &block, int offset, const QString &code)
{
    if (code.isEmpty())
        return;
    const QByteArray bytes = code.right(3).rightJustified(3, ' ').toLatin1();
    block.replace(offset, 3, bytes);
}

bool encodeRow(const ConfigModel &m, const FieldRow &row, QByteArray &block, QString *error)
{
    if (row.group && !m.state(QLatin1String(row.group)).checked)
        return true;
    const ControlState &s = m.state(QLatin1String(row.control ? row.control : ""));
    switch (row.encoding) {
    case Encoding::Reserved:
        return true;
    case Encoding::Constant:
        WriteField(block, row.offset, row.size, QByteArray(row.formDefault).toUInt());
        return true;
    case Encoding::Number:
    case Encoding::Scaled: {
        if (s.text.isEmpty())
            return true;
        std::optional<quint32> v;
        if (row.encoding == Encoding::Number) {
            v = ParseInteger(s.text);
        } else if (const std::optional<double> d = ParseFormNumber(s.text)) {
            v = quint32(std::llround(*d * row.scale));
        }
        if (!v) {
            *error = NotANumberMessage(captionOf(row));
            return false;
        }
        WriteField(block, row.offset, row.size, *v);
        return true;
    }
    case Encoding::Text:
        writeText(block, row, s.text);
        return true;
    case Encoding::MaskedDigits: {
        QString digits = s.text.left(4).leftJustified(4, QLatin1Char(' '));
        digits.replace(QLatin1Char(' '), QLatin1Char('0'));
        block.replace(row.offset, 4, digits.toLatin1());
        return true;
    }
    case Encoding::FlagByte:
    case Encoding::FlagByteExact:
    case Encoding::GroupValue:
        block[row.offset] = s.checked ? 1 : 0;
        return true;
    case Encoding::InvertedFlag:
        block[row.offset] = s.checked ? 0 : 1;
        return true;
    case Encoding::BitSet: {
        quint32 bits = 0;
        for (int i = 0; i < int(row.bits.size()); ++i) {
            if (m.state(QLatin1String(row.bits[i])).checked)
                bits |= 1u << i;
        }
        WriteField(block, row.offset, row.size, bits);
        return true;
    }
    case Encoding::ListIndex:
        block[row.offset] = char(qMax(s.index, 0));
        return true;
    case Encoding::AddressText: {
        QString address = s.text + QLatin1Char(':') + m.state(QLatin1String(row.control2)).text;
        address.replace(QLatin1Char(' '), QLatin1Char('0'));
        writeText(block, row, address);
        return true;
    }
    case Encoding::OperatorEntry:
        writeOperatorPart(block, row.offset, s.text);
        writeOperatorPart(block, row.offset + 3, m.state(QLatin1String(row.control2)).text);
        return true;
    case Encoding::Special:
        return row.encode ? row.encode(m, block, row.offset, error) : true;
    }
    return true;
}

void decodeRow(ConfigModel &m, const FieldRow &row, const QByteArray &block)
{
    if (row.decode) {
        row.decode(m, block, row.offset);
        return;
    }
    const QString name = QLatin1String(row.control ? row.control : "");
    switch (row.encoding) {
    case Encoding::Reserved:
    case Encoding::Constant:
    case Encoding::Special:
        return;
    case Encoding::AddressText: {
        const QString address = FromCp1251Field(QByteArrayView(block).sliced(row.offset, row.size));
        m.setText(name, address.left(15));
        m.setText(QLatin1String(row.control2), address.mid(16, 5));
        return;
    }
    case Encoding::OperatorEntry:
        m.setText(name, FromCp1251Field(QByteArrayView(block).sliced(row.offset, 3)));
        m.setText(QLatin1String(row.control2),
                  FromCp1251Field(QByteArrayView(block).sliced(row.offset + 3, 3)));
        return;
    case Encoding::Number: {
        const quint32 raw = ReadField(block, row.offset, row.size);
        m.setText(name, row.size == 4 ? QString::number(qint32(raw)) : QString::number(raw));
        if (row.zeroUntickText && row.group) {
            const bool zero = m.state(name).text == QLatin1String("0");
            m.setChecked(QLatin1String(row.group), !zero);
            if (zero)
                m.setText(name, QString::fromUtf8(row.zeroUntickText));
        }
        return;
    }
    case Encoding::Scaled: {
        const quint32 raw = ReadField(block, row.offset, row.size);
        m.setText(name, FormatFormNumber(double(raw) / row.scale, row.scale >= 100 ? 2 : 1));
        return;
    }
    case Encoding::Text:
        m.setText(name, FromCp1251Field(QByteArrayView(block).sliced(row.offset, row.size)));
        return;
    case Encoding::MaskedDigits:
        m.setText(name, FromCp1251Field(QByteArrayView(block).sliced(row.offset, 4)));
        return;
    case Encoding::FlagByte:
    case Encoding::GroupValue:
        m.setChecked(name, block.at(row.offset) != 0);
        return;
    case Encoding::FlagByteExact:
        m.setChecked(name, block.at(row.offset) == 1);
        return;
    case Encoding::InvertedFlag:
        m.setChecked(name, block.at(row.offset) != 1);
        return;
    case Encoding::BitSet: {
        const quint32 bits = ReadField(block, row.offset, row.size);
        for (int i = 0; i < int(row.bits.size()); ++i)
            m.setChecked(QLatin1String(row.bits[i]), bits & (1u << i));
        return;
    }
    case Encoding::ListIndex:
        m.setIndex(name, quint8(block.at(row.offset)));
        return;
    }
}

void resetRow(ConfigModel &m, const FieldRow &row)
{
    if (!row.control && row.bits.empty())
        return;
    const char *value = row.resetDefault ? row.resetDefault : row.formDefault;
    const QString text = row.reset ? row.reset(m) : QString::fromUtf8(value ? value : "");
    switch (row.kind) {
    case ControlKind::CheckBox:
        for (const char *bit : row.bits)
            m.setChecked(QLatin1String(bit), false);
        if (row.control)
            m.setChecked(QLatin1String(row.control), text == QLatin1String("1"));
        return;
    case ControlKind::ComboBox:
        m.setIndex(QLatin1String(row.control), text.toInt());
        return;
    default:
        m.setText(QLatin1String(row.control), text);
        if (row.control2)
            m.setText(QLatin1String(row.control2),
                      QString::fromUtf8(row.formDefault2 ? row.formDefault2 : ""));
        return;
    }
}

// Shown once the protocol has set the distance unit.
void showHeldBackDistance(ConfigModel &m)
{
    const std::optional<int> raw = m.takeHeldBackDistance();
    if (!raw)
        return;
    const QString edit = QStringLiteral("SendMessageDistanceTravelEdit");
    m.setText(edit, QString::number(*raw * (m.DistanceInHundreds() ? 100 : 10)));
    const bool zero = m.state(edit).text == QLatin1String("0");
    m.setChecked(QStringLiteral("SendMessageDistanceGroupBox"), !zero);
    if (zero)
        m.setText(edit, QStringLiteral("10"));
}

} // namespace

bool EncodeConfigBlock(const ConfigModel &model, QByteArray &block, QString *error)
{
    QByteArray fresh(ConfigBlock::Size, '\0');
    QString message;
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            if (!encodeRow(model, row, fresh, &message)) {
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
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows) {
            if (row.offset >= 14)
                decodeRow(model, row, block);
        }
    }
    showHeldBackDistance(model);
}

void ResetConfigDefaults(ConfigModel &model)
{
    for (const Stretch &stretch : model.stretches()) {
        for (const FieldRow &row : stretch.rows)
            resetRow(model, row);
    }
}

} // namespace tk
