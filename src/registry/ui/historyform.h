#pragma once

#include "registry/registryrecord.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tk {

class Registry;

// "История настройки": the registry's records, newest first, filtered by
// IMEI and date; the record chosen shows its changed fields.
class THistoryForm : public QWidget
{
    Q_OBJECT
public:
    explicit THistoryForm(QWidget *parent = nullptr);

    // Opened when the window is first shown or refreshed (not owned).
    void setRegistry(std::function<Registry *()> registry) { m_registry = std::move(registry); }
    void refresh();
    const QList<RegistryRecord> &records() const { return m_records; }
    void showRecord(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFilters();

    std::function<Registry *()> m_registry;
    QList<RegistryRecord> m_records;
    QLineEdit *m_imei = nullptr;
    QCheckBox *m_useSince = nullptr;
    QDateEdit *m_since = nullptr;
    QLabel *m_location = nullptr;
    QTableWidget *m_table = nullptr;
    QTableWidget *m_changes = nullptr;
};

// How the window names a record's result.
QString ResultCaption(RegistryRecord::Result result);

} // namespace tk
