#pragma once

#include "Support/AsyncCancel.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Single-flight work: one run of an operation that any number of callers await.
// The first caller starts it; callers arriving while it runs join it and all
// receive the same value or the same error. (A QCoro task hands its value to one
// awaiter only, so the outcome is kept here and copied to each caller.)
namespace async {

template <class T>
class SharedOperation {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Flight {
        std::optional<Value> value;
        std::exception_ptr error;
        bool done = false;
        CancelToken token;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Core {
        std::shared_ptr<Flight> flight;
    };

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<Flight> flight) : m_flight(std::move(flight)) {}
        bool await_ready() const noexcept { return m_flight->done; }
        void await_suspend(std::coroutine_handle<> handle) { m_flight->waiters.push_back(handle); }
        Value await_resume() const {
            if (m_flight->error) std::rethrow_exception(m_flight->error);
            return *m_flight->value;
        }

    private:
        std::shared_ptr<Flight> m_flight;
    };

public:
    // Makes the work of one flight; the token is cancelled by cancel().
    using Start = std::function<QCoro::Task<T>(CancelToken)>;

    SharedOperation() : m_core(std::make_shared<Core>()) {}
    SharedOperation(const SharedOperation&) = delete;
    SharedOperation& operator=(const SharedOperation&) = delete;

    // Joins the flight in progress, or starts one with `start`.
    QCoro::Task<T> run(Start start) {
        std::shared_ptr<Flight> flight = m_core->flight;
        if (!flight) {
            flight = std::make_shared<Flight>();
            m_core->flight = flight;
            // The flight's outcome goes to its callers; the driver itself never fails.
            detach(drive(m_core, flight, std::move(start)), lcAsync, QStringLiteral("Shared operation"));
        }
        if constexpr (std::is_void_v<T>) {
            co_await Awaiter(flight);
        } else {
            co_return co_await Awaiter(flight);
        }
    }

    bool isRunning() const { return m_core->flight != nullptr; }

    // Cancels the flight's token and forgets the flight, so the next run() starts
    // a new one. Callers of the old flight still receive its outcome.
    void cancel() {
        if (auto flight = std::exchange(m_core->flight, nullptr)) flight->token.cancel();
    }

private:
    // Runs one flight. Holds the start function (and so whatever it captures) for
    // the whole flight, and the core only weakly.
    static QCoro::Task<> drive(std::weak_ptr<Core> weakCore, std::shared_ptr<Flight> flight, Start start) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await start(flight->token);
                flight->value.emplace();
            } else {
                flight->value.emplace(co_await start(flight->token));
            }
        } catch (...) {
            flight->error = std::current_exception();
        }
        flight->done = true;
        // Forget the flight before waking its callers, so a caller that runs
        // again from its continuation starts a fresh one.
        if (auto core = weakCore.lock(); core && core->flight == flight) core->flight.reset();
        auto waiters = std::exchange(flight->waiters, {});
        for (auto handle : waiters) handle.resume();
    }

    std::shared_ptr<Core> m_core;
};

}  // namespace async
