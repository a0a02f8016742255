// The sender's reader of the receiver's progress packets.
//
// Input: the number of files announced (first byte, 0 to 7), a byte that chooses how the
// replies are cut into arrivals, then the reply bytes that follow the receiver's decision.
// Whatever the cut, the same packets must be reported, the same files confirmed and the same
// outcome reached, with never a whole packet left in the buffer.

#include "fuzz_check.h"

#include "transfer/send_exchange.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>

using namespace wendrift;

namespace {

using Report = std::tuple<quint32, qint64, bool>;

struct Result {
    QList<Report> reports;
    QSet<quint32> confirmed;
    std::optional<ExchangeEnd> end;

    bool operator==(const Result &) const = default;
};

template<typename Ends>
Result processArriving(const QByteArray &stream, int fileCount, Ends nextEnd) {
    SenderReplies replies;
    Result result;
    const ProgressCallback record = [&](quint32 index, qint64 bytes, bool complete) {
        FUZZ_CHECK(bytes >= 0);
        result.reports.append({index, bytes, complete});
    };
    qsizetype start = 0;
    while (start < stream.size()) {
        const qsizetype end = nextEnd(start);
        replies.buffer.append(stream.constData() + start, end - start);
        start = end;
        const std::optional<ExchangeEnd> before = replies.end;
        processProgressBuffer(replies, fileCount, record);
        // Memory stays bounded: a whole packet is never left waiting.
        FUZZ_CHECK(replies.buffer.size() < progressPacketSize);
        // The first end stands.
        if (before)
            FUZZ_CHECK(replies.end == before);
    }
    for (const quint32 index : replies.confirmed)
        FUZZ_CHECK(index < quint32(fileCount));
    // Packets alone end the exchange only by confirming every file or by a failure.
    if (replies.end == ExchangeEnd::confirmed)
        FUZZ_CHECK(replies.confirmed.size() >= fileCount);
    else
        FUZZ_CHECK(!replies.end || replies.end == ExchangeEnd::receiverFailed);
    result.confirmed = replies.confirmed;
    result.end = replies.end;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const int fileCount = data[0] % 8;
    const QByteArray stream(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const Result whole =
        processArriving(stream, fileCount, [&](qsizetype) { return stream.size(); });
    const Result byteByByte =
        processArriving(stream, fileCount, [](qsizetype end) { return end + 1; });
    uint32_t state = data[1] | 0x100U;
    const Result pieces = processArriving(stream, fileCount, [&](qsizetype end) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return std::min(end + 1 + qsizetype(state % 32), stream.size());
    });
    FUZZ_CHECK(byteByByte == whole);
    FUZZ_CHECK(pieces == whole);

    // The packets the receiver's builder makes of what was reported read back as the same.
    QByteArray rebuilt;
    for (const auto &[index, bytes, complete] : whole.reports)
        rebuilt += buildTransferProgressPacket(
            index, bytes, complete ? PacketStatus::fileComplete : PacketStatus::progress);
    const Result reread =
        processArriving(rebuilt, fileCount, [&](qsizetype) { return rebuilt.size(); });
    FUZZ_CHECK(reread.reports == whole.reports);
    FUZZ_CHECK(reread.confirmed == whole.confirmed);
    return 0;
}
