#pragma once

#include "Support/AsyncClock.h"
#include "Support/AsyncShared.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Work shared per key, and a cache of short-lived tokens built on it.
namespace async {

// One single-flight operation per key: the first caller for a key starts the
// work, callers arriving while it runs join it and all receive its value or
// its error. The key is free again once the work ends.
template <class T>
class KeyedSharedOperations {
public:
    using Start = std::function<QCoro::Task<T>()>;

    KeyedSharedOperations() : m_state(std::make_shared<State>()) {}
    KeyedSharedOperations(const KeyedSharedOperations&) = delete;
    KeyedSharedOperations& operator=(const KeyedSharedOperations&) = delete;

    // Joins the key's running work, or starts it with `start`.
    QCoro::Task<T> run(QString key, Start start) {
        const std::shared_ptr<State> state = m_state;
        std::shared_ptr<Slot> slot = state->running.value(key);
        if (!slot) {
            slot = std::make_shared<Slot>();
            state->running.insert(key, slot);
        }
        const std::weak_ptr<State> weakState = state;
        const std::weak_ptr<Slot> weakSlot = slot;
        typename SharedOperation<T>::Start flightStart = [weakState, weakSlot, key,
                                                          start = std::move(start)](CancelToken) {
            return finish(weakState, weakSlot, key, start());
        };
        auto task = slot->operation.run(std::move(flightStart));
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            co_return co_await std::move(task);
        }
    }

    bool isRunning(const QString& key) const { return m_state->running.contains(key); }
    // The keys whose work is running.
    QStringList keys() const { return m_state->running.keys(); }

    // Stops sharing the key's running work: its callers still receive its
    // outcome, the next caller starts afresh.
    void forget(const QString& key) { m_state->running.remove(key); }

private:
    struct Slot {
        SharedOperation<T> operation;
    };
    struct State {
        QHash<QString, std::shared_ptr<Slot>> running;
    };

    // Frees the key when the work ends, unless it was forgotten and taken by newer work.
    static QCoro::Task<T> finish(std::weak_ptr<State> weakState, std::weak_ptr<Slot> weakSlot, QString key,
                                 QCoro::Task<T> work) {
        struct Release {
            std::weak_ptr<State> state;
            std::weak_ptr<Slot> slot;
            QString key;
            ~Release() {
                const auto s = state.lock();
                const auto mine = slot.lock();
                if (s && mine && s->running.value(key) == mine) s->running.remove(key);
            }
        } release{weakState, weakSlot, key};
        if constexpr (std::is_void_v<T>) {
            co_await std::move(work);
        } else {
            co_return co_await std::move(work);
        }
    }

    std::shared_ptr<State> m_state;
};

// Short-lived access tokens by key. A token is reused while at least the
// margin of its life is left; otherwise one fetch per key runs, which every
// caller asking meanwhile joins (a forced request included), and its token is
// kept. A failed fetch reaches all of its callers and leaves an older token
// where it was.
//
// A token that lives shorter than twice the margin is reused for the first
// half of its life (a token sent without an expiry is given a short one, and
// would otherwise be fetched anew on every call).
//
// `Token` has a `QDateTime expiresAt`. Main thread only.
template <class Token>
class TokenCache {
public:
    using Fetch = std::function<QCoro::Task<Token>()>;

    TokenCache(Clock& clock, std::chrono::seconds margin) : m_clock(clock), m_state(std::make_shared<State>()) {
        m_state->margin = margin;
    }

    // A token for `key`: the kept one unless `force` or it is too old, else
    // the outcome of the key's running fetch, else of a new one made by `fetch`.
    QCoro::Task<Token> get(QString key, bool force, Fetch fetch) {
        const std::shared_ptr<State> state = m_state;
        if (!force) {
            if (std::optional<Token> kept = fresh(key)) co_return *kept;
        }
        const quint64 generation = state->generation.value(key);
        const std::weak_ptr<State> weak = state;
        Clock* clock = &m_clock;
        // (The task is made in a statement of its own: GCC mishandles temporaries
        // inside a co_await expression.)
        typename KeyedSharedOperations<Token>::Start start = [weak, key, generation, clock, fetch = std::move(fetch)] {
            return keep(weak, key, generation, clock, fetch());
        };
        auto task = state->fetches.run(key, std::move(start));
        Token token = co_await std::move(task);
        co_return token;
    }

    // Keeps `token` for `key`, received now (a token that came with a connect).
    void put(const QString& key, Token token) { m_state->tokens.insert(key, {std::move(token), m_clock.now()}); }

    // The kept token, fresh or not.
    std::optional<Token> cached(const QString& key) const {
        const auto it = m_state->tokens.constFind(key);
        return it == m_state->tokens.cend() ? std::nullopt : std::optional(it->token);
    }

    // The kept token while it is still good to use.
    std::optional<Token> fresh(const QString& key) const {
        const auto it = m_state->tokens.constFind(key);
        if (it == m_state->tokens.cend()) return std::nullopt;
        const qint64 left = m_clock.now().secsTo(it->token.expiresAt);
        const qint64 life = it->receivedAt.secsTo(it->token.expiresAt);
        const qint64 margin = std::min<qint64>(m_state->margin.count(), life / 2);
        if (left >= margin) return it->token;
        return std::nullopt;
    }

    bool isFetching(const QString& key) const { return m_state->fetches.isRunning(key); }

    // Drops the key's token and stops sharing its running fetch, whose callers
    // still receive its outcome but whose token is not kept.
    void forget(const QString& key) {
        m_state->tokens.remove(key);
        m_state->fetches.forget(key);
        m_state->generation[key] += 1;
    }

    // forget() for every key: no token is kept, and no fetch running now keeps its token.
    void clear() {
        QStringList keys = m_state->tokens.keys();
        keys += m_state->fetches.keys();
        for (const QString& key : std::as_const(keys)) forget(key);
    }

private:
    struct Entry {
        Token token;
        QDateTime receivedAt;
    };
    struct State {
        std::chrono::seconds margin{0};
        QHash<QString, Entry> tokens;
        QHash<QString, quint64> generation;
        KeyedSharedOperations<Token> fetches;
    };

    static QCoro::Task<Token> keep(std::weak_ptr<State> weak, QString key, quint64 generation, Clock* clock,
                                   QCoro::Task<Token> fetch) {
        Token token = co_await std::move(fetch);
        if (const auto state = weak.lock(); state && state->generation.value(key) == generation)
            state->tokens.insert(key, {token, clock->now()});
        co_return token;
    }

    Clock& m_clock;
    std::shared_ptr<State> m_state;
};

}  // namespace async
