#pragma once

// The store's part for the morning brief and the end-of-day summary
// (`Store.digests`): each goes out at most once a local day, at its minute of
// the settings, as an in-app notice and a live notification; a standby copy
// waits in the notifier's queue 120 s after the minute. The day each last went
// out and the day its standby copy is for are kept in the local store
// ("digestStamps"); a digest 3 hours late or more is skipped.
//
// The part stays idle until start() (the store's launch); then the store's
// minute clock ticks it and a sign-in, sign-out or change of a digest setting
// refreshes it. A run asked for while one runs follows it, once.

#include "Models/Notice.h"
#include "Services/Sync/Persistence.h"
#include "Store/Digests/DigestTexts.h"
#include "Store/Ports/DigestClock.h"
#include "Store/Ports/DigestSchedule.h"
#include "Store/Ports/Digests.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;

class DailyDigests : public QObject, public ports::Digests, public ports::DigestClock, public ports::DigestSchedule {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using Kind = digest::Kind;
    using Copy = digest::Copy;

    // The standby copy waits this long after the digest's minute.
    static constexpr qint64 kStandbyDelaySeconds = 120;
    // A digest this late or later is skipped.
    static constexpr qint64 kSkipAfterSeconds = 10800;

    // "digest.morning" or "digest.eod".
    static QString identifier(Kind kind);
    // The instant of `minute` (minutes from midnight) on the local day of `day`.
    static QDateTime time(qint64 minute, const QDateTime& day);
    // "yyyy-MM-dd" of the local day of `t`.
    static QString dayKey(const QDateTime& t);

    explicit DailyDigests(AppStore& store);

    void start() override;
    void tick() override;
    void refresh() override;
    Notice notice(Notice::Kind kind) override;

    // The text of the digest for the day of `day`, `at` saying what is past already.
    Copy content(Kind kind, const QDateTime& day, const QDateTime& at) const;

    bool isRunning() const { return m_isRunning; }

signals:
    // A schedule run (and any run asked for meanwhile) ended.
    void runFinished();

private:
    QCoro::Task<> run(bool requeueEverything);
    QCoro::Task<> runOnce(bool requeueEverything);
    QCoro::Task<bool> fireIfDue(Kind kind);
    QCoro::Task<> requeueStandby(Kind kind);
    void forgetStandbyCopies();

    static std::optional<Persistence::DigestStamp> stamp(const QString& id);
    static void setStamp(const QString& id, const Persistence::DigestStamp& stamp);

    AppStore& m_store;
    bool m_started = false;
    bool m_isRunning = false;
    // A run was asked for while one ran, and whether any such call asked to requeue everything.
    bool m_again = false;
    bool m_againRequeues = false;
};
