/*
 * Shows an ErrorJournal as read-only text and saves it to a file on request. The journal leads:
 * its loaded signal fills and opens the window, cleared refills it, and closeWanted closes it. The
 * menu items act on the journal, not on the text shown, so the window holds no data of its own.
 */
#include "services/ui/logerrform.h"

#include "common/prompter.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolTip>

namespace tk {

TLogErrForm::TLogErrForm(ErrorJournal &journal, QWidget *parent)
    : QMainWindow(parent)
    , m_journal(journal)
{
    setObjectName(QStringLiteral("LogErrForm"));
    setWindowTitle(QStringLiteral("LogErrForm"));

    QAction *save = menuBar()->addAction(tr("Сохранить в файл"));
    save->setObjectName(QStringLiteral("SaveToFile"));
    QAction *clear = menuBar()->addAction(tr("Очистить окно"));
    clear->setObjectName(QStringLiteral("ClearWindow"));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("LogErrMemo"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text is replaced as a whole, so an undo history would serve nothing.
    m_memo->setUndoRedoEnabled(false);
    QPalette palette = m_memo->palette();
    // Borrows the system's tooltip colours, background and text together, so that the two stay
    // readable under a dark or light theme.
    palette.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    m_memo->setPalette(palette);
    setCentralWidget(m_memo);
    resize(640, 420);

    connect(save, &QAction::triggered, this, &TLogErrForm::SaveToFileClick);
    // The window is not cleared here; it empties when the journal answers with cleared.
    connect(clear, &QAction::triggered, &m_journal, &ErrorJournal::clear);
    connect(&m_journal, &ErrorJournal::loaded, this, [this] {
        showJournal();
        show();
        raise();
    });
    connect(&m_journal, &ErrorJournal::cleared, this, &TLogErrForm::showJournal);
    connect(&m_journal, &ErrorJournal::closeWanted, this, &QWidget::close);
    m_chooseFile = [this] { return chooseFile(); };
    // The journal may already hold lines from before this window was made.
    showJournal();
}

void TLogErrForm::showJournal()
{
    m_memo->setPlainText(m_journal.lines().join(QLatin1Char('\n')));
}

QString TLogErrForm::chooseFile()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(QStringLiteral("LogError.txt"));
    dialog.setNameFilter(tr("Текстовый файл (*.txt);;Все файлы (*)"));
    // A double negative: with the option off, the dialog asks before overwriting an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TLogErrForm::SaveToFileClick()
{
    // An empty name means the dialog was cancelled, and nothing is saved.
    const QString path = m_chooseFile();
    if (path.isEmpty())
        return;
    QString error;
    // The save comes first in the condition, so it runs with or without a prompter; a missing
    // prompter only drops the warning.
    if (!m_journal.save(path, &error) && m_prompter)
        m_prompter->warn(tr("Внимание!"), tr("Невозможно сохранить файл!\n%1").arg(error));
}

} // namespace tk
