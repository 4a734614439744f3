#pragma once

#include <QString>

class QTabWidget;
class QWidget;

namespace tk {

class ConfigBinder;
class ConfigModel;

// Builds the configuration tabs from the field tables' form columns: inner
// pages, group boxes, and rows of caption, edit and unit.
class ConfigPages
{
public:
    ConfigPages(ConfigModel &model, ConfigBinder &binder)
        : m_model(model)
        , m_binder(binder)
    {}

    // The contents of a main tab, or nullptr while no field sits on it.
    QWidget *buildTab(const QString &tab, QWidget *parent);

    // Showing a main tab makes the first page of its inner page control active.
    static void connectTabHandlers(QTabWidget *mainPages);

private:
    QWidget *buildPage(const QString &tab, const QString &page, QWidget *parent);
    QWidget *buildGroup(const QString &tab, const QString &page, const QString &group,
                        QWidget *parent);
    QWidget *controlWidget(const QString &name, QWidget *parent);

    ConfigModel &m_model;
    ConfigBinder &m_binder;
};

} // namespace tk
