#pragma once

// The state of the document sync. Never encoded or persisted.

#include <QString>

class SyncStatus {
public:
    enum class Case {
        // No pass running and no failure outstanding; the state at start.
        idle,
        // A full sync pass is running.
        syncing,
        // The last attempt did not reach the server.
        offline,
        // The last attempt failed; errorText() says why.
        error,
    };

    SyncStatus() = default;
    static SyncStatus idle() { return SyncStatus(Case::idle, {}); }
    static SyncStatus syncing() { return SyncStatus(Case::syncing, {}); }
    static SyncStatus offline() { return SyncStatus(Case::offline, {}); }
    static SyncStatus error(const QString& text) { return SyncStatus(Case::error, text); }

    Case kind() const { return m_case; }
    // The text of an error; empty for the other cases.
    const QString& errorText() const { return m_text; }

    // Two errors are equal when their texts are.
    bool operator==(const SyncStatus&) const = default;

private:
    SyncStatus(Case c, const QString& text) : m_case(c), m_text(text) {}

    Case m_case = Case::idle;
    QString m_text;
};
