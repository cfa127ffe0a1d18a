#include "Store/Events/AlertSchedule.h"

#include <algorithm>

AlertSchedule::~AlertSchedule() {
    for (const Entry& entry : std::as_const(m_entries)) m_clock.stopTimer(entry.timer);
}

void AlertSchedule::schedule(const QString& id, const QDateTime& at, const QString& signature,
                             std::function<void()> fire) {
    cancel(id);
    const qint64 delay = std::max<qint64>(0, m_clock.now().msecsTo(at));
    const async::Clock::TimerId timer =
        m_clock.startPreciseTimer(std::chrono::milliseconds(delay), [this, id, fire = std::move(fire)] {
            // Forget the entry first: the post may time a new one under the same id.
            m_entries.remove(id);
            fire();
        });
    m_entries.insert(id, Entry{timer, at, signature});
}

void AlertSchedule::cancel(const QString& id) {
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend()) return;
    m_clock.stopTimer(it->timer);
    m_entries.erase(it);
}

void AlertSchedule::cancelWithPrefix(const QString& prefix) {
    for (const QString& id : pendingWithPrefix(prefix)) cancel(id);
}

bool AlertSchedule::changed(const QString& id, const QString& signature) const {
    const auto it = m_entries.constFind(id);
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
