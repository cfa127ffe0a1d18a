#pragma once

// Notifications due at a later time, each under its identifier, timed on the
// store's clock. Desktop notification servers show a notification at once, so
// "at 9:59" is a timer here that posts it then. Timers do not count the time
// the machine sleeps, nor follow the wall clock when it is set: retime() after
// either puts every entry back on its moment, and an entry whose moment has
// passed by more than kLateness is dropped unposted.

#include "Support/AsyncClock.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class AlertSchedule {
public:
    // How late an entry may still fire: past this, what it says is no longer true.
    static constexpr std::chrono::seconds kLateness{30};

    // The clock must outlive the schedule.
    explicit AlertSchedule(async::Clock& clock) : m_clock(clock) {}
    ~AlertSchedule();
    AlertSchedule(const AlertSchedule&) = delete;
    AlertSchedule& operator=(const AlertSchedule&) = delete;

    // Runs `fire` at `at` (on the next turn when it has just passed), replacing what
    // was timed under `id`. `signature` is what the entry holds, for changed().
    void schedule(const QString& id, const QDateTime& at, const QString& signature, std::function<void()> fire);
    // Times every entry again from the wall clock's now: after a wake or a clock change.
    void retime();
    void cancel(const QString& id);
    void cancelWithPrefix(const QString& prefix);
    bool contains(const QString& id) const { return m_entries.contains(id); }
    // True when nothing is timed under `id`, or it holds another signature.
    bool changed(const QString& id, const QString& signature) const;
    // Identifiers timed and not yet fired, sorted.
    QStringList pending() const;
    QStringList pendingWithPrefix(const QString& prefix) const;
    // When the entry fires; invalid when there is none.
    QDateTime due(const QString& id) const;

private:
    struct Entry {
        async::Clock::TimerId timer = 0;
        QDateTime at;
        QString signature;
        std::function<void()> fire;
    };
    // Starts the entry's timer towards its moment; false when that has long passed.
    bool arm(const QString& id, Entry& entry);
    void fired(const QString& id);
    async::Clock& m_clock;
    QHash<QString, Entry> m_entries;
};
