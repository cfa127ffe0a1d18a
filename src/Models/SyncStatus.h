#pragma once

// The state of the document sync. Never encoded or persisted.

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class SyncStatus {
    Q_GADGET
    QML_VALUE_TYPE(syncStatus)
    // "idle", "syncing", "offline" or "error".
    Q_PROPERTY(QString kind READ qmlKind CONSTANT)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)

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
    QString qmlKind() const {
        switch (m_case) {
        case Case::idle: return QStringLiteral("idle");
        case Case::syncing: return QStringLiteral("syncing");
        case Case::offline: return QStringLiteral("offline");
        case Case::error: return QStringLiteral("error");
        }
        return {};
    }

    Case m_case = Case::idle;
    QString m_text;
};
