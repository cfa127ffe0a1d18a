/*
 * Keeps the cancelled flag and the callback list in one state that a token shares with its copies.
 * onCancel() stores a callback under a fresh id and returns a registration, which holds the state
 * weakly and uses the id to take the callback out again. Nothing here locks, so the state must
 * stay on one thread.
 */
#include "Support/AsyncCancel.h"

#include <utility>
#include <vector>

namespace async {

struct CancelToken::State {
    bool cancelled = false;
    // Starts at 1 because an id of 0 marks a registration that holds nothing.
    quint64 nextId = 1;
    std::vector<std::pair<quint64, std::function<void()>>> callbacks;

    void remove(quint64 id) {
        for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
            if (it->first == id) {
                callbacks.erase(it);
                return;
            }
        }
    }
};

CancelToken::Registration::Registration(Registration&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}

CancelToken::Registration& CancelToken::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancelToken::Registration::~Registration() { reset(); }

void CancelToken::Registration::reset() {
    // The lock fails once the last token is gone, and remove() finds nothing once cancel() has
    // taken the list; in both cases only this object's own fields change.
    if (auto state = m_state.lock(); state && m_id != 0) state->remove(m_id);
    m_state.reset();
    m_id = 0;
}

CancelToken::CancelToken() : m_state(std::make_shared<State>()) {}

void CancelToken::cancel() const {
    if (m_state->cancelled) return;
    // Set before the callbacks run, so a nested cancel() returns at the check above and a nested
    // onCancel() runs its callback at once.
    m_state->cancelled = true;
    // Callbacks may register, unregister or cancel again; run a detached copy.
    auto callbacks = std::exchange(m_state->callbacks, {});
    for (auto& [id, callback] : callbacks) callback();
}

bool CancelToken::isCancelled() const { return m_state->cancelled; }

void CancelToken::throwIfCancelled() const {
    if (m_state->cancelled) throw Cancelled();
}

CancelToken::Registration CancelToken::onCancel(std::function<void()> callback) const {
    if (m_state->cancelled) {
        callback();
        return {};
    }
    const quint64 id = m_state->nextId++;
    m_state->callbacks.emplace_back(id, std::move(callback));
    return Registration(m_state, id);
}

}  // namespace async
