// A chat turn's body on arbitrary bytes: split into lines as the turn reads
// them, framed into blocks and read as events. Nothing crashes; no block's
// data outgrows the cap; a failure event always carries a code and a message;
// past the cap the turn ends with the assistant's error.
#include "Services/Server/AssistantAPI.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks how the bytes are cut as they arrive.
    const qsizetype cut = 1 + data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    SyncStream::LineSplitter splitter;
    std::deque<QString> lines;
    for (qsizetype at = 0; at < bytes.size(); at += cut)
        splitter.feed(bytes.sliced(at, std::min(cut, bytes.size() - at)), lines);
    if (std::optional<QString> last = splitter.finish()) lines.push_back(std::move(*last));

    AssistantTurn::Reader reader;
    try {
        for (const QString& line : lines) {
            const std::optional<PlenwickTurnEvent> event = reader.line(line);
            if (!event) continue;
            if (const auto* failure = event->getIf<PlenwickTurnEvent::Failure>())
                check(!failure->code.isEmpty() && !failure->message.isEmpty());
            if (const auto* text = event->getIf<PlenwickTurnEvent::Text>())
                check(text->delta.size() <= AssistantTurn::maxEventChars);
        }
        // The body's end closes the last block, as an empty line would.
        (void)reader.line(QString());
    } catch (const AssistantAPIError& e) {
        check(e.kind() == AssistantAPIError::Kind::network);
    }
    return 0;
}
