/*
 * Keeps learned Slack names with the time they were learned, so lookups can be answered without a
 * request until they grow stale. Every lookup and every change first goes through load(), which
 * reads the stored copy once. Changes touch only m_cache and set m_dirty; nothing reaches the
 * store until saveIfDirty() is called.
 */
#include "Services/Slack/SlackNames.h"

#include "Services/Sync/Persistence.h"
#include "Support/AsyncClock.h"

using namespace Qt::StringLiterals;

SlackNames::Entry SlackNames::Entry::decode(json::ObjectReader& r) {
    return {r.required<QString>("name"_L1), r.required<QDateTime>("at"_L1)};
}

void SlackNames::Entry::encode(json::ObjectWriter& w) const {
    w.put("name"_L1, name);
    w.put("at"_L1, at);
}

SlackNames::Workspace SlackNames::Workspace::decode(json::ObjectReader& r) {
    Workspace ws;
    // Optional, because names can be stored for a workspace before any message link has shown its
    // address.
    ws.url = r.optional<QString>("url"_L1);
    ws.channels = r.required<QHash<QString, Entry>>("channels"_L1);
    ws.users = r.required<QHash<QString, Entry>>("users"_L1);
    return ws;
}

void SlackNames::Workspace::encode(json::ObjectWriter& w) const {
    w.put("url"_L1, url);
    w.put("channels"_L1, channels);
    w.put("users"_L1, users);
}

SlackNames& SlackNames::shared() {
    static SlackNames names;
    return names;
}

// The clock is borrowed, not owned, so it must outlive this object.
SlackNames::SlackNames(async::Clock* clock, QString key) : m_clock(clock), m_key(std::move(key)) {}

QDateTime SlackNames::now() const { return m_clock ? m_clock->now() : QDateTime::currentDateTimeUtc(); }

void SlackNames::load() {
    if (m_loaded) return;
    // Set before reading, so a store with nothing usable is tried once and not again at every
    // lookup.
    m_loaded = true;
    // A missing or unreadable file starts an empty cache; the next save replaces it.
    m_cache = Persistence::load<QHash<QString, Workspace>>(m_key).value_or(QHash<QString, Workspace>());
}

// The limit is 604800 s: an entry 604799 s old is returned, one of exactly 604800 s is not. A
// stale entry stays in the cache until a new name overwrites it.
std::optional<QString> SlackNames::fresh(const std::optional<Entry>& entry) const {
    if (!entry) return std::nullopt;
    // An entry stamped in the future counts as fresh.
    if (entry->at.secsTo(now()) >= kFreshSeconds) return std::nullopt;
    return entry->name;
}

std::optional<QString> SlackNames::channel(const QString& id, const QString& workspace) {
    load();
    // constFind and not operator[], so that asking about an unknown workspace doesn't add an empty
    // one.
    const auto ws = m_cache.constFind(workspace);
    if (ws == m_cache.cend()) return std::nullopt;
    const auto it = ws->channels.constFind(id);
    return fresh(it == ws->channels.cend() ? std::nullopt : std::optional(*it));
}

std::optional<QString> SlackNames::user(const QString& id, const QString& workspace) {
    load();
    const auto ws = m_cache.constFind(workspace);
    if (ws == m_cache.cend()) return std::nullopt;
    const auto it = ws->users.constFind(id);
    return fresh(it == ws->users.cend() ? std::nullopt : std::optional(*it));
}

void SlackNames::setChannel(const QString& id, const QString& name, const QString& workspace) {
    if (name.isEmpty()) return;
    // Must precede the insert: load() replaces m_cache as a whole and would drop a name added
    // before it.
    load();
    m_cache[workspace].channels.insert(id, Entry{name, now()});
    m_dirty = true;
}

void SlackNames::setUser(const QString& id, const QString& name, const QString& workspace) {
    if (name.isEmpty()) return;
    load();
    m_cache[workspace].users.insert(id, Entry{name, now()});
    m_dirty = true;
}

void SlackNames::learn(const std::optional<QUrl>& link, const QString& workspace) {
    if (!link) return;
    const QString text = link->toString(QUrl::FullyEncoded);
    const qsizetype at = text.indexOf("archives/"_L1);
    if (at < 0) return;
    // The cut falls just before "archives/", so the slash ahead of it stays in the base, as
    // messageLink() needs.
    const QString base = text.left(at);
    load();
    const auto ws = m_cache.constFind(workspace);
    // A known address returns early, so seeing more links from a workspace doesn't cause needless
    // saves.
    if (ws != m_cache.cend() && ws->url == base) return;
    m_cache[workspace].url = base;
    m_dirty = true;
}

std::optional<QUrl> SlackNames::messageLink(const QString& channel, const QString& ts, const QString& workspace) {
    load();
    const auto ws = m_cache.constFind(workspace);
    if (ws == m_cache.cend() || !ws->url) return std::nullopt;
    QString digits = ts;
    // "1700000000.000100" becomes "1700000000000100", which follows the "p" in the link.
    digits.remove(u'.');
    const QUrl url(*ws->url + "archives/"_L1 + channel + "/p"_L1 + digits, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url;
}

void SlackNames::forget() {
    m_cache.clear();
    // Makes the next use read the store again. Changes not yet saved are lost.
    m_loaded = false;
    m_dirty = false;
}

void SlackNames::saveIfDirty() {
    // Also protects the stored copy: before load() has run, m_cache is empty, and writing it would
    // wipe the names kept there.
    if (!m_dirty) return;
    m_dirty = false;
    Persistence::save(m_cache, m_key);
}
