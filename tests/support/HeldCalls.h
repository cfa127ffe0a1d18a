#pragma once

// Calls that wait until the test settles them, so every interleaving of the
// store's writes can be replayed in the order a test chooses.
//
// A call is named by a short text ("move ann@acme.com|primary|e1 10:00-10:30
// all"). The test completes or fails it by index or by the start of its text;
// the waiting coroutine resumes inside that call, so when complete() returns
// the store has done everything up to its next wait. After answerAtOnce()
// calls settle as they are made.

#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QCoroTask>

class HeldCalls {
public:
    struct Call {
        QString text;
        bool settled = false;
        std::exception_ptr error;
        std::any value;
        std::coroutine_handle<> waiter;
    };

    // Every call so far, settled or not, in the order made.
    QStringList all() const {
        QStringList out;
        for (const auto& call : m_calls) out << call->text;
        return out;
    }
    // The calls still waiting, in the order made.
    QStringList pending() const {
        QStringList out;
        for (const auto& call : m_calls)
            if (!call->settled) out << call->text;
        return out;
    }

    // The first waiting call whose text starts with `prefix`; throws when there is none.
    qsizetype waiting(const QString& prefix = QString()) const {
        for (qsizetype i = 0; i < m_calls.size(); ++i)
            if (!m_calls.at(i)->settled && m_calls.at(i)->text.startsWith(prefix)) return i;
        throw std::logic_error(("no waiting call starts with " + prefix).toStdString());
    }

    // Settles the first waiting call starting with `prefix`, as done (with `value`
    // as its result, if any) or failed.
    void complete(const QString& prefix = QString(), std::any value = {}) { settle(waiting(prefix), nullptr, value); }
    void fail(const QString& prefix, std::exception_ptr error) { settle(waiting(prefix), error, {}); }
    template <class E>
    void fail(const QString& prefix, const E& error) {
        fail(prefix, std::make_exception_ptr(error));
    }
    // Completes every waiting call, including those made meanwhile.
    void completeAll() {
        while (!pending().isEmpty()) complete();
    }

    // From now on calls settle as they are made: done, or failed with `error`.
    void answerAtOnce(std::exception_ptr error = nullptr) {
        m_atOnce = true;
        m_atOnceError = error;
    }
    void holdAgain() { m_atOnce = false; }

    // For the fakes: records the call and waits for the test. The result is
    // the value the test gave, or none.
    QCoro::Task<std::any> hold(QString text) {
        auto call = std::make_shared<Call>();
        call->text = std::move(text);
        m_calls.append(call);
        if (m_atOnce) {
            call->settled = true;
            call->error = m_atOnceError;
        }
        // A named awaiter: GCC 12 destroys an aggregate built inside a co_await expression twice.
        Awaiter awaiter{call};
        co_await awaiter;
        if (call->error) std::rethrow_exception(call->error);
        co_return call->value;
    }

private:
    struct Awaiter {
        std::shared_ptr<Call> call;
        bool await_ready() const noexcept { return call->settled; }
        void await_suspend(std::coroutine_handle<> handle) { call->waiter = handle; }
        void await_resume() const noexcept {}
    };

    void settle(qsizetype index, std::exception_ptr error, std::any value) {
        const std::shared_ptr<Call> call = m_calls.at(index);
        call->settled = true;
        call->error = error;
        call->value = std::move(value);
        if (const std::coroutine_handle<> waiter = std::exchange(call->waiter, {})) waiter.resume();
    }

    QList<std::shared_ptr<Call>> m_calls;
    bool m_atOnce = false;
    std::exception_ptr m_atOnceError;
};
