/*
 * Writes a command's messages to stderr and keeps them apart from an open progress line:
 * progress() sets m_progressOpen, and system() and error() call endProgress() before they write.
 * CliPrompter sends its texts through system() and answers questions without waiting for anyone.
 */
#include "clicontext.h"

#include <utility>

namespace tk::cli {

void CliContext::system(const QString &text)
{
    // Message boxes break lines with CR LF; a terminal wants plain line ends.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    endProgress();
    err << lines << Qt::endl;
}

void CliContext::error(const QString &text)
{
    endProgress();
    err << "tk4816-cli: " << text << Qt::endl;
}

void CliContext::progress(const QString &text)
{
    m_progressOpen = true;
    err << '\r' << text << Qt::flush;
}

void CliContext::endProgress()
{
    // The flag is cleared as it is read, so a second call adds no empty line.
    if (std::exchange(m_progressOpen, false))
        err << Qt::endl;
}

void CliPrompter::warn(const QString &, const QString &text)
{
    ++m_warnings;
    m_cli.system(text);
}

void CliPrompter::inform(const QString &, const QString &text)
{
    m_cli.system(text);
}

bool CliPrompter::ask(const QString &, const QString &text)
{
    m_cli.system(text);
    return m_answer;
}

} // namespace tk::cli
