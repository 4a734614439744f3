#pragma once

#include <QString>

namespace tk {

struct ProgramVersion
{
    static constexpr int Major = 2;
    static constexpr int Minor = 2;
    static constexpr int Release = 5;

    static QString text() { return QStringLiteral("v%1.%2.%3").arg(Major).arg(Minor).arg(Release); }
    static QString windowTitle() { return QStringLiteral("Программа конфигуратора ") + text(); }
};

} // namespace tk
