/*
 * Turns the fixture into lists of maps for QML, once, in the constructor; nothing changes
 * afterwards, which is what allows the properties to be CONSTANT. Timed events are sorted, given
 * lanes and stored in m_events, and agenda() filters that finished list and relies on its order.
 * Days count from Monday as 0, and times are minutes from local midnight.
 */
#include "ShowcaseData.h"

#include "ShotFixture.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString sourceName(const TaskSource& source) {
    switch (source.kind()) {
    case TaskSource::Kind::linear: return u"Linear"_s;
    case TaskSource::Kind::slack: return u"Slack"_s;
    case TaskSource::Kind::github: return u"GitHub"_s;
    default: return u"Plenwick"_s;
    }
}

}  // namespace

ShowcaseData::ShowcaseData(QObject* parent) : QObject(parent) {
    const ShotFixture f = ShotFixture::build();
    const QDate today = f.now.date();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Tuesday moves back 1 - 2 = -1 day
    // and m_today becomes 1.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QLocale english(QLocale::English);
    m_today = monday.daysTo(today);
    m_nowMinutes = f.now.time().hour() * 60 + f.now.time().minute();
    m_monthTitle = english.toString(today, u"MMMM yyyy"_s);
    m_person = f.accounts.value(0).name;
    for (int d = 0; d < 7; ++d)
        m_days << QVariantMap{{u"name"_s, english.toString(monday.addDays(d), u"ddd"_s)},
                              {u"date"_s, monday.addDays(d).day()}};

    struct Timed {
        QString title;
        int day, start, minutes;
        QString colour;
        int lane = 0, lanes = 1;
    };
    QList<Timed> timed;
    for (const CalendarEvent& e : f.events) {
        const QDateTime start = e.start.toLocalTime();
        const int day = int(monday.daysTo(start.date()));
        // The start alone decides: an event that begins before Monday is left out even if it
        // reaches into the week.
        if (day < 0 || day > 6) continue;
        if (e.isAllDay) {
            m_allDay << QVariantMap{{u"title"_s, e.title}, {u"day"_s, day}};
            continue;
        }
        timed << Timed{e.title, day, start.time().hour() * 60 + start.time().minute(), int(e.start.secsTo(e.end) / 60),
                       e.colorHex.isEmpty() ? u"#039BE5"_s : e.colorHex};
    }
    // The lane pass below needs this order, because it only compares an event with those before it
    // on the same day.
    std::sort(timed.begin(), timed.end(),
              [](const Timed& a, const Timed& b) { return std::tie(a.day, a.start) < std::tie(b.day, b.start); });
    // Side by side where they overlap: each takes the first free lane of its cluster.
    for (qsizetype i = 0; i < timed.size();) {
        // Take 9:00-10:00, 9:30-11:00 and 10:00-10:30. The first gets lane 0 and the cluster ends
        // at 600. The second starts at 570, finds lane 0 busy, opens lane 1 and moves the end to
        // 660. The third starts at 600, still inside the cluster, and reuses lane 0, which ends
        // exactly then.
        qsizetype j = i;
        int clusterEnd = timed[i].start + timed[i].minutes;
        QList<int> laneEnds;
        while (j < timed.size() && timed[j].day == timed[i].day && timed[j].start < clusterEnd) {
            int lane = 0;
            while (lane < laneEnds.size() && laneEnds[lane] > timed[j].start) ++lane;
            if (lane == laneEnds.size()) laneEnds << 0;
            laneEnds[lane] = timed[j].start + timed[j].minutes;
            timed[j].lane = lane;
            clusterEnd = std::max(clusterEnd, timed[j].start + timed[j].minutes);
            ++j;
        }
        // The lane count is known only once the cluster is complete, so it is written back to all
        // its events; the three above get 2.
        for (qsizetype k = i; k < j; ++k) timed[k].lanes = int(laneEnds.size());
        i = j;
    }
    for (const Timed& t : timed)
        m_events << QVariantMap{{u"title"_s, t.title},     {u"day"_s, t.day},       {u"start"_s, t.start},
                                {u"minutes"_s, t.minutes}, {u"colour"_s, t.colour}, {u"lane"_s, t.lane},
                                {u"lanes"_s, t.lanes}};

    QList<TaskItem> tasks = f.tasks;
    // Stable, so open and done tasks each keep the fixture's order.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskItem& a, const TaskItem& b) { return !a.isCompleted && b.isCompleted; });
    for (const TaskItem& t : tasks) {
        QString time;
        if (t.scheduledStart) time = english.toString(t.scheduledStart->toLocalTime().time(), u"h:mm AP"_s);
        m_tasks << QVariantMap{{u"title"_s, t.title},
                               {u"source"_s, sourceName(t.source)},
                               {u"done"_s, t.isCompleted},
                               {u"time"_s, time}};
    }
}

QVariantList ShowcaseData::agenda() const {
    const QLocale english(QLocale::English);
    QVariantList out;
    for (const QVariant& v : m_events) {
        const QVariantMap e = v.toMap();
        if (e.value(u"day"_s).toInt() != m_today) continue;
        // Splits back into hours and minutes: 630 becomes QTime(10, 30), shown as 10:30 AM.
        const int start = e.value(u"start"_s).toInt();
        out << QVariantMap{{u"title"_s, e.value(u"title"_s)},
                           {u"time"_s, english.toString(QTime(start / 60, start % 60), u"h:mm AP"_s)},
                           {u"start"_s, start},
                           {u"minutes"_s, e.value(u"minutes"_s)},
                           {u"colour"_s, e.value(u"colour"_s)}};
    }
    return out;
}
