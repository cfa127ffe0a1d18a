#include "Store/Integrations/SlackMerge.h"

#include "Services/Slack/SlackNames.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace slackmerge {

namespace {

constexpr qsizetype kTitleMax = 90;

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlank(QStringView line) {
    for (QChar c : line)
        if (c != u'\t' && c.category() != QChar::Separator_Space) return false;
    return true;
}

QStringView firstFilledLine(const QString& text) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i])) continue;
        const QStringView line = QStringView(text).mid(start, i - start);
        if (!isBlank(line)) return line;
        start = i + 1;
    }
    return text;
}

QString trimmedSpaces(const QString& s) {
    qsizetype from = 0, to = s.size();
    const auto space = [](QChar c) { return c.isSpace() || isLineBreak(c); };
    while (from < to && space(s[from])) ++from;
    while (to > from && space(s[to - 1])) --to;
    return s.mid(from, to - from);
}

// Where each character as the user sees it begins.
QList<qsizetype> graphemeStarts(const QString& s) {
    QList<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    for (qsizetype at = finder.position(); at >= 0 && at < s.size(); at = finder.toNextBoundary()) starts << at;
    return starts;
}

// The live and trashed tasks of one connection by message key; later tasks win.
struct Index {
    QHash<QString, qsizetype> live, trashed;
    // The list the positions belong to (shared data, so unchanged lists compare cheaply).
    QList<TaskItem> of;

    void build(const QList<TaskItem>& tasks, const QString& connectionId) {
        live.clear();
        trashed.clear();
        of = tasks;
        for (qsizetype i = 0; i < tasks.size(); ++i)
            if (const std::optional<QString> key = taskKey(tasks[i], connectionId))
                (tasks[i].deletedAt ? trashed : live).insert(*key, i);
    }
};

// New notes for a task of this message: only while its notes still hold the
// text the merge last wrote, so what the user typed stays.
bool followsText(const TaskItem& task, const QString& text) {
    const SlackRef* ref = task.source.slackRef();
    if (text.isEmpty() || !ref || task.notes == text) return false;
    return ref->messageText && task.notes == *ref->messageText;
}

bool followText(TaskItem& task, const QString& text) {
    if (!followsText(task, text)) return false;
    SlackRef changed = *task.source.slackRef();
    changed.messageText = text;
    task.notes = text;
    task.source = TaskSource::slack(std::move(changed));
    return true;
}

enum class Step { handled, skipped, needsTask };

// The steps that need no name: follow a live task, skip a dismissal, restore a
// trashed task. Writes the host's list when it changed something.
Step settle(Host& host, Index& index, const QString& key, const QString& text, const QDateTime& now,
            const QString& connectionId) {
    const QList<TaskItem> current = host.tasks();
    if (current.constData() != index.of.constData() || current.size() != index.of.size())
        index.build(current, connectionId);
    if (const auto hit = index.live.constFind(key); hit != index.live.cend()) {
        // Copied only when it changes: most passes change nothing.
        if (followsText(index.of.at(*hit), text)) {
            QList<TaskItem> work = index.of;
            followText(work[*hit], text);
            work[*hit].updatedAt = now;
            host.setTasks(work);
            index.build(host.tasks(), connectionId);
        }
        return Step::handled;
    }
    if (host.dismissed().contains(key)) return Step::skipped;
    if (const auto hit = index.trashed.constFind(key); hit != index.trashed.cend()) {
        QList<TaskItem> work = index.of;
        TaskItem& task = work[*hit];
        task.deletedAt.reset();
        followText(task, text);
        task.updatedAt = now;
        host.setTasks(work);
        index.build(host.tasks(), connectionId);
        return Step::handled;
    }
    return Step::needsTask;
}

}  // namespace

QString messageKey(const QString& connectionId, const QString& channelId, const QString& ts) {
    return connectionId + u'|' + channelId + u'|' + ts;
}

std::optional<QString> taskKey(const TaskItem& task, const QString& connectionId) {
    const SlackRef* ref = task.source.slackRef();
    if (!ref || ref->connectionID != connectionId) return std::nullopt;
    return messageKey(ref->connectionID, ref->channelId, ref->messageTs);
}

QString slackTitle(const QString& text) {
    static const QRegularExpression labelled(u"<([^|>]+)\\|([^>]+)>"_s);
    static const QRegularExpression bareLink(u"<(https?://[^>]+)>"_s);
    static const QRegularExpression mention(u"<([@#])([A-Z0-9]+)>"_s);
    QString s = firstFilledLine(text).toString();
    s.replace(labelled, u"\\2"_s);
    s.replace(bareLink, u"\\1"_s);
    s.replace(mention, u"\\1\\2"_s);
    s.replace(u"&amp;"_s, u"&"_s);
    s.replace(u"&lt;"_s, u"<"_s);
    s.replace(u"&gt;"_s, u">"_s);
    s.remove(u'*');
    s = trimmedSpaces(s);
    if (s.isEmpty()) return u"Slack message"_s;
    const QList<qsizetype> starts = graphemeStarts(s);
    if (starts.size() <= kTitleMax) return s;
    return s.left(starts[kTitleMax - 1]).trimmed() + u"…"_s;
}

