#include "Store/Notices/Notices.h"

#include "Models/Orderings.h"
#include "Store/AppStore.h"
#include "Store/Ports/Digests.h"
#include "Support/Calendar.h"
#include "Support/DebugLog.h"
#include "Support/NotifyingField.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isDigest(Notice::Kind kind) { return kind == Notice::Kind::morning || kind == Notice::Kind::eod; }

Notice::Kind digestKind(const QString& requestID) {
    return requestID.contains("morning"_L1) ? Notice::Kind::morning : Notice::Kind::eod;
}

}  // namespace

Notices::Notices(AppStore& store) : QObject(&store), m_store(store) {
    connect(&store, &AppStore::noticesChanged, this, &Notices::noticesChanged);
}

void Notices::post(const Notice& notice) {
    QList<Notice> list = m_store.notices();
    if (isDigest(notice.kind)) {
        // One digest of a kind per day: the newer replaces the older.
        const Calendar calendar = Calendar::current();
        list.removeIf(
            [&](const Notice& n) { return n.kind == notice.kind && calendar.isSameDay(n.date, notice.date); });
        m_store.setNotices(list);
    }

    list.prepend(notice);
    m_store.setNotices(list);

    while (list.size() > kNoticeCap) {
        // Reconnect requests are never trimmed: the user must act on them.
        auto last =
            std::find_if(list.rbegin(), list.rend(), [](const Notice& n) { return n.kind != Notice::Kind::reauth; });
        if (last == list.rend()) break;
        list.erase(std::next(last).base());
        m_store.setNotices(list);
    }
}

void Notices::markNoticeRead(const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                             const std::optional<QString>& digestID) {
    std::optional<Notice::Kind> digest;
    if (digestID) digest = digestKind(*digestID);

    const Calendar calendar = Calendar::current();
    const QDateTime now = m_store.clock().now();
    bool found = false;
    const qsizetype count = m_store.notices().size();
    for (qsizetype i = 0; i < count; ++i) {
        const Notice& n = m_store.notices().at(i);
        if (n.isRead) continue;
        const bool matches = (taskID && n.taskID == taskID) || (eventID && n.eventID == eventID) ||
                             (digest && n.kind == *digest && calendar.isSameDay(n.date, now));
        if (!matches) continue;
        QList<Notice> list = m_store.notices();
        list[i].isRead = true;
        m_store.setNotices(list);
        found = true;
    }
    DebugLog::log(u"Marked read from a banner: "_s + (found ? u"notice found"_s : u"no unread notice matched"_s));
}

void Notices::setNotices(const QSet<QUuid>& ids, bool read) {
    QList<Notice> list = m_store.notices();
    bool changed = false;
    for (Notice& n : list) {
        if (ids.contains(n.id) && n.isRead != read) {
            n.isRead = read;
            changed = true;
        }
    }
    if (changed) m_store.setNotices(list);
}

void Notices::setNotices(const QStringList& ids, bool read) {
    QSet<QUuid> uuids;
    for (const QString& id : ids)
        if (const QUuid uuid(id); !uuid.isNull()) uuids.insert(uuid);
    setNotices(uuids, read);
}

QList<Notices::RemovedNotice> Notices::removeNotices(const QSet<QUuid>& ids) {
    const QList<Notice>& notices = m_store.notices();
    QList<RemovedNotice> removed;
    for (qsizetype i = 0; i < notices.size(); ++i)
        if (ids.contains(notices.at(i).id)) removed.append({i, notices.at(i)});
    if (removed.isEmpty()) return removed;

    QList<Notice> list = notices;
    list.removeIf([&](const Notice& n) { return ids.contains(n.id); });
    m_store.setNotices(list);
    return removed;
}

void Notices::restoreNotices(QList<RemovedNotice> removed) {
    QList<Notice> list = m_store.notices();
    Orderings::sortForRestore(removed);
    for (const RemovedNotice& entry : removed) {
        const bool present =
            std::any_of(list.cbegin(), list.cend(), [&](const Notice& n) { return n.id == entry.notice.id; });
        if (present) continue;
        list.insert(std::clamp<qsizetype>(entry.index, 0, list.size()), entry.notice);
    }
    m_store.setNotices(list);
}

