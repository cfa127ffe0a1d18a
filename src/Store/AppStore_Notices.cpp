// The in-app notices: posting, reading, removing and restoring.

#include "Store/AppStore.h"

#include "Models/Orderings.h"
#include "Support/Calendar.h"
#include "Support/DebugLog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isDigest(Notice::Kind kind) { return kind == Notice::Kind::morning || kind == Notice::Kind::eod; }

// An ID without "morning" in it counts as eod, so there is no failing case: a malformed ID also
// lands on the evening digest.
Notice::Kind digestKind(const QString& requestID) {
    return requestID.contains("morning"_L1) ? Notice::Kind::morning : Notice::Kind::eod;
}

}  // namespace

// Edits a local copy and publishes it through the one-argument setNotices. New notices go in at
// the front, so the list runs from the latest posted to the earliest, and the trimming below as
// well as prunedAtLaunch rely on that order.
void AppStore::post(const Notice& notice) {
    QList<Notice> list = m_notices;
    if (isDigest(notice.kind)) {
        // One digest of a kind per day: the newer replaces the older.
        const Calendar calendar = Calendar::current();
        list.removeIf([&](const Notice& n) {
            return n.kind == notice.kind && calendar.isSameDay(n.date, notice.date);
        });
        setNotices(list);
    }

    list.prepend(notice);
    setNotices(list);

    while (list.size() > kNoticeCap) {
        // Reconnect requests are never trimmed: the user must act on them.
        auto last = std::find_if(list.rbegin(), list.rend(),
                                 [](const Notice& n) { return n.kind != Notice::Kind::reauth; });
        // With nothing but reconnect requests left, the list stays above the cap; without this
        // exit the loop would never end.
        if (last == list.rend()) break;
        // A reverse iterator's base() points one element past the one it stands for, hence the
        // step on first. In a list of three whose last entry is a reauth, the search stops at
        // index 1, and next(last).base() is index 1 too.
        list.erase(std::next(last).base());
        setNotices(list);
    }
}

void AppStore::markNoticeRead(const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                              const std::optional<QString>& digestID) {
    std::optional<Notice::Kind> digest;
    if (digestID) digest = digestKind(*digestID);

    const Calendar calendar = Calendar::current();
    const QDateTime now = m_clock.now();
    bool found = false;
    const qsizetype count = m_notices.size();
    for (qsizetype i = 0; i < count; ++i) {
        const Notice& n = m_notices.at(i);
        if (n.isRead) continue;
        // Each ID is tested for presence first, because two empty optionals compare equal and a
        // notice without a taskID would otherwise match a call without one. A digest matches by
        // kind and today's date, so clicking today's morning banner leaves yesterday's unread.
        const bool matches = (taskID && n.taskID == taskID) || (eventID && n.eventID == eventID) ||
                             (digest && n.kind == *digest && calendar.isSameDay(n.date, now));
        if (!matches) continue;
        QList<Notice> list = m_notices;
        list[i].isRead = true;
        setNotices(std::move(list));
        found = true;
    }
    DebugLog::log(u"Marked read from a banner: "_s + (found ? u"notice found"_s : u"no unread notice matched"_s));
}

void AppStore::setNotices(const QSet<QUuid>& ids, bool read) {
    QList<Notice> list = m_notices;
    bool changed = false;
    for (Notice& n : list) {
        if (ids.contains(n.id) && n.isRead != read) {
            n.isRead = read;
            changed = true;
        }
    }
    // Nothing is published when the IDs are unknown or the notices already have the wanted state.
    if (changed) setNotices(std::move(list));
}

// The indices are taken before anything is removed, so they count positions in the full list,
// which is what restoreNotices needs to put the notices back.
QList<AppStore::RemovedNotice> AppStore::removeNotices(const QSet<QUuid>& ids) {
    QList<RemovedNotice> removed;
    for (qsizetype i = 0; i < m_notices.size(); ++i)
        if (ids.contains(m_notices.at(i).id)) removed.append({i, m_notices.at(i)});
    if (removed.isEmpty()) return removed;

    QList<Notice> list = m_notices;
    list.removeIf([&](const Notice& n) { return ids.contains(n.id); });
    setNotices(std::move(list));
    return removed;
}

void AppStore::restoreNotices(QList<RemovedNotice> removed) {
    QList<Notice> list = m_notices;
    // The positions come out right only if lower indices go in first. With A and B removed from A,
    // B, C, inserting A at 0 and then B at 1 gives back A, B, C; B first would end as A, C, B.
    Orderings::sortForRestore(removed);
    for (const RemovedNotice& entry : removed) {
        const bool present = std::any_of(list.cbegin(), list.cend(),
                                         [&](const Notice& n) { return n.id == entry.notice.id; });
        // Makes a repeated restore harmless: a notice whose ID is already listed is not added
        // twice.
        if (present) continue;
        // The list may have shrunk since the removal: index 5 in a list of two becomes 2, the end.
        list.insert(std::clamp<qsizetype>(entry.index, 0, list.size()), entry.notice);
    }
    setNotices(std::move(list));
}

int AppStore::unreadOtherNoticeCount() const {
    return int(std::count_if(m_notices.cbegin(), m_notices.cend(),
                             [](const Notice& n) { return !n.isRead && n.kind != Notice::Kind::invite; }));
}

void AppStore::showDigest(const QString& requestID) {
    DebugLog::log(u"Digest banner clicked: "_s + requestID);
    // Opening the window also raises and activates it; the desktop has no
    // separate activation of the application as a whole.
    if (m_openMainWindow) m_openMainWindow();
    if (m_links.digests) setReportToShow(m_links.digests->notice(digestKind(requestID)));
}

void AppStore::setReportToShow(std::optional<Notice> notice) {
    assignTracked(m_reportToShow, std::move(notice), &AppStore::reportToShowChanged);
}

// Keeps the order of the input. Unread notices stay whatever their age, and a read one goes only
// when strictly older than the cutoff.
QList<Notice> AppStore::prunedAtLaunch(const QList<Notice>& notices, const QDateTime& launch) {
    const QDateTime oldest = launch.addSecs(-kReadNoticeMaxAgeSeconds);
    QSet<QString> reauthSeen;
    QList<Notice> kept;
    kept.reserve(notices.size());
    for (const Notice& n : notices) {
        if (n.kind == Notice::Kind::reauth) {
            if (n.reauthID) {
                // The first request for a reauthID wins, which is the latest one in a list built
                // by post. Requests without a reauthID are all kept, as they cannot be matched to
                // each other.
                if (reauthSeen.contains(*n.reauthID)) continue;
                reauthSeen.insert(*n.reauthID);
            }
        } else if (n.isRead && n.date < oldest) {
            continue;
        }
        kept.append(n);
    }
    return kept;
}
