/*
 * Decides when the morning and end-of-day digests are due, sends them and queues their standby
 * copies. Start, tick and refresh all lead to run, which lets one pass go at a time and folds
 * requests made meanwhile into one more. A pass takes each kind in turn: first it settles today's
 * digest, then it renews the standby copy if the digest was settled just now or a full requeue was
 * asked for. The two steps share the stored stamp, whose firedOn is the day already settled and
 * whose scheduledFor is the day of the queued copy. After each wait that is followed by more work
 * on the object, the code checks that it still exists.
 */
#include "Store/Digests/DailyDigests.h"

#include "Store/AppStore.h"
#include "Store/Ports/DigestNotifications.h"
#include "Store/Ports/NoticeBoard.h"
#include "Store/Ports/TaskCalendar.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

struct Setting {
    bool enabled;
    qint64 minute;
};

Setting settingOf(const AppSettings& settings, digest::Kind kind) {
    if (kind == digest::Kind::morning) return {settings.morningBriefEnabled, settings.morningBriefMinutes};
    return {settings.eodSummaryEnabled, settings.eodSummaryMinutes};
}

Notice::Kind noticeKind(digest::Kind kind) {
    return kind == digest::Kind::morning ? Notice::Kind::morning : Notice::Kind::eod;
}

constexpr digest::Kind kKinds[] = {digest::Kind::morning, digest::Kind::eod};

// The in-app notice of a digest with that text, dated `now`.
Notice digestNotice(digest::Kind kind, const digest::Copy& copy, const QDateTime& now) {
    Notice notice;
    notice.kind = noticeKind(kind);
    notice.title = copy.title;
    notice.body = copy.body;
    notice.date = now;
    return notice;
}

}  // namespace

QString DailyDigests::identifier(Kind kind) { return kind == Kind::morning ? u"digest.morning"_s : u"digest.eod"_s; }

// Minute 510 gives hour 8 and 510 - 480 = 30, so 08:30 on the wall clock, which holds even on a
// day when the clocks change. A minute outside the day, such as 1500, makes no valid QTime and is
// counted in seconds from the start of the day instead.
QDateTime DailyDigests::time(qint64 minute, const QDateTime& day) {
    const Calendar calendar = Calendar::current();
    const QDate date = calendar.day(day);
    const qint64 hour = minute / 60;
    const QTime wall(int(hour), int(minute - 60 * hour));
    if (minute >= 0 && wall.isValid()) {
        const QDateTime at = calendar.date(date, wall);
        if (at.isValid()) return at;
    }
    return calendar.startOfDay(date).addSecs(minute * 60);
}

QString DailyDigests::dayKey(const QDateTime& t) { return Calendar::current().day(t).toString(u"yyyy-MM-dd"_s); }

DailyDigests::DailyDigests(AppStore& store) : QObject(&store), m_store(store) {}

// ---- entry points -------------------------------------------------------------------------------------

void DailyDigests::start() {
    // Set before refresh, which does nothing while this is false.
    m_started = true;
    refresh();
}

void DailyDigests::tick() {
    // An ordinary tick renews only the standby copy of a digest it has just settled, so the queue
    // is not rewritten each minute.
    if (m_started) async::detach(run(false), lcStore, u"Digest schedule"_s);
}

void DailyDigests::refresh() {
    // Renews both copies, because their minute, their text or the session may have changed.
    if (m_started) async::detach(run(true), lcStore, u"Digest schedule"_s);
}

// ---- the run ------------------------------------------------------------------------------------------------