QList<SlackAPI::SavedMessage> marked(const QList<SlackAPI::SavedMessage>& messages, const SlackConnection& connection) {
    QList<SlackAPI::SavedMessage> out;
    for (const SlackAPI::SavedMessage& m : messages) {
        bool mine = false;
        for (const SlackAPI::Reaction& r : m.reactions)
            // Slack's list of who reacted may be incomplete while its count is exact: a count
            // above the names listed may hide the user.
            mine = mine || (r.name == connection.emoji &&
                            (r.users.isEmpty() || r.users.contains(connection.userId) || r.count > r.users.size()));
        // A listing that carries names only.
        if (m.reactions.isEmpty()) mine = m.emoji.contains(connection.emoji);
        if (mine) out << m;
    }
    return out;
}

QCoro::Task<QList<TaskItem>> merge(Host& host, NameSource& names, QList<SlackAPI::SavedMessage> messages,
                                   QString connectionId, bool complete) {
    QList<TaskItem> created;
    QSet<QString> seen;
    Index index;
    index.build(host.tasks(), connectionId);
    for (const SlackAPI::SavedMessage& m : std::as_const(messages)) {
        if (!host.stillWanted()) co_return created;
        const QString key = messageKey(connectionId, m.channelId, m.ts);
        seen.insert(key);
        if (settle(host, index, key, m.text, host.now(), connectionId) != Step::needsTask) continue;

        SlackRef ref;
        ref.connectionID = connectionId;
        ref.channelId = m.channelId;
        ref.messageTs = m.ts;
        ref.messageText = m.text;
        ref.channelName = co_await names.channel(m.channelId);
        if (!m.authorId.isEmpty()) ref.authorName = co_await names.user(m.authorId);
        ref.permalink = co_await names.link(m.channelId, m.ts, m.permalink);

        // While the names came, the user or another pass may have made, trashed or
        // dismissed this message's task, or the connection may have gone.
        if (!host.stillWanted()) co_return created;
        if (settle(host, index, key, m.text, host.now(), connectionId) != Step::needsTask) continue;
        const QDateTime now = host.now();
        TaskItem task = TaskItem::created(now);
        task.title = slackTitle(m.text);
        task.notes = m.text;
        task.durationMinutes = host.defaultDuration();
        task.source = TaskSource::slack(std::move(ref));
        QList<TaskItem> work = index.of;
        work << task;
        host.setTasks(work);
        index.build(host.tasks(), connectionId);
        created << task;
    }
    if (!complete || !host.stillWanted()) co_return created;

    const QString prefix = connectionId + u'|';
    const QSet<QString> dismissed = host.dismissed();
    QSet<QString> kept;
    for (const QString& key : dismissed)
        if (!key.startsWith(prefix) || seen.contains(key)) kept.insert(key);
    if (kept != dismissed) host.setDismissed(kept);

    const auto unreacted = [&](const TaskItem& t) {
        const std::optional<QString> key = taskKey(t, connectionId);
        return key && !seen.contains(*key) && !t.deletedAt && !t.isCompleted && !t.scheduledStart;
    };
    const QList<TaskItem> current = host.tasks();
    if (std::none_of(current.cbegin(), current.cend(), unreacted)) co_return created;
    QList<TaskItem> work = current;
    work.removeIf(unreacted);
    host.setTasks(work);
    co_return created;
}

// ---- the program's name source --------------------------------------------------------------

SlackLookups::SlackLookups(SlackAPI api, SlackNames& cache, QString workspace)
    : m_api(std::move(api)), m_cache(cache), m_workspace(std::move(workspace)) {}

QCoro::Task<QString> SlackLookups::channel(QString channelId) {
    if (const auto known = m_channels.constFind(channelId); known != m_channels.cend()) co_return *known;
    if (const std::optional<QString> cached = m_cache.channel(channelId, m_workspace)) {
        m_channels.insert(channelId, *cached);
        co_return *cached;
    }
    QString name;
    try {
        name = co_await m_api.channelName(channelId);
    } catch (...) {
        // Not cached: a passing failure must not blank the channel for a week.
    }
    m_channels.insert(channelId, name);
    m_cache.setChannel(channelId, name, m_workspace);
    co_return name;
}

QCoro::Task<QString> SlackLookups::user(QString userId) {
    if (const auto known = m_users.constFind(userId); known != m_users.cend()) co_return *known;
    if (const std::optional<QString> cached = m_cache.user(userId, m_workspace)) {
        m_users.insert(userId, *cached);
        co_return *cached;
    }
    QString name;
    try {
        name = co_await m_api.userName(userId);
    } catch (...) {
    }
    m_users.insert(userId, name);
    m_cache.setUser(userId, name, m_workspace);
    co_return name;
}

QCoro::Task<std::optional<QUrl>> SlackLookups::link(QString channelId, QString ts, std::optional<QUrl> own) {
    std::optional<QUrl> link = std::move(own);
    if (!link) link = m_cache.messageLink(channelId, ts, m_workspace);
    if (!link) {
        try {
            link = co_await m_api.permalink(channelId, ts);
        } catch (...) {
        }
        if (link && !link->isValid()) link.reset();
    }
    m_cache.learn(link, m_workspace);
    co_return link;
}

}  // namespace slackmerge
