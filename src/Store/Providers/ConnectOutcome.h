#pragma once

// The provider flows the store can run, and how the last one ended.

#include "Models/JsonCodec.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstddef>

enum class ConnectFlow { google, microsoft, linear, slack, github };

constexpr auto jsonRawValues(ConnectFlow) {
    return std::array{json::Raw<ConnectFlow>{ConnectFlow::google, "google"},
                      json::Raw<ConnectFlow>{ConnectFlow::microsoft, "microsoft"},
                      json::Raw<ConnectFlow>{ConnectFlow::linear, "linear"},
                      json::Raw<ConnectFlow>{ConnectFlow::slack, "slack"},
                      json::Raw<ConnectFlow>{ConnectFlow::github, "github"}};
}

inline size_t qHash(ConnectFlow flow, size_t seed = 0) { return qHash(int(flow), seed); }

// The result of the last connect flow. `seq` grows with every report, so two
// equal results in a row are still two outcomes.
struct ConnectOutcome {
    class Result {
    public:
        enum class Case { connected, failed, cancelled };

        // What was connected, by an identifier of it.
        static Result connected(const QString& id) { return Result(Case::connected, id); }
        static Result failed(const QString& message) { return Result(Case::failed, message); }
        static Result cancelled() { return Result(Case::cancelled, {}); }
        // Called off in the browser, with the words that say it did not connect.
        static Result cancelled(const QString& note) { return Result(Case::cancelled, note); }

        Case kind() const { return m_case; }
        // The connected id, the failure message, or a cancellation's note (often empty).
        const QString& text() const { return m_text; }

        bool operator==(const Result&) const = default;

    private:
        Result(Case c, const QString& text) : m_case(c), m_text(text) {}
        Case m_case = Case::cancelled;
        QString m_text;
    };

    qint64 seq = 0;
    ConnectFlow flow = ConnectFlow::google;
    Result result = Result::cancelled();

    bool operator==(const ConnectOutcome&) const = default;
};
