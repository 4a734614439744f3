#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

namespace tk {

// Keeps a secret readable only by the user account that protected it. On
// Windows that is the user-scoped data protection of the system; elsewhere a
// secret box (XSalsa20-Poly1305) under a random key kept in a file that only
// its owner may read. Protected values are Base64 text.
class SecretProtector
{
public:
    // keyFile: where the per-user key lives (not used on Windows).
    explicit SecretProtector(QString keyFile)
        : m_keyFile(std::move(keyFile))
    {}

    // Nothing when the secret cannot be protected (no usable key).
    std::optional<QByteArray> protect(const QString &secret) const;
    // Nothing when the text is not a value this account protected.
    std::optional<QString> unprotect(const QByteArray &protectedText) const;

    QString keyFile() const { return m_keyFile; }

private:
    QString m_keyFile;
};

} // namespace tk