QCoro::Task<> DailyDigests::run(bool requeueEverything) {
    if (m_isRunning) {
        // Runs once more when this one ends, rather than being lost.
        m_again = true;
        // The flag only ever gains here: a refresh followed by a tick still requeues everything in
        // the next pass.
        m_againRequeues = m_againRequeues || requeueEverything;
        co_return;
    }
    m_isRunning = true;
    QPointer<DailyDigests> self(this);
    bool requeue = requeueEverything;
    for (;;) {
        co_await runOnce(requeue);
        if (!self) co_return;
        if (!m_again) break;
        // Taken and cleared before the next pass begins, so a request made during that pass is
        // noticed anew.
        requeue = m_againRequeues;
        m_again = false;
        m_againRequeues = false;
    }
    // Nothing is awaited between the last look at m_again and this line, so no request made on
    // this thread can slip in between.
    m_isRunning = false;
    emit runFinished();
}

QCoro::Task<> DailyDigests::runOnce(bool requeueEverything) {
    QPointer<DailyDigests> self(this);
    if (!m_store.session()) {
        // Signed out, a tick does nothing, while a refresh takes back the copies still queued.
        if (requeueEverything) forgetStandbyCopies();
        co_return;
    }
    for (const Kind kind : kKinds) {
        // Must come before the requeue: that step moves scheduledFor on to tomorrow, and this one
        // needs today's value to tell whether the copy went out.
        const bool fired = co_await fireIfDue(kind);
        if (!self) co_return;
        if (fired || requeueEverything) co_await requeueStandby(kind);
        if (!self) co_return;
    }
}

void DailyDigests::forgetStandbyCopies() {
    ports::DigestNotifications* notifier = m_store.ports().digestNotifications;
    for (const Kind kind : kKinds) {
        const QString id = identifier(kind);
        if (notifier) notifier->removePendingRequest(id);
        // With its copy gone the day is not one the copy went out on: a sign-in later
        // today must not take the digest for delivered.
        if (std::optional<Persistence::DigestStamp> s = stamp(id); s && s->scheduledFor) {
            // Only the queued day is cleared. firedOn stays, so signing out and in again does not
            // send today's digest twice.
            s->scheduledFor.reset();
            setStamp(id, *s);
        }
    }
}

// True means that the day was settled in this call, whether by sending, by skipping or by the
// standby copy, and that the next copy is to be queued. False means disabled, not yet due or
// settled earlier.
QCoro::Task<bool> DailyDigests::fireIfDue(Kind kind) {
    QPointer<DailyDigests> self(this);
    const Setting setting = settingOf(m_store.settings(), kind);
    if (!setting.enabled) co_return false;
    const QDateTime now = m_store.clock().now();
    const QDateTime fireAt = time(setting.minute, now);
    if (fireAt > now) co_return false;

    const QString today = dayKey(now);
    const QString id = identifier(kind);
    Persistence::DigestStamp s = stamp(id).value_or(Persistence::DigestStamp{});
    if (s.firedOn == today) co_return false;

    ports::DigestNotifications* notifier = m_store.ports().digestNotifications;
    // A copy meant for today that is no longer pending has been shown. With a brief at 08:30 and
    // its copy at 08:32, a first pass at 08:40 finds the id gone and only writes the stamp.
    if (s.scheduledFor == today && !(notifier && notifier->pendingRequestIDs().contains(id))) {
        s.firedOn = today;
        setStamp(id, s);
        DebugLog::log(u"Digest: "_s + id + u" already went out from the standby copy"_s);
        co_return true;
    }

    // Stamped before anything is sent: a failure is not retried today.
    s.firedOn = today;
    setStamp(id, s);

    const qint64 late = fireAt.secsTo(now);
    // For a brief at 08:30, a pass at 11:29 is 10740 seconds late and still sends; one at 11:30
    // reaches 10800 and skips. The stamp is already written, so the skip holds for the whole day.
    if (late >= kSkipAfterSeconds) {
        DebugLog::log(u"Digest: "_s + id + u" skipped — "_s + QString::number(late / 60) + u" min late"_s);
        co_return true;
    }
    const Copy copy = content(kind, now, now);
    if (ports::NoticeBoard* board = m_store.ports().noticeBoard) board->post(digestNotice(kind, copy, now));
    if (notifier) {
        auto post = notifier->postDigest(id, copy.title, copy.body);
        co_await std::move(post);
    }
    co_return true;
}

