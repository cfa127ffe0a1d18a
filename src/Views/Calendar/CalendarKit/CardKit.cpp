/*
 * Picks a card's hue, its detail line, its hour label and its arrival delay from the values passed
 * in. A palette's hue goes from its solid colour through HSV to an angle band, and the result is
 * kept in one process-wide cache that is filled on demand and shared by every caller.
 */
#include "Views/Calendar/CalendarKit/CardKit.h"

#include "Support/GridTexts.h"

#include "Models/MeetingProvider.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cards {

namespace {

QHash<kit::EventPalette, kit::Hue>& hueCache() {
    static QHash<kit::EventPalette, kit::Hue> cache;
    return cache;
}

bool isSpaceOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// An empty text counts as blank too, because all_of holds over no characters.
bool isBlankLocation(const QString& text) { return std::all_of(text.begin(), text.end(), isSpaceOrTab); }

}  // namespace

namespace CalHues {

const kit::Hue& forAngle(double degrees) {
    if (degrees >= 18 && degrees < 72) return kit::V8::sand();
    if (degrees >= 72 && degrees < 185) return kit::V8::sage();
    if (degrees >= 185 && degrees < 280) return kit::V8::slate();
    // Plum takes the wrap through 0: 350 and 10 degrees both land here.
    return kit::V8::plum();
}

const kit::Hue& nearest(const QColor& color) {
    if (!color.isValid()) return kit::V8::slate();
    const QColor rgb = color.toRgb();
    if (!rgb.isValid()) return kit::V8::slate();
    float hue = 0, saturation = 0, value = 0, alpha = 0;
    rgb.getHsvF(&hue, &saturation, &value, &alpha);
    // An achromatic colour has no hue (-1) and no saturation.
    if (saturation < 0.18f || hue < 0) return kit::V8::slate();
    // getHsvF gives the hue as a fraction of the circle: 0.25 becomes 90 degrees, which is sage.
    return forAngle(double(hue) * 360.0);
}

const kit::Hue& hue(const kit::EventPalette& palette) {
    // Answered before the cache is touched, so the task palette never adds to cacheSize().
    if (palette == kit::EventPalette::task()) return calTaskHue();
    QHash<kit::EventPalette, kit::Hue>& cache = hueCache();
    auto it = cache.constFind(palette);
    // Only the light variant of the solid colour decides the hue.
    if (it == cache.constEnd()) it = cache.insert(palette, nearest(palette.solid.light));
    return *it;
}

qsizetype cacheSize() { return hueCache().size(); }

}  // namespace CalHues

const kit::Hue& calTaskHue() {
    static const kit::Hue hue{kit::V8::accentSoft(), kit::V8::accent(), kit::V8::ink()};
    return hue;
}

std::optional<QString> cardDetail(const CalendarEvent& event) {
    QStringList parts;
    if (event.location && !isBlankLocation(*event.location)) parts << event.location->section(u'\n', 0, 0);
    // The user's own entry and resources are not guests: the user, one room and two others give "2
    // guests".
    const qsizetype guests = std::count_if(event.attendees.begin(), event.attendees.end(),
                                           [](const Attendee& a) { return !a.isSelf && !a.isResource; });
    if (guests == 1) parts << u"1 guest"_s;
    else if (guests > 1) parts << QString::number(guests) + u" guests"_s;
    switch (meetingProviderForURL(event.meetingURL)) {
    case MeetingProvider::googleMeet: parts << u"Google Meet"_s; break;
    case MeetingProvider::zoom: parts << u"Zoom"_s; break;
    case MeetingProvider::teams: parts << u"Teams"_s; break;
    case MeetingProvider::webex: parts << u"Webex"_s; break;
    case MeetingProvider::other:
    case MeetingProvider::none: break;
    }
    // Callers get nullopt rather than an empty text when no part applies.
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(u" · "_s);
}

QString gutterHourLabel(int hour) { return gridtext::gutterHourLabel(hour); }

double arrivalDelay(int index, bool reduceMotion) {
    if (reduceMotion) return 0;
    // Index 3 waits 0.105 s, index 20 is held at 14 places (0.49 s), and a negative index waits 0.
    return std::clamp(index, 0, 14) * 0.035;
}

}  // namespace cards
