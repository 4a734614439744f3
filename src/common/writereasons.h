/*
 * Holds the reasons as untranslated source texts, which serve both as what is stored and as the
 * patterns that ShownWriteReason matches a stored text against. QT_TRANSLATE_NOOP only marks them
 * for translation; the lookup happens when a reason is shown, under the same context
 * "tk::VerifiedWrite". Rewording one therefore leaves texts stored with the old wording unmatched,
 * and they are shown as they were kept.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

namespace tk {

// Why a checked write failed or stays unproven, as its record, report and
// manifest keep it (the source text), and as the windows show it.
namespace WriteReason {

inline constexpr const char *BackupNotRead =
    QT_TRANSLATE_NOOP("tk::VerifiedWrite", "Не удалось считать конфигурацию терминала для "
                                           "резервной копии. Конфигурация не записана.");
inline constexpr const char *BackupNotSaved =
    QT_TRANSLATE_NOOP("tk::VerifiedWrite", "Не удалось сохранить резервную копию конфигурации: "
                                           "%1. Конфигурация не записана.");
inline constexpr const char *Resent =
    QT_TRANSLATE_NOOP("tk::VerifiedWrite", "Конфигурация записана с повторами и не проверена.");
inline constexpr const char *NotAcknowledged =
    QT_TRANSLATE_NOOP("tk::VerifiedWrite", "Запись прошла не гладко и не проверена: "
                                           "конфигурация терминала не подтверждена.");
// %1 is the wait in seconds: from a text stored with "за 60 с" the value 60 is captured and put
// into the translation.
inline constexpr const char *NoReturn = QT_TRANSLATE_NOOP(
    "tk::VerifiedWrite", "Терминал не ответил после записи за %1 с: конфигурация не проверена.");
inline constexpr const char *NoReadBack =
    QT_TRANSLATE_NOOP("tk::VerifiedWrite", "Конфигурация записана, но не считана для проверки.");
inline constexpr const char *Unknown =
    QT_TRANSLATE_NOOP("tk::VerifiedWrite", "Запись не подтверждена, и конфигурация не считана "
                                           "для проверки: что хранит терминал, неизвестно.");
inline constexpr const char *Differs = QT_TRANSLATE_NOOP(
    "tk::VerifiedWrite", "Терминал хранит не ту конфигурацию, что записана. Отличаются: %1");
inline constexpr const char *NotTaken = QT_TRANSLATE_NOOP(
    "tk::VerifiedWrite", "Конфигурация не записана: терминал хранит прежнюю или другую.");

// The list ShownWriteReason searches: a reason left out of it would be shown in its source
// language.
inline constexpr const char *All[] = {BackupNotRead,   BackupNotSaved, Resent,
                                      NotAcknowledged, NoReturn,       NoReadBack,
                                      Unknown,         Differs,        NotTaken};

} // namespace WriteReason

// A reason as kept, in the windows' language.
QString ShownWriteReason(const QString &stored);

} // namespace tk