QCoro::Task<> DailyDigests::requeueStandby(Kind kind) {
    const QString id = identifier(kind);
    Persistence::DigestStamp s = stamp(id).value_or(Persistence::DigestStamp{});
    ports::DigestNotifications* notifier = m_store.ports().digestNotifications;
    const Setting setting = settingOf(m_store.settings(), kind);
    if (!setting.enabled) {
        if (notifier) notifier->removePendingRequest(id);
        // Without this, switching the digest on again later today could take the removed copy for
        // a delivered one.
        s.scheduledFor.reset();
        setStamp(id, s);
        co_return;
    }
    const QDateTime now = m_store.clock().now();
    QDateTime day = now;
    QDateTime fireAt = time(setting.minute, now);
    // At 07:00 a brief set for 08:30 is queued for today; at 09:00 it is queued for tomorrow. If
    // it has gone out already, moving its minute later in the day still gives tomorrow.
    if (!(fireAt > now && s.firedOn != dayKey(now))) {
        const Calendar calendar = Calendar::current();
        const QDateTime tomorrow = calendar.startOfDay(calendar.day(now).addDays(1));
        if (tomorrow.isValid()) day = tomorrow;
        fireAt = time(setting.minute, day);
    }
    // Written as of the delivery minute, not the present one, so the copy does not call a meeting
    // upcoming that will be over by then.
    const Copy copy = content(kind, day, fireAt);
    s.scheduledFor = dayKey(fireAt);
    setStamp(id, s);
    if (notifier) {
        auto queued = notifier->scheduleDigest(id, copy.title, copy.body, fireAt.addSecs(kStandbyDelaySeconds));
        co_await std::move(queued);
    }
}

// ---- the notice of a clicked digest and the texts ------------------------------------------------------------

Notice DailyDigests::notice(Notice::Kind kind) {
    const Calendar calendar = Calendar::current();
    const QDateTime now = m_store.clock().now();
    for (const Notice& n : m_store.notices())
        if (n.kind == kind && calendar.isSameDay(n.date, now)) return n;
    // Reached when today has no such notice yet. Any kind but morning gets the end-of-day text,
    // and the notice is marked read before it is posted.
    const Kind digestKind = kind == Notice::Kind::morning ? Kind::morning : Kind::eod;
    Notice n = digestNotice(digestKind, content(digestKind, now, now), now);
    n.isRead = true;
    if (ports::NoticeBoard* board = m_store.ports().noticeBoard) board->post(n);
    return n;
}

DailyDigests::Copy DailyDigests::content(Kind kind, const QDateTime& day, const QDateTime& at) const {
    digest::Inputs inputs;
    inputs.tasks = m_store.tasks();
    // Without a calendar port the text is made from the tasks alone.
    if (ports::TaskCalendar* calendar = m_store.ports().taskCalendar) {
        inputs.myTimedEvents = calendar->myTimedEvents(day);
        inputs.displayTitle = [calendar](const CalendarEvent& e) { return calendar->displayTitle(e); };
    }
    return digest::content(kind, day, at, inputs);
}

// ---- stamps -----------------------------------------------------------------------------------------------------

std::optional<Persistence::DigestStamp> DailyDigests::stamp(const QString& id) {
    const QHash<QString, Persistence::DigestStamp> stamps = Persistence::digestStamps();
    const auto it = stamps.constFind(id);
    return it == stamps.cend() ? std::nullopt : std::optional(*it);
}

void DailyDigests::setStamp(const QString& id, const Persistence::DigestStamp& stamp) {
    // The whole table is read, one entry replaced and the table written back, which keeps the
    // other digest's stamp.
    QHash<QString, Persistence::DigestStamp> stamps = Persistence::digestStamps();
    stamps.insert(id, stamp);
    Persistence::setDigestStamps(stamps);
}
