#include "console.h"

#include "consoleio.h"
#include "interruptwatch.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace tk::cli {

namespace {

// A line from stdin, read aside so that Ctrl-C still ends the wait while a
// person types: nothing when stdin ended or a signal came. A reader left
// waiting ends with the process.
std::optional<std::string> readLine()
{
    auto line = std::make_shared<std::promise<std::optional<std::string>>>();
    std::future<std::optional<std::string>> answer = line->get_future();
    std::thread([line] {
        std::string text;
        if (std::getline(std::cin, text))
            line->set_value(std::move(text));
        else
            line->set_value(std::nullopt);
    }).detach();
    while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (InterruptWatch::raised())
            return std::nullopt;
    }
    return answer.get();
}

} // namespace

void ConsolePrompter::warn(const QString &, const QString &text)
{
    m_cli.system(text);
}

void ConsolePrompter::inform(const QString &, const QString &text)
{
    m_cli.system(text);
}

bool ConsolePrompter::ask(const QString &, const QString &text)
{
    if (m_answer == Answer::Yes)
        return true;
    m_cli.err << text << " [y/N] " << Qt::flush;
    const std::optional<std::string> line = readLine();
    if (!line) {
        // Ctrl-C, Ctrl-D or a closed stdin left the prompt's line open.
        m_cli.err << Qt::endl;
        if (InterruptWatch::raised())
            return false;
    }
    const QString answer = StdinText(line.value_or(std::string())).trimmed().toLower();
    for (const char *yes : {"y", "yes", "д", "да"}) {
        if (answer == QString::fromUtf8(yes))
            return true;
    }
    m_cli.error(QStringLiteral("not confirmed; nothing sent"));
    return false;
}

} // namespace tk::cli
