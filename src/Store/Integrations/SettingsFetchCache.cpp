#include "Store/Integrations/SettingsFetchCache.h"

#include "Support/AsyncClock.h"

#include <algorithm>

SettingsFetchCache::SettingsFetchCache(const async::Clock& clock) : m_clock(clock) {}

template <class T>
std::optional<QList<T>> SettingsFetchCache::fresh(const QHash<QString, Entry<T>>& table,
                                                  const QString& connectionID) const {
    const auto it = table.constFind(connectionID);
    if (it == table.cend()) return std::nullopt;
    // Milliseconds, so 599.9 s still serves and 600 s does not.
    const qint64 ageMs = it->at.msecsTo(m_clock.now());
    if (ageMs >= kLifetimeSecs * 1000) return std::nullopt;
    return it->value;
}

std::optional<QList<LinearAPI::TeamInfo>> SettingsFetchCache::teams(const QString& connectionID) const {
    return fresh(m_teams, connectionID);
}

std::optional<QList<LinearAPI::StateInfo>> SettingsFetchCache::states(const QString& connectionID) const {
    return fresh(m_states, connectionID);
}

std::optional<QList<GitHubAPI::RepoInfo>> SettingsFetchCache::repos(const QString& connectionID) const {
    return fresh(m_repos, connectionID);
}

void SettingsFetchCache::putTeams(const QString& connectionID, QList<LinearAPI::TeamInfo> teams) {
    sortTeams(teams);
    m_teams.insert(connectionID, {m_clock.now(), std::move(teams)});
}

void SettingsFetchCache::putStates(const QString& connectionID, QList<LinearAPI::StateInfo> states) {
    m_states.insert(connectionID, {m_clock.now(), std::move(states)});
}

void SettingsFetchCache::putRepos(const QString& connectionID, QList<GitHubAPI::RepoInfo> repos) {
    m_repos.insert(connectionID, {m_clock.now(), std::move(repos)});
}

void SettingsFetchCache::clear() {
    m_teams.clear();
    m_states.clear();
    m_repos.clear();
}

bool SettingsFetchCache::isEmpty() const { return m_teams.isEmpty() && m_states.isEmpty() && m_repos.isEmpty(); }

void SettingsFetchCache::sortTeams(QList<LinearAPI::TeamInfo>& teams) {
    std::stable_sort(teams.begin(), teams.end(),
                     [](const LinearAPI::TeamInfo& a, const LinearAPI::TeamInfo& b) { return a.name < b.name; });
}
