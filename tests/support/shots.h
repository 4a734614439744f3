#pragma once

#include <QString>
#include <QWidget>

// Saves what the user would see when TK_SHOTS names a folder.
inline void shoot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TK_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + '/' + name + ".png");
}
