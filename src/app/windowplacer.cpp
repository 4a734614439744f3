#include "app/windowplacer.h"

#include "common/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace tk {

namespace {

constexpr const char *Placed = "tkPlacedOverMain";

// A window that was moved before it was first shown placed itself.
bool isOwnWindow(const QWidget *w, const QWidget *main)
{
    if (!w || w == main || !w->isWindow() || w->property(Placed).isValid() ||
        w->testAttribute(Qt::WA_Moved))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

WindowPlacer::WindowPlacer(QWidget *mainWindow)
    : QObject(mainWindow)
    , m_main(mainWindow)
{
    qApp->installEventFilter(this);
}

WindowPlacer::~WindowPlacer()
{
    qApp->removeEventFilter(this);
}

// The show event comes before the window is on the screen: it appears in
// its place, with no jump.
bool WindowPlacer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !m_main->isVisible())
        return false;
    auto *window = qobject_cast<QWidget *>(watched);
    if (!isOwnWindow(window, m_main))
        return false;
    window->setProperty(Placed, true);
    const QScreen *screen = m_main->screen();
    const QRect room = screen ? screen->availableGeometry() : window->frameGeometry();
    window->move(PlaceOver(window->frameGeometry(), m_main->frameGeometry(), room));
    return false;
}

} // namespace tk
