#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace async {
class Clock;
}

// The Slack channel and user names already learned, per workspace (the Slack
// connection's id), kept for 7 days so each costs one lookup a week; and each
// workspace's web address, learned from message links, so a link can be made
// for a message that came without one. Loaded from the local store's
// "slackNames" at first use; written back only by saveIfDirty(). Main thread only.
class SlackNames {
public:
    struct Entry {
        QString name;
        QDateTime at;
        bool operator==(const Entry&) const = default;
        static Entry decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };
    struct Workspace {
        // Ends in "/".
        std::optional<QString> url;
        QHash<QString, Entry> channels;
        QHash<QString, Entry> users;
        bool operator==(const Workspace&) const = default;
        static Workspace decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    static constexpr qint64 kFreshSeconds = 7 * 24 * 3600;

    // The process's cache, on the wall clock and the key "slackNames".
    static SlackNames& shared();
    // `clock` null: the wall clock.
    explicit SlackNames(async::Clock* clock = nullptr, QString key = QStringLiteral("slackNames"));

    // The stored name while it is less than 7 days old.
    std::optional<QString> channel(const QString& id, const QString& workspace);
    std::optional<QString> user(const QString& id, const QString& workspace);
    // Stores a name with the current time; an empty name changes nothing.
    void setChannel(const QString& id, const QString& name, const QString& workspace);
    void setUser(const QString& id, const QString& name, const QString& workspace);
    // Learns the workspace's address from a message link (the text before "archives/").
    void learn(const std::optional<QUrl>& link, const QString& workspace);
    // <address>archives/<channel>/p<ts without dots>, once the address is known.
    std::optional<QUrl> messageLink(const QString& channel, const QString& ts, const QString& workspace);
    // Hands the cache to the local store when it changed since the last time.
    void saveIfDirty();
    // Forgets every name and address learned, without writing: the local
    // store's copy goes with the local data it belongs to.
    void forget();

    bool isDirty() const { return m_dirty; }

private:
    void load();
    std::optional<QString> fresh(const std::optional<Entry>& entry) const;
    QDateTime now() const;

    async::Clock* m_clock;
    QString m_key;
    bool m_loaded = false;
    bool m_dirty = false;
    QHash<QString, Workspace> m_cache;
};
