/*
 * Holds one timed callback per id and runs it when its moment comes on the wall clock. Scheduling
 * arms a timer and stores the entry; firing compares the clock again, because it may have been
 * changed or the machine may have slept. An entry leaves the map when it is run, cancelled or
 * found too late.
 */
#include "Store/Events/AlertSchedule.h"

#include <algorithm>

AlertSchedule::~AlertSchedule() {
    // The timer callbacks hold a bare `this`, so none may outlive the object.
    for (const Entry& entry : std::as_const(m_entries)) m_clock.stopTimer(entry.timer);
}

void AlertSchedule::schedule(const QString& id, const QDateTime& at, const QString& signature,
                             std::function<void()> fire) {
    // The earlier entry goes even if the new moment proves too late to keep.
    cancel(id);
    Entry entry{0, at, signature, std::move(fire)};
    if (arm(id, entry)) m_entries.insert(id, std::move(entry));
}

void AlertSchedule::retime() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        m_clock.stopTimer(it->timer);
        // Erasing returns the next position, so the loop steps forward only when the entry stays.
        if (arm(it.key(), *it)) ++it;
        else it = m_entries.erase(it);
    }
}

bool AlertSchedule::arm(const QString& id, Entry& entry) {
    const qint64 ahead = m_clock.now().msecsTo(entry.at);
    // A moment just past, within kLateness, gets a timer of 0 ms; an older one is refused and the
    // caller drops the entry.
    if (ahead < -std::chrono::milliseconds(kLateness).count()) return false;
    entry.timer =
        m_clock.startPreciseTimer(std::chrono::milliseconds(std::max<qint64>(0, ahead)), [this, id] { fired(id); });
    return true;
}

void AlertSchedule::fired(const QString& id) {
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) return;
    // This timer has run, so its number no longer stands for one to stop.
    it->timer = 0;
    const qint64 ahead = m_clock.now().msecsTo(it->at);
    // The wall clock went back since it was timed: the moment is still to come.
    if (ahead > 0) {
        arm(id, *it);
        return;
    }
    // Forget the entry first: the post may time a new one under the same id.
    const std::function<void()> fire = std::move(it->fire);
    m_entries.erase(it);
    // Slept through, or the clock went forward: it would tell of a moment gone.
    if (ahead < -std::chrono::milliseconds(kLateness).count()) return;
    fire();
}

void AlertSchedule::cancel(const QString& id) {
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend()) return;
    m_clock.stopTimer(it->timer);
    m_entries.erase(it);
}

void AlertSchedule::cancelWithPrefix(const QString& prefix) {
    // The ids are a separate list, so cancel can erase entries during the loop.
    for (const QString& id : pendingWithPrefix(prefix)) cancel(id);
}

bool AlertSchedule::changed(const QString& id, const QString& signature) const {
    const auto it = m_entries.constFind(id);
    // An unknown id counts as changed, so a caller need not ask first whether it is scheduled.
    return it == m_entries.cend() || it->signature != signature;
}

QStringList AlertSchedule::pending() const { return pendingWithPrefix(QString()); }

QStringList AlertSchedule::pendingWithPrefix(const QString& prefix) const {
    QStringList ids;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it.key().startsWith(prefix)) ids << it.key();
    ids.sort();
    return ids;
}

QDateTime AlertSchedule::due(const QString& id) const {
    const auto it = m_entries.constFind(id);
    return it == m_entries.cend() ? QDateTime() : it->at;
}
