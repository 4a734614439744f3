#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

// Installed for its lifetime, "translates" every text of the given contexts
// by putting Mark before it: what a window shows translated carries the mark,
// what is kept or compared must not.
class MarkingTranslator : public QTranslator
{
public:
    static inline const QString Mark = QStringLiteral("EN:");

    explicit MarkingTranslator(const QStringList &contexts)
        : m_contexts(contexts)
    {
        QCoreApplication::installTranslator(this);
    }
    ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char * = nullptr,
                      int = -1) const override
    {
        if (!m_contexts.contains(QLatin1String(context)))
            return {};
        return Mark + QString::fromUtf8(source);
    }

private:
    QStringList m_contexts;
};
