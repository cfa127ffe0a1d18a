#pragma once

// The choices the provider settings pages fetch from a service and that hardly
// change from one minute to the next: a Linear workspace's teams and workflow
// states and a GitHub account's repositories. An entry serves for 600 s after
// it was stored; a stale one only stops being returned, and the next put
// replaces it. Nothing is persisted. The Linear and GitHub pages, the
// onboarding's Linear step and the in-chat Linear card share one cache (the
// store's, `Store.integrations`), so a list fetched in one place serves the
// others. Main thread only.

#include "Services/GitHub/GitHubAPI.h"
#include "Services/Linear/LinearAPI.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace async {
class Clock;
}

class SettingsFetchCache {
public:
    static constexpr qint64 kLifetimeSecs = 600;

    // `clock` must outlive the cache.
    explicit SettingsFetchCache(const async::Clock& clock);

    // A fresh entry of the connection's list; none when there is no entry or it
    // is 600 s old or older. An entry stored "in the future" (the clock was set
    // back) counts as fresh. An empty list stored is a hit.
    std::optional<QList<LinearAPI::TeamInfo>> teams(const QString& connectionID) const;
    std::optional<QList<LinearAPI::StateInfo>> states(const QString& connectionID) const;
    std::optional<QList<GitHubAPI::RepoInfo>> repos(const QString& connectionID) const;

    // Stores the list now, in place of any entry there. Teams are stored in the
    // order the pages show them (by name); states and repositories as fetched.
    void putTeams(const QString& connectionID, QList<LinearAPI::TeamInfo> teams);
    void putStates(const QString& connectionID, QList<LinearAPI::StateInfo> states);
    void putRepos(const QString& connectionID, QList<GitHubAPI::RepoInfo> repos);

    // Forgets every entry: the personal-key connection's id is the same for every
    // user, so another user must not be shown the last one's lists.
    void clear();
    bool isEmpty() const;

    // Teams by name in plain (case-sensitive) order, as the pages show them.
    static void sortTeams(QList<LinearAPI::TeamInfo>& teams);

private:
    template <class T>
    struct Entry {
        QDateTime at;
        QList<T> value;
    };
    template <class T>
    std::optional<QList<T>> fresh(const QHash<QString, Entry<T>>& table, const QString& connectionID) const;

    const async::Clock& m_clock;
    QHash<QString, Entry<LinearAPI::TeamInfo>> m_teams;
    QHash<QString, Entry<LinearAPI::StateInfo>> m_states;
    QHash<QString, Entry<GitHubAPI::RepoInfo>> m_repos;
};
