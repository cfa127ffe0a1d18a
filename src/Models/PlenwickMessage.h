#pragma once

// The assistant chat: one message, the day's conversation, and one event of a
// streamed chat turn.

#include "Models/PlenwickAction.h"
#include "Models/PlenwickChoice.h"
#include "Models/PlenwickConnectCard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

struct PlenwickMessage {
    enum class Role { user, assistant };

    QString id;
    Role role = Role::user;
    QString text;
    QStringList actionIDs;
    QList<PlenwickChoice> choices;
    QList<PlenwickConnectCard> connect;
    bool isAuto = false;
    QDateTime at;
    std::optional<QString> meta;
    // Local only: the reply is still arriving.
    bool isStreaming = false;
    // Local only: the message reports a failed turn.
    bool isError = false;
    // Local only: the user stopped this reply; it holds what had arrived.
    bool isStopped = false;

    bool operator==(const PlenwickMessage&) const = default;

    // One message of the daily payload's thread; none without an "id" text or a
    // known "role". A missing or unreadable "at" gives the decoder's now().
    static std::optional<PlenwickMessage> fromPayload(const json::Value& v, json::Decoder& d);
};

constexpr auto jsonRawValues(PlenwickMessage::Role) {
    using R = PlenwickMessage::Role;
    return std::array{json::Raw<R>{R::user, "user"}, json::Raw<R>{R::assistant, "assistant"}};
}

struct PlenwickThread {
    QString id;
    QList<PlenwickMessage> messages;
    bool operator==(const PlenwickThread&) const = default;
};

// One event of a chat turn, as the turn stream hands it out.
struct PlenwickTurnEvent {
    struct Thread {
        QString id;
    };
    struct Status {
        QString text;
    };
    struct Text {
        QString delta;
    };
    struct Action {
        PlenwickAction action;
    };
    struct Choices {
        QList<PlenwickChoice> choices;
    };
    struct Connect {
        PlenwickConnectCard card;
    };
    struct Done {
        std::optional<QString> messageId;
        std::optional<QString> userMessageId;
    };
    struct Failure {
        QString code;
        QString message;
    };
    using Value = std::variant<Thread, Status, Text, Action, Choices, Connect, Done, Failure>;

    Value value;

    // "done" and "failure" end a turn.
    bool isTerminal() const { return std::holds_alternative<Done>(value) || std::holds_alternative<Failure>(value); }
    template <class T>
    const T* getIf() const {
        return std::get_if<T>(&value);
    }
};
