#pragma once

// The assistant's empty orbit as plain values: whether it listens, is paused or
// out of reach, what it watches, when it last looked, and where the watched
// sources sit on the outer ring.

#include "Store/Assistant/AssistantAvailability.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace orbit {

enum class Source { calendar, slack, linear, github };
enum class State { listening, paused, outOfReach };

// On and Unknown listen, Off is paused, Unreachable out of reach.
State stateOf(AssistantAvailability::Value availability);
QString title(State state);
// The listening subtitle is `watching`; the other states have fixed lines.
QString subtitle(State state, const QString& watching);

// The calendar, then each connected tool in the order Slack, Linear, GitHub.
QList<Source> connected(bool slack, bool linear, bool github);
// The chips on the ring: the connected sources, or all four while only the calendar is.
QList<Source> chips(const QList<Source>& connected);
// "Watching Slack, GitHub and 3 calendars", "Watching 1 calendar", "Watching your day".
QString watching(const QList<Source>& connected, int calendarCount);
// "just now", "12 min ago", "an hour ago", "2 hours ago".
QString ago(const QDateTime& at, const QDateTime& now);
// "Checked …", "Listening" before the first check, "Paused", "Can't reach the server".
QString statusText(State state, const std::optional<QDateTime>& lastRefresh, const QDateTime& now);

QString tooltip(Source source);
// The chip's angle in degrees from the positive x axis (y down): evenly spaced
// clockwise, the first just left of the top.
double chipAngle(int index, int count);
// Its offset from the centre on a ring of `radius`.
QPointF chipOffset(int index, int count, double radius);

// The ring of chips turns one full lap in `lap` seconds from `base` degrees;
// a stopped drift keeps its angle, and the next run goes on from there.
double driftAngle(double base, double elapsed, double lap);

// A pulse `elapsed` seconds into its run: it grows from radius `from` to `to`
// while fading out along the curve (0.2, 0.6), (0.3, 1.0), once per `every`.
struct PingLook {
    double scale = 1;
    double opacity = 0;
};
PingLook ping(double elapsed, double every, double from, double to);

// The orbit's ambient motion (the pulse, and the drift with it) plays the kit's
// ambient number of pulses and then rests: the pulse faded out, the ring where
// the drift left it.
double ambientRun(double every);
// The pulse `elapsed` seconds into the ambient run: its end look once the run is over.
PingLook restingPing(double elapsed, double every, double from, double to);
// The drift's angle `elapsed` seconds into the ambient run, held at the run's end.
double restingDrift(double base, double elapsed, double lap, double every);
// The timing curve with control points (x1, y1) and (x2, y2) at progress x.
double timingCurve(double x1, double y1, double x2, double y2, double x);

}  // namespace orbit
