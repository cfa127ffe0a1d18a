#pragma once

// Tells a double click from a single one without holding the single one back:
// every click is acted on at once, and a click that follows a single click
// within the double-click interval is the second of a double click. A double
// click resets the count, so a third quick click is a single click again.

#include <chrono>
#include <optional>

namespace kit {

class ClickCounter {
public:
    enum class Click { single, second };

    // A click at `now` (a monotonic clock) with the user's double-click interval.
    Click click(std::chrono::milliseconds now, std::chrono::milliseconds doubleClickInterval);

private:
    // The last click that counted as a single click; none is the distant past.
    std::optional<std::chrono::milliseconds> m_lastClick;
};

}  // namespace kit