int Notices::unreadOtherNoticeCount() const {
    const QList<Notice>& notices = m_store.notices();
    return int(std::count_if(notices.cbegin(), notices.cend(),
                             [](const Notice& n) { return !n.isRead && n.kind != Notice::Kind::invite; }));
}

std::optional<TaskItem> Notices::task(const std::optional<QUuid>& id) const {
    if (!id) return std::nullopt;
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& t : allTasks)
        if (t.id == *id) return t;
    return std::nullopt;
}

std::optional<QString> Notices::noticeSource(const Notice& notice) const {
    if (notice.source) return notice.source;
    if (notice.kind != Notice::Kind::newTask) return std::nullopt;
    const std::optional<TaskItem> t = task(notice.taskID);
    if (!t) return std::nullopt;
    if (t->isSlack()) return u"slack"_s;
    if (t->isLinear()) return u"linear"_s;
    if (t->isGitHub()) return u"github"_s;
    if (t->isFireflies()) return u"fireflies"_s;
    return std::nullopt;
}

QString Notices::noticeTitle(const Notice& notice) const {
    if (notice.kind != Notice::Kind::newTask || !notice.title.startsWith(u"New "_s)) return notice.title;
    const std::optional<TaskItem> t = task(notice.taskID);
    if (!t) return notice.title;
    if (const LinearRef* linear = t->source.linearRef()) return linear->identifier + u" assigned to you"_s;
    if (const SlackRef* slack = t->source.slackRef())
        return slack->authorName.isEmpty() ? notice.title : slack->authorName + u" saved for you"_s;
    if (const GitHubRef* github = t->source.githubRef()) {
        const QString identifier = GitHubRef::identifier(github->repo, github->number);
        if (github->reasons.contains(u"review_requested"_s)) return u"Review requested on "_s + identifier;
        if (github->reasons.contains(u"mention"_s) || github->reasons.contains(u"team_mention"_s))
            return u"Mentioned in "_s + identifier;
        return identifier + (github->kind == u"pull"_s ? u" pull request"_s : u" issue"_s);
    }
    return notice.title;
}

Notices::NoticeParts Notices::noticeParts(const Notice& notice) const {
    const std::optional<TaskItem> t = task(notice.taskID);
    if (!t) return {std::nullopt, notice.body};
    if (const LinearRef* linear = t->source.linearRef()) return {linear->identifier, t->title};
    if (const GitHubRef* github = t->source.githubRef())
        return {GitHubRef::identifier(github->repo, github->number), t->title};
    return {std::nullopt, t->title};
}

void Notices::showDigest(const QString& requestID) {
    DebugLog::log(u"Digest banner clicked: "_s + requestID);
    // Opening the window also raises and activates it; the desktop has no
    // separate activation of the application as a whole.
    if (const auto& open = m_store.openMainWindow()) open();
    if (ports::Digests* digests = m_store.ports().digests) setReportToShow(digests->notice(digestKind(requestID)));
}

void Notices::setReportToShow(std::optional<Notice> notice) {
    notifying::assign(*this, m_reportToShow, std::move(notice), &Notices::reportToShowChanged);
}

QList<Notice> Notices::prunedAtLaunch(const QList<Notice>& notices, const QDateTime& launch) {
    const QDateTime oldest = launch.addSecs(-kReadNoticeMaxAgeSeconds);
    QSet<QString> reauthSeen;
    QList<Notice> kept;
    kept.reserve(notices.size());
    for (const Notice& n : notices) {
        if (n.kind == Notice::Kind::reauth) {
            if (n.reauthID) {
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

QVariantList Notices::qmlItems() const {
    QVariantList items;
    items.reserve(m_store.notices().size());
    for (const Notice& n : m_store.notices()) items.append(QVariant::fromValue(n));
    return items;
}

QVariant Notices::qmlReportToShow() const { return m_reportToShow ? QVariant::fromValue(*m_reportToShow) : QVariant(); }
