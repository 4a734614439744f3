#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Texts exchanged with the terminal and kept in its files are Windows-1251.
namespace tk {

QString FromCp1251(QByteArrayView bytes);
// Characters the code page cannot hold become '?'.
QByteArray ToCp1251(QStringView text);

// A text field of a binary layout: bytes up to the first zero (or the end).
QString FromCp1251Field(QByteArrayView field);

} // namespace tk
