// The sync stream's body reader on arbitrary bytes cut at arbitrary places:
// the line splitter gives the same lines however the bytes are cut, no line
// outgrows its limit, and the events and their payloads read without a crash;
// an event past its cap ends the body with the stream's error.
#include "Services/Server/SyncAPIError.h"
#include "Services/Server/SyncStream.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::deque<QString> split(QByteArrayView bytes, qsizetype maxLine, qsizetype cut, bool& overflowed) {
    SyncStream::LineSplitter splitter(maxLine);
    std::deque<QString> lines;
    for (qsizetype at = 0; at < bytes.size(); at += cut)
        splitter.feed(bytes.sliced(at, std::min(cut, bytes.size() - at)), lines);
    overflowed = splitter.overflowed();
    if (!overflowed)
        if (std::optional<QString> last = splitter.finish()) lines.push_back(std::move(*last));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte picks how the bytes are cut, the second the line limit.
    const qsizetype cut = 1 + data[0];
    const qsizetype maxLine = data[1] & 1 ? SyncStream::maxLineBytes : 1 + data[1];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    bool overflowed = false;
    const std::deque<QString> lines = split(bytes, maxLine, cut, overflowed);
    bool wholeOverflowed = false;
    const std::deque<QString> whole = split(bytes, maxLine, bytes.size() + 1, wholeOverflowed);
    check(overflowed == wholeOverflowed);
    if (!overflowed) check(lines == whole);
    for (const QString& line : lines) {
        check(!line.contains(u'\r') && !line.contains(u'\n'));
        check(line.toUtf8().size() <= maxLine * 3);
    }

    SyncStream::EventReader reader;
    try {
        for (const QString& line : lines) {
            const std::optional<SyncStream::Event> event = reader.line(line);
            if (!event) continue;
            check(!event->name.isEmpty() || !event->data.isEmpty());
            check(event->data.size() <= SyncStream::maxEventBytes);
            (void)SyncStream::helloCursor(event->data);
            if (const std::optional<SyncStream::Change> change = SyncStream::readChange(event->data))
                check(change->collections.size() <= event->data.size());
        }
    } catch (const SyncAPIError&) {
        // An event past its cap: the connection ends.
    }
    return 0;
}
