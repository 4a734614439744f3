#pragma once

#include <QCoreApplication>
#include <QString>

namespace tk {

// The numbers come from the project's version in CMakeLists.txt, which also
// names the package.
struct ProgramVersion
{
    static constexpr int Major = TK_VERSION_MAJOR;
    static constexpr int Minor = TK_VERSION_MINOR;
    static constexpr int Release = TK_VERSION_PATCH;

    static QString text() { return QStringLiteral("v%1.%2.%3").arg(Major).arg(Minor).arg(Release); }
    static QString windowTitle()
    {
        return QCoreApplication::translate("ProgramVersion", "Программа конфигуратора %1")
            .arg(text());
    }
};

} // namespace tk
