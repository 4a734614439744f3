// Any 2016 bytes a file or a terminal hands over decode into texts the encoder
// takes, and the form then settles: encoding, decoding and encoding again
// gives the same block.
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"

#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray block(reinterpret_cast<const char *>(data),
                     qMin<qsizetype>(qsizetype(size), tk::ConfigBlock::Size));
    block.resize(tk::ConfigBlock::Size, '\0');
    tk::ConfigModel model;
    tk::DecodeConfigBlock(model, block);
    QByteArray first;
    if (!tk::EncodeConfigBlock(model, first))
        std::abort();
    tk::ConfigModel again;
    tk::DecodeConfigBlock(again, first);
    QByteArray second;
    if (!tk::EncodeConfigBlock(again, second) || second != first)
        std::abort();
    return 0;
}
