// Files the terminal sends: the configuration, profiles, the error journal
// (class 2), black-box records (class 6) and camera pictures (class 7).
#include "terminal.h"

#include "blackbox.h"
#include "bytes.h"
#include "camerapicture.h"
#include "configblock.h"
#include "simoptions.h"
#include "statefolder.h"
#include "storedfiles.h"

namespace {

constexpr int ChunkData = 1000;

// Splits by position, the last piece taking what is left: 2500 bytes give 1000, 1000 and 500,
// while 2000 give two full pieces and no empty tail.
QList<QByteArray> cut(const QByteArray &bytes)
{
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += ChunkData)
        pieces.append(bytes.mid(at, ChunkData));
    // An empty file still yields one empty piece, so the sending loops run once and its last-chunk
    // mark or header goes out.
    if (pieces.isEmpty())
        pieces.append(QByteArray());
    return pieces;
}

} // namespace

void Terminal::fileRequest(const QByteArray &r)
{
    if (r.size() < 2)
        return sendResult(0x02, 1);
    beginAnswer();
    switch (static_cast<std::uint8_t>(r[1])) {
    case 0x01:
        sendConfig();
        break;
    case 0x03:
        sendProfiles(static_cast<std::uint8_t>(ProfileKind::Acceleration));
        break;
    case 0x04:
        sendProfiles(static_cast<std::uint8_t>(ProfileKind::Trajectory));
        break;
    case 0x05:
        sendChunks(0x82, 0x05, cut(ErrorJournal(m_state.stored(), now())));
        break;
    case 0x06: // raw measurements, which no menu asks for
        sendProfiles(static_cast<std::uint8_t>(ProfileKind::Raw));
        break;
    default:
        return sendResult(0x02, 1);
    }
    endAnswer(0x02);
}

void Terminal::sendConfig()
{
    QByteArray block = m_state.config();
    // The byte is flipped in a local copy, so the stored configuration stays as it was and only
    // this reading is damaged.
    if (m_options.badConfigCrc)
        block[1500] = static_cast<char>(block[1500] ^ 0x5A); // a flipped flash cell
    sendChunks(0x82, 0x01, cut(block));
}

// Every profile is its own file: its last chunk carries bit 7 of the kind.
void Terminal::sendProfiles(std::uint8_t kind)
{
    // Files are numbered from 1 in the order of the events. Without events no chunk is sent and
    // only the end of the answer follows.
    const QList<std::uint32_t> events = EventTimes(m_state.stored(), now());
    for (qsizetype n = 0; n < events.size(); ++n) {
        const QList<QByteArray> pieces =
            cut(ProfileFile(static_cast<ProfileKind>(kind), events[n]));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const bool last = i + 1 == pieces.size();
            sendChunk(QByteArray(1, char(0x90)) + char(last ? kind | 0x80 : kind) + char(n + 1) +
                      pieces[i]);
        }
    }
}

void Terminal::blackBoxRequest(const QByteArray &r)
{
    // The class byte and two 32-bit times, at offsets 1 and 5, make nine bytes. BlackBoxChunks
    // already returns separate chunks, so cut is not used.
    if (r.size() < 9)
        return sendResult(0x06, 1);
    beginAnswer();
    sendChunks(0x82, 0x02, BlackBoxChunks(m_state.stored(), now(), GetU32(r, 1), GetU32(r, 5)));
    endAnswer(0x06);
}

void Terminal::storedFilesRequest(const QByteArray &r)
{
    // Here a kind byte follows the class, which moves the two times to offsets 2 and 6 and the
    // least length to ten.
    if (r.size() < 10 || r[1] != 0x02) // pictures are the only stored files
        return sendResult(0x07, 1);
    beginAnswer();
    sendPictures(GetU32(r, 2), GetU32(r, 6));
    endAnswer(0x07);
}

void Terminal::sendPictures(std::uint32_t start, std::uint32_t end)
{
    // The times are gathered before anything is sent because each header states the total. Two
    // zero bounds select every picture; otherwise both ends are included.
    QList<std::uint32_t> times;
    for (std::uint32_t t : PictureTimes(m_state.stored(), now()))
        if ((start == 0 && end == 0) || (t >= start && t <= end))
            times.append(t);
    for (qsizetype n = 0; n < times.size(); ++n) {
        const QList<QByteArray> pieces = cut(CameraPicture(times[n]));
        for (const QByteArray &piece : pieces) {
            // The header holds the picture count, this picture's number from 1 and its piece
            // count, but not which piece it is, so pieces must go out in order.
            QByteArray head(8, '\0');
            PutU8(head, 0, 0x89);
            PutU8(head, 1, 2);
            PutU16(head, 2, static_cast<unsigned>(times.size()));
            PutU16(head, 4, static_cast<unsigned>(n + 1));
            PutU16(head, 6, static_cast<unsigned>(pieces.size()));
            sendChunk(head + piece);
        }
    }
}
