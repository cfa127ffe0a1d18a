#pragma once

#include <chrono>

namespace ports {

// When the assistant's state is read again.
class AssistantRefresh {
public:
    virtual ~AssistantRefresh() = default;
    // Replaces a pending delayed refresh with one after `delay`.
    virtual void refreshSoon(std::chrono::milliseconds delay) = 0;
    // Refreshes soon when the last refresh is older than `age` or not of today.
    virtual void refreshIfStale(std::chrono::seconds age) = 0;
    // Forgets when the handled items were last fetched.
    virtual void clearHandledFetched() = 0;
    virtual void noteDayChanged() = 0;
};

}  // namespace ports
