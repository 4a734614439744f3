/*
 * Protects the secret with the Windows data protection functions, so the system manages the key
 * and the key file is not used. Both directions run through runDataProtection, with Base64 added
 * after sealing and removed before opening.
 */
#include "update/secretprotector.h"

#include "common/windowscore.h"

#include <wincrypt.h>

namespace tk {

namespace {

// Data protection scoped to the current user, never prompting.
std::optional<QByteArray> runDataProtection(const QByteArray &input, bool protect)
{
    // The cast is needed because the structure has no const pointer; the functions only read their
    // input.
    DATA_BLOB in{DWORD(input.size()), reinterpret_cast<BYTE *>(const_cast<char *>(input.data()))};
    DATA_BLOB out{};
    // Neither call passes extra entropy. Adding it on one side alone would make values impossible
    // to open.
    const BOOL ok = protect ? CryptProtectData(&in, L"SettingsUpdate", nullptr, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, &out)
                            : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr,
                                                 CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!ok)
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    // Windows allocated the output, so it is copied, wiped while its length is known, and then
    // released with LocalFree.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

} // namespace

std::optional<QByteArray> SecretProtector::protect(const QString &secret) const
{
    const auto sealed = runDataProtection(secret.toUtf8(), true);
    if (!sealed)
        return std::nullopt;
    return sealed->toBase64();
}

std::optional<QString> SecretProtector::unprotect(const QByteArray &protectedText) const
{
    const auto decoded =
        QByteArray::fromBase64Encoding(protectedText, QByteArray::AbortOnBase64DecodingErrors);
    // Empty text is valid Base64 for no bytes, so it is turned away here separately.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    const auto opened = runDataProtection(decoded.decoded, false);
    if (!opened)
        return std::nullopt;
    return QString::fromUtf8(*opened);
}

} // namespace tk
