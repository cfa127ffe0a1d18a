// The records the server hands over, read from arbitrary bytes: the first
// byte picks the reader (a calendar event as the feed stores it, an assistant
// action, message, choice list, triage, brief, or the whole daily payload).
// A reader either gives a record or throws its decoding error; nothing else.
#include "Models/CalendarEvent.h"
#include "Models/JsonCodec.h"
#include "Models/JsonDocument.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickBrief.h"
#include "Models/PlenwickChoice.h"
#include "Models/PlenwickMessage.h"
#include "Models/PlenwickTriage.h"
#include "Models/PlenwickWire.h"
#include "Services/Server/AssistantAPI.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

template <class T>
void wire(const QByteArray& bytes) {
    const auto document = json::Document::parse(bytes);
    json::Decoder d = PlenwickWire::decoder();
    (void)json::Codec<T>::decode(document->root(), d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 7) {
        case 0: {
            const CalendarEvent event = json::fromBytes<CalendarEvent>(bytes, json::DateForm::Iso8601);
            // What the views read off a record.
            (void)event.otherGuests();
            (void)event.needsMyReply();
            (void)event.recurringSeriesId();
            (void)event.outOfOfficeName();
            break;
        }
        case 1: wire<PlenwickAction>(bytes); break;
        case 2: {
            const auto document = json::Document::parse(bytes);
            json::Decoder d = PlenwickWire::decoder();
            (void)PlenwickMessage::fromPayload(document->root(), d);
            break;
        }
        case 3: wire<QList<PlenwickChoice>>(bytes); break;
        case 4: wire<PlenwickTriage>(bytes); break;
        case 5: wire<PlenwickBrief>(bytes); break;
        case 6: {
            const PlenwickToday today = AssistantAPI::decodeToday(bytes);
            if (today.thread) check(!today.thread->id.isNull());
            break;
        }
        }
    } catch (const json::DecodeError&) {
    } catch (const AssistantAPIError& e) {
        check(e.kind() == AssistantAPIError::Kind::decoding);
    }
    return 0;
}
