#pragma once

#include "services/downloadsink.h"

#include <QFile>

namespace tk::cli {

// A download onto standard output, each chunk as it comes, for a pipe. What
// was written cannot be taken back: a failed download leaves it incomplete,
// and the exit code tells so.
class StdoutSink : public DownloadSink
{
public:
    bool open(QString *error) override;
    bool append(QByteArrayView data, QString *error) override;
    bool finish(QString *error) override;
    void discard() override {}

private:
    QFile m_out;
};

} // namespace tk::cli
