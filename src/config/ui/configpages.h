#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QTabWidget;
class QWidget;
class QGridLayout;
class QVBoxLayout;
class QHBoxLayout;

namespace tk {

class ConfigBinder;
class ConfigModel;

// Builds the configuration tabs from the control table: inner pages, the
// panels that enclose them, group boxes, and rows of caption, control and
// unit.
class ConfigPages
{
public:
    ConfigPages(ConfigModel &model, ConfigBinder &binder)
        : m_model(model)
        , m_binder(binder)
    {}

    // The contents of a main tab, or nullptr while no control sits on it.
    QWidget *buildTab(const QString &tab, QWidget *parent);

    // Showing a main tab makes the first page of its inner page control active.
    static void connectTabHandlers(QTabWidget *mainPages);

private:
    QWidget *buildPage(const QString &tab, const QString &page, QWidget *parent);
    QWidget *buildGroup(const QString &tab, const QString &page, const QString &group,
                        QWidget *parent);
    // Where the next control of a group goes.
    struct Cursor
    {
        int lines = 0;
        int boxes = 0;              // check boxes go two to a line
        QHBoxLayout *row = nullptr; // the last line's controls and units
        QString caption;            // the last line's caption
        bool continues = false;     // the last control's unit leads on ("минут на")
        bool headed = false;        // a label captions the line: what has no caption joins
    };
    void startRow(QGridLayout *grid, int line, Cursor &cursor, QWidget *container);
    void addControl(QGridLayout *grid, const QString &name, Cursor &cursor, QWidget *container);
    QWidget *controlWidget(const QString &name, QWidget *parent);
    QWidget *withSpinButtons(const QString &name, QWidget *edit, QWidget *parent);
    QStringList names(const QString &tab, const QString &page, const QString &group) const;
    QStringList groupsOf(const QString &tab, const QString &page) const;
    QString panelOf(const QString &tab, const QString &page) const;
    QString panelInGroup(const QString &tab, const QString &page, const QString &group) const;
    QVBoxLayout *addGroupPanel(const QString &panel, QWidget *box);
    void followRow(QWidget *holder, const QString &name);
    bool inside(const QString &name, const QString &panel) const;

    ConfigModel &m_model;
    ConfigBinder &m_binder;
    // The controls on each line, shared with the line's watcher.
    QHash<QWidget *, std::shared_ptr<QStringList>> m_rowControls;
};

} // namespace tk
