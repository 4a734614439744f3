/*
 * Makes a text label look and act like a link: a change of the enabled state restyles it, and a
 * left release over it emits the stored address.
 */
#include "update/ui/hyperlinklabel.h"

#include <QMouseEvent>

namespace tk {

HyperlinkLabel::HyperlinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    applyLook();
}

void HyperlinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyLook();
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A button released outside the label counts as no click, and neither does an empty url, which
    // is not valid.
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint()) && m_url.isValid())
        emit linkClicked(m_url);
}

void HyperlinkLabel::applyLook()
{
    QFont look = font();
    look.setUnderline(isEnabled());
    setFont(look);
    QPalette colours = palette();
    // The Disabled colour group is left alone, so this does not turn a disabled label blue.
    colours.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    setPalette(colours);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace tk
