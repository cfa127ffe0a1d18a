// The calendar providers' event JSON on arbitrary bytes: the first byte picks
// the provider. An event reads or throws its decoding error; one that maps
// becomes a record with valid times on the calendar it was read for.
#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/JsonCodec.h"
#include "Services/GoogleCalendarAPI.h"
#include "Services/GraphCalendarAPI.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

const GCalendar& calendar() {
    static const GCalendar c = [] {
        GCalendar c;
        c.id = u"primary"_qs;
        c.accountEmail = u"ana@example.test"_qs;
        c.summary = u"Ana"_qs;
        c.colorHex = u"#3366ff"_qs;
        c.isPrimary = true;
        c.accessRole = u"owner"_qs;
        return c;
    }();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::optional<CalendarEvent> event;
    try {
        if (data[0] & 1) event = GraphCalendarAPI::map(json::fromBytes<GraphEventJSON>(bytes), calendar());
        else event = GoogleCalendarAPI::map(json::fromBytes<GoogleEventJSON::Item>(bytes), calendar());
    } catch (const json::DecodeError&) {
        return 0;
    }
    if (!event) return 0;
    check(event->accountEmail == calendar().accountEmail && event->calendarId == calendar().id);
    check(event->start.isValid() && event->end.isValid());
    (void)event->otherGuests();
    (void)event->needsMyReply();
    return 0;
}
