// The receiver's transfer-header parser, fed as bytes arrive on a connection.
//
// Input: one byte that chooses how the stream is cut into arrivals, then the bytes a sender
// writes (a header and whatever follows it). The stream is parsed whole, byte by byte and in
// the chosen pieces, under the default limits and under small ones; every way must come to
// the same outcome at the same point of the stream.

#include "fuzz_check.h"

#include "transfer/wire_format.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using namespace wendrift;

namespace {

// Small enough that an input of a few hundred bytes reaches every limit.
const Limits smallLimits = [] {
    Limits limits;
    limits.maxSenderNameBytes = 24;
    limits.maxFileNameBytes = 24;
    limits.maxFileCount = 6;
    limits.maxHeaderBytes = 160;
    return limits;
}();

struct Outcome {
    enum Kind { waiting, parsed, malformed } kind = waiting;
    ParsedHeader header;
    std::string error;
    // How much of the stream had arrived when the parser answered.
    qsizetype arrived = 0;

    bool sameAs(const Outcome &other) const {
        return kind == other.kind && error == other.error && header.length == other.header.length &&
               header.senderName == other.header.senderName && header.files == other.header.files;
    }
};

// Feeds the stream to a fresh parser in pieces whose ends are `ends`, the last one the whole
// stream, as a receiver does with a buffer it appends to.
template<typename Ends>
Outcome parseArriving(const QByteArray &stream, const Limits &limits, Ends nextEnd) {
    HeaderParser parser(limits);
    Outcome outcome;
    for (qsizetype end = nextEnd(0); end <= stream.size(); end = nextEnd(end)) {
        outcome.arrived = end;
        try {
            if (auto header = parser.parse(QByteArray::fromRawData(stream.constData(), end))) {
                outcome.kind = Outcome::parsed;
                outcome.header = *header;
                return outcome;
            }
        } catch (const MalformedHeaderError &error) {
            outcome.kind = Outcome::malformed;
            outcome.error = error.what();
            return outcome;
        }
        if (end == stream.size())
            break;
    }
    return outcome;
}

void checkHeader(const ParsedHeader &header, const QByteArray &stream, const Limits &limits) {
    FUZZ_CHECK(header.length > 0 && header.length <= stream.size());
    FUZZ_CHECK(header.length <= limits.maxHeaderBytes);
    FUZZ_CHECK(quint32(header.files.size()) <= limits.maxFileCount);
    FUZZ_CHECK(header.senderName.toUtf8().size() <= qsizetype(limits.maxSenderNameBytes));
    qint64 total = 0;
    for (const FileEntry &file : header.files) {
        FUZZ_CHECK(file.name.toUtf8().size() <= qsizetype(limits.maxFileNameBytes));
        FUZZ_CHECK(!file.name.contains(QChar(0)));
        FUZZ_CHECK(file.size >= 0 && file.size <= std::numeric_limits<qint64>::max() - total);
        total += file.size;
    }
    // What was read is exactly what the sender's builder writes for it.
    FUZZ_CHECK(buildTransferHeader(header.senderName, header.files) == stream.left(header.length));
}

Outcome checkedParse(const QByteArray &stream, const Limits &limits, uint8_t cutSeed) {
    const Outcome whole = parseArriving(stream, limits, [&](qsizetype) { return stream.size(); });
    const Outcome byteByByte = parseArriving(stream, limits, [](qsizetype end) { return end + 1; });
    // Pieces of 1 to 64 bytes from a small generator seeded by the input.
    uint32_t state = cutSeed | 0x100U;
    const Outcome pieces = parseArriving(stream, limits, [&](qsizetype end) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return std::min(end + 1 + qsizetype(state % 64), stream.size());
    });

    FUZZ_CHECK(byteByByte.sameAs(whole));
    FUZZ_CHECK(pieces.sameAs(whole));
    if (whole.kind == Outcome::parsed) {
        checkHeader(whole.header, stream, limits);
        // Answered at the header's last byte, never earlier and never later.
        FUZZ_CHECK(byteByByte.arrived == whole.header.length);
        FUZZ_CHECK(pieces.arrived >= whole.header.length);
        FUZZ_CHECK(pieces.arrived - whole.header.length < 64);
    }
    return whole;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Outcome small = checkedParse(stream, smallLimits, data[0]);
    const Outcome full = checkedParse(stream, Limits{}, data[0]);
    // Wider limits never refuse or change what narrower ones accept.
    if (small.kind == Outcome::parsed)
        FUZZ_CHECK(full.sameAs(small));
    return 0;
}
