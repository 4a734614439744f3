#pragma once

#include <QLabel>
#include <QUrl>

namespace tk {

// A label that stands for a web link: blue and underlined while enabled, and
// a click reports its address. Its text is always plain text.
class HyperlinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HyperlinkLabel(QWidget *parent = nullptr);

    void setLink(const QUrl &url) { m_url = url; }
    QUrl link() const { return m_url; }

signals:
    void linkClicked(const QUrl &url);

protected:
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyLook();

    QUrl m_url;
};

} // namespace tk
