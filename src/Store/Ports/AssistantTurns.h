#pragma once

#include <QString>

#include <optional>

namespace ports {

// Chat turns of the assistant, as the follow-up offers start them.
class AssistantTurns {
public:
    virtual ~AssistantTurns() = default;
    // The assistant answers (its availability is "on").
    virtual bool isAvailable() const = 0;
    // A turn is being sent and streamed.
    virtual bool isSending() const = 0;
    // Starts a turn about the event with this id; `autoSent` false for one the user asked for.
    virtual void send(const QString& message, const std::optional<QString>& about, bool autoSent) = 0;
};

}  // namespace ports
