#pragma once

#include "Models/JsonCodec.h"
#include "Support/ServiceError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

// The program's only door to the system keychain: generic items of the Secret
// Service under one service name, each named by the caller's account string
// (used unchanged, case-sensitive). Values are raw bytes; callers that keep
// records encode them as JSON themselves.
//
// Every operation is synchronous and may be called from any thread. The
// Secret Service is asynchronous, so the requests run one at a time on a
// private worker thread with its own event loop and the caller waits, at most
// `timeout()`. The *Async twins wait without blocking, for as long as the Secret
// Service takes. There is never a plain-text fallback: without a usable Secret
// Service (none running, locked, not answering) reads find nothing and writes
// fail, and either is written to the debug log and warned to the crash reporter.
class Keychain {
public:
    Keychain() = delete;

    static constexpr auto service = "app.plenwick.mac";

    // Outcome codes of one request. The failures carry the Secret Service
    // layer's own error numbers; `timedOut` is the wrapper's.
    enum Status : qint32 {
        success = 0,
        itemNotFound = 1,
        couldNotDeleteEntry = 2,
        accessDeniedByUser = 3,
        // Refused, including a locked keyring.
        accessDenied = 4,
        // No Secret Service to talk to.
        noBackendAvailable = 5,
        notImplemented = 6,
        otherError = 7,
        // No answer within the time-out (or the worker is still stuck on an earlier one).
        timedOut = 100,
    };

    class KeychainError : public ServiceError {
    public:
        enum class Kind { unexpectedStatus };

        explicit KeychainError(qint32 status);
        Kind kind() const { return Kind::unexpectedStatus; }
        qint32 status() const { return m_status; }
        // "Keychain status <n>".
        QString message() const override;

    private:
        qint32 m_status;
    };

    // The item's bytes, or nothing when it is missing or cannot be read.
    // A failure other than a missing item is logged and warned, never thrown.
    static std::optional<QByteArray> get(const QString& account);
    // Stores `data` under `account`, replacing what was there. Throws
    // KeychainError (after logging and warning) when the keychain refuses.
    static void set(const QByteArray& data, const QString& account);
    // Removes the item; a missing item or any failure is ignored.
    static void deleteItem(const QString& account);

    // What one request came back with: its status, and for a read that succeeded the item's bytes.
    struct Answer {
        qint32 status = otherError;
        QByteArray data;
    };

    // get() without blocking: the request takes its turn on the worker thread and
    // the answer comes back on the calling thread's event loop, however long the
    // Secret Service takes (no time-out of the wrapper's own; the Secret Service
    // library gives up on its own D-Bus time-outs). A failure other than a missing
    // item is reported as get() reports it. Never throws.
    static QCoro::Task<Answer> getAsync(QString account);
    // deleteItem() without blocking; a missing item or any failure is ignored.
    static QCoro::Task<> deleteItemAsync(QString account);

    // get() decoded as T; nothing when missing or when the bytes are not T.
    template <class T>
    static std::optional<T> getCodable(const QString& account,
                                       json::DateForm dates = json::DateForm::ReferenceSeconds) {
        const std::optional<QByteArray> data = get(account);
        if (!data) return std::nullopt;
        try {
            return json::fromBytes<T>(*data, dates);
        } catch (const json::DecodeError&) {
            return std::nullopt;
        }
    }

    // How long a caller waits for the Secret Service.
    static std::chrono::milliseconds timeout();
    static void setTimeoutForTesting(std::chrono::milliseconds timeout);
};
