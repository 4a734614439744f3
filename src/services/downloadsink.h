#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

class QFile;

namespace tk {

// Where a download's bytes go. A sink is written only while the download runs
// and is either finished (the data take their final place) or discarded.
class DownloadSink
{
public:
    virtual ~DownloadSink() = default;
    // Before anything is sent: false, with the reason, when it cannot be written.
    virtual bool open(QString *error) = 0;
    virtual bool append(QByteArrayView data, QString *error) = 0;
    virtual bool finish(QString *error) = 0;
    virtual void discard() = 0;
};

// A file that is never half-written: the download collects in FILE.part
// beside it and is joined to FILE only when complete, appended to what FILE
// held before, or renamed to FILE when there was none.
class PartFileSink : public DownloadSink
{
public:
    explicit PartFileSink(const QString &target);
    ~PartFileSink() override;

    bool open(QString *error) override;
    bool append(QByteArrayView data, QString *error) override;
    bool finish(QString *error) override;
    void discard() override;

    QString target() const { return m_target; }
    QString partPath() const { return m_target + QStringLiteral(".part"); }

private:
    QString m_target;
    std::unique_ptr<QFile> m_part;
};

} // namespace tk
