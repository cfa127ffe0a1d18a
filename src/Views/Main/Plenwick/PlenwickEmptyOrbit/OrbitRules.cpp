/*
 * Turns availability, connected sources and elapsed seconds into the orbit's texts, positions and
 * pulse looks, each computed from its arguments alone. The state from stateOf() selects the title,
 * subtitle and status, and the list from connected() feeds both chips() and watching(). Motion
 * keeps no frame state: restingPing() and restingDrift() apply the kit's ambient limit to the
 * elapsed time and then rely on ping() and driftAngle().
 */
#include "Views/Main/Plenwick/PlenwickEmptyOrbit/OrbitRules.h"

#include "Support/Kit/Motion.h"

#include <QStringList>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace orbit {

State stateOf(AssistantAvailability::Value availability) {
    switch (availability) {
    case AssistantAvailability::Off: return State::paused;
    case AssistantAvailability::Unreachable: return State::outOfReach;
    case AssistantAvailability::Unknown:
    case AssistantAvailability::On: return State::listening;
    }
    return State::listening;
}

QString title(State state) {
    switch (state) {
    case State::listening: return u"Nothing needs you."_s;
    case State::paused: return u"Plenwick is paused."_s;
    case State::outOfReach: return u"Plenwick is out of reach."_s;
    }
    return {};
}

QString subtitle(State state, const QString& watching) {
    switch (state) {
    case State::listening: return watching;
    case State::paused:
        return u"Turn it on and Slack asks, reviews and invites land here, sorted, with what it would do."_s;
    case State::outOfReach: return u"Anything that comes in while it's away lands here as soon as it's back."_s;
    }
    return {};
}

QList<Source> connected(bool slack, bool linear, bool github) {
    QList<Source> out{Source::calendar};
    if (slack) out << Source::slack;
    if (linear) out << Source::linear;
    if (github) out << Source::github;
    return out;
}

QList<Source> chips(const QList<Source>& connected) {
    // connected() always includes the calendar, so two entries mean at least one tool is
    // connected.
    if (connected.size() >= 2) return connected;
    return {Source::calendar, Source::slack, Source::linear, Source::github};
}

QString watching(const QList<Source>& connected, int calendarCount) {
    QStringList parts;
    // The calendar source adds nothing here; calendars are named only through their count below.
    for (const Source s : connected) {
        if (s == Source::slack) parts << u"Slack"_s;
        if (s == Source::linear) parts << u"Linear"_s;
        if (s == Source::github) parts << u"GitHub"_s;
    }
    if (calendarCount > 0)
        parts << (calendarCount == 1 ? u"1 calendar"_s : QString::number(calendarCount) + u" calendars"_s);
    if (parts.isEmpty()) return u"Watching your day"_s;
    if (parts.size() == 1) return u"Watching "_s + parts.first();
    // The last part is taken out before joining so that "and" replaces its comma: Slack, Linear
    // and one calendar give "Watching Slack, Linear and 1 calendar".
    const QString last = parts.takeLast();
    return u"Watching "_s + parts.join(u", "_s) + u" and "_s + last;
}

QString ago(const QDateTime& at, const QDateTime& now) {
    // An invalid time becomes -1, and a time in the future is negative too, so both read "just
    // now".
    const qint64 s = at.isValid() && now.isValid() ? at.secsTo(now) : -1;
    if (s < 60) return u"just now"_s;
    // Divisions round down: 7199 seconds are 119 minutes, "an hour ago", and 7200 are "2 hours
    // ago".
    const qint64 m = s / 60;
    if (m < 60) return QString::number(m) + u" min ago"_s;
    if (m < 120) return u"an hour ago"_s;
    return QString::number(m / 60) + u" hours ago"_s;
}

QString statusText(State state, const std::optional<QDateTime>& lastRefresh, const QDateTime& now) {
    switch (state) {
    case State::listening: return lastRefresh ? u"Checked "_s + ago(*lastRefresh, now) : u"Listening"_s;
    case State::paused: return u"Paused"_s;
    case State::outOfReach: return u"Can't reach the server"_s;
    }
    return {};
}

QString tooltip(Source source) {
    switch (source) {
    case Source::calendar: return u"Calendar"_s;
    case Source::slack: return u"Slack"_s;
    case Source::linear: return u"Linear"_s;
    case Source::github: return u"GitHub"_s;
    }
    return {};
}

// Four chips sit at -100, -10, 80 and 170 degrees. A count of zero skips the division.
double chipAngle(int index, int count) { return count > 0 ? 360.0 * index / count - 100 : -100; }

QPointF chipOffset(int index, int count, double radius) {
    const double a = chipAngle(index, count) * std::numbers::pi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

double driftAngle(double base, double elapsed, double lap) {
    // The negated comparisons also catch NaN, which then leaves the ring at its base angle.
    if (!(lap > 0) || !(elapsed >= 0)) return std::fmod(base, 360);
    // From base 350, 5 seconds of a 60-second lap add 30 degrees and wrap to 20.
    return std::fmod(base + 360 * elapsed / lap, 360);
}

double timingCurve(double x1, double y1, double x2, double y2, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // The curve's parameter for x by bisection (x grows with it), then its y.
    const auto at = [](double a, double b, double t) {
        // Cubic Bézier with its ends fixed at 0 and 1, so the first term drops out. It serves for
        // x and y alike.
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double lo = 0, hi = 1, t = x;
    // Forty halvings narrow the parameter to about 1e-12. The search relies on x1 and x2 lying
    // within 0 to 1, as those from ping() do.
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (at(x1, x2, t) < x) lo = t;
        else hi = t;
    }
    return at(y1, y2, t);
}

PingLook ping(double elapsed, double every, double from, double to) {
    // Unusable timing shows the pulse at its starting size and fully opaque; the lower bound of 1
    // avoids dividing by zero.
    if (!(every > 0) || !(to > 0) || !(elapsed >= 0)) return {from / std::max(to, 1.0), 1};
    // The remainder restarts the pulse each period: 9 seconds at one pulse per 4 is a quarter
    // through the third.
    const double p = timingCurve(0.2, 0.6, 0.3, 1.0, std::fmod(elapsed, every) / every);
    const double start = from / to;
    // Scale is relative to `to`. From 10 to 40, an eased progress of 0.5 gives scale 0.625 and
    // opacity 0.5.
    return {start + (1 - start) * p, 1 - p};
}

double ambientRun(double every) { return every > 0 ? every * kit::kAmbientPlays : 0; }

PingLook restingPing(double elapsed, double every, double from, double to) {
    // Checked first because at an exact multiple of `every` ping() starts over, which would show a
    // fresh opaque pulse at rest.
    if (kit::ambientDone(elapsed, every)) return {1, 0};
    return ping(elapsed, every, from, to);
}

double restingDrift(double base, double elapsed, double lap, double every) {
    // The limit is counted in pulse periods, not laps, so the ring can stop partway through a lap.
    return driftAngle(base, kit::ambientElapsed(elapsed, every), lap);
}

}  // namespace orbit
