/*
 * Shows a LogStream as a live text window, with a button to start or stop it, a save, a clear and
 * a line count. New lines wait in m_pending and reach the memo together on a later turn of the
 * event loop; when the stream reports a clear, both are emptied. The stream holds the log and the
 * running state, so saving and counting read from it and not from the memo. Closing the window is
 * reported to the stream as well.
 */
#include "services/ui/logform.h"

#include "common/prompter.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace tk {

namespace {

// The bar becomes the button's parent and so owns it, but the caller must still pass it to
// addWidget to give it a place.
QToolButton *toolButton(const char *name, const QString &text, QToolBar *bar)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

TLogForm::TLogForm(LogStream &stream, QWidget *parent)
    : QMainWindow(parent)
    , m_stream(stream)
{
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("LOG"));

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("RzToolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);
    m_logButton = toolButton("LOGButton", m_stream.LOGButtonCaption(), bar);
    bar->addWidget(m_logButton);
    bar->addSeparator();
    QToolButton *save = toolButton("SaveLOGButton", tr("Сохранить в файл"), bar);
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bar->addWidget(save);
    QToolButton *clear = toolButton("RzBitBtn1", tr("Очистить LOG"), bar);
    clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    bar->addWidget(clear);

    // The terminal's output choices are not offered yet: kept, but hidden.
    QToolButton *parameters = toolButton("RzMenuButton1", tr("Выдаваемые параметры"), bar);
    auto *parameterMenu = new QMenu(parameters);
    for (int i = 1; i <= 5; ++i)
        parameterMenu->addAction(tr("Параметр %1").arg(i));
    parameters->setMenu(parameterMenu);
    parameters->setPopupMode(QToolButton::InstantPopup);
    // A toolbar shows or hides a widget through the action addWidget returns, so the action is
    // hidden here and not the button.
    bar->addWidget(parameters)->setVisible(false);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoLOG"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The oldest blocks fall off the top past this limit, so the memo stays bounded however long
    // the stream runs.
    m_memo->setMaximumBlockCount(LogStream::MaxLines);
    m_memo->setUndoRedoEnabled(false);
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(m_memo);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("StatusCount"));
    statusBar()->setObjectName(QStringLiteral("RzStatusBar1"));
    statusBar()->addWidget(m_count);
    resize(760, 480);

    // The click only goes to the stream. Caption and icon follow runningChanged, so they show the
    // stream's state and not what was pressed.
    connect(m_logButton, &QToolButton::clicked, &m_stream, &LogStream::LOGButtonClick);
    connect(save, &QToolButton::clicked, this, &TLogForm::SaveLOGButtonClick);
    connect(clear, &QToolButton::clicked, &m_stream, &LogStream::clear);
    connect(&m_stream, &LogStream::runningChanged, this, &TLogForm::showRunning);
    // Without a link a start would reach nobody, yet show the stream running.
    connect(&m_stream, &LogStream::linkUpChanged, m_logButton, &QWidget::setEnabled);
    // The signal reports later changes only, so the present state is read once here.
    m_logButton->setEnabled(m_stream.linkUp());
    connect(&m_stream, &LogStream::lineAdded, this, &TLogForm::queueLine);
    connect(&m_stream, &LogStream::cleared, this, [this] {
        // Lines still waiting must go too, or the next flush would bring them back into the
        // emptied memo.
        m_pending.clear();
        m_memo->clear();
        showCount();
    });
    // The default chooser is the real dialog; setFileChooser replaces it.
    m_chooseFile = [this] { return chooseFile(); };
    showRunning(m_stream.running());
    showCount();
}

// Glyph 0 (stop) while the stream runs, glyph 1 (start) while it is stopped.
void TLogForm::showRunning(bool running)
{
    m_logButton->setText(m_stream.LOGButtonCaption());
    m_logButton->setIcon(
        style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

// Lines that come together (one read from the port) go into the memo in one
// edit: a line at a time, a burst would take many times as long.
void TLogForm::queueLine(const QString &line)
{
    m_pending << line;
    if (!m_flushQueued) {
        // Only the first line of a burst posts a flush: 200 lines queued before the event loop
        // runs again make one call to flushLines.
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &TLogForm::flushLines, Qt::QueuedConnection);
    }
}

void TLogForm::flushLines()
{
    // Reset before the early return, or a flush that finds nothing to do would block all later
    // ones. The list can be empty when a clear came between the queueing and this call.
    m_flushQueued = false;
    if (m_pending.isEmpty())
        return;
    // The memo would drop the older lines at once, so they are cut before the text is joined.
    if (m_pending.size() > LogStream::MaxLines)
        m_pending = m_pending.last(LogStream::MaxLines);
    // appendPlainText starts a new paragraph itself, so the joined text needs no newline at its
    // end.
    m_memo->appendPlainText(m_pending.join(QLatin1Char('\n')));
    m_pending.clear();
    showCount();
}

// The figures come from the store. Once it has dropped lines, the text also gives its capacity, so
// the count isn't taken for the whole session.
void TLogForm::showCount()
{
    const LogLineStore &store = m_stream.store();
    const QString lines = QLocale().toString(store.size());
    m_count->setText(store.dropped() > 0 ? tr("Строк: %1 (последние %2, более ранние удалены)")
                                               .arg(lines, QLocale().toString(store.capacity()))
                                         : tr("Строк: %1").arg(lines));
}

QString TLogForm::chooseFile()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(QDir::currentPath());
    // Added when the typed name has no suffix, so the proposed Log_data comes back as
    // Log_data.txt.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("Log_data"));
    dialog.setNameFilter(tr("Текстовый файл (*.txt)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TLogForm::SaveLOGButtonClick()
{
    const QString path = m_chooseFile();
    if (path.isEmpty())
        return;
    QString error;
    if (!m_stream.save(path, &error) && m_prompter)
        m_prompter->warn(tr("Внимание!"), tr("Невозможно сохранить файл!\n%1").arg(error));
}

void TLogForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous events come from the window system, as on restoring a minimised window, and must
    // not move it from where the user left it.
    if (event->spontaneous() || !m_anchor)
        return;
    // With the anchor's centre at (500, 400) and this window at 760 by 480, the local centre is
    // (379, 239) and the window moves to (121, 161).
    move(m_anchor->frameGeometry().center() - rect().center());
}

void TLogForm::closeEvent(QCloseEvent *event)
{
    m_stream.windowClosed();
    QMainWindow::closeEvent(event);
}

} // namespace tk
