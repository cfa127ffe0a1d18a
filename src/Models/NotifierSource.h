#pragma once

// The work tools whose new tasks are announced; the raw value is also what a
// new-task notice stores as its source.

#include "Models/JsonCodec.h"

#include <array>

enum class NotifierSource { linear, slack, github, fireflies };

constexpr auto jsonRawValues(NotifierSource) {
    return std::array{json::Raw<NotifierSource>{NotifierSource::linear, "linear"},
                      json::Raw<NotifierSource>{NotifierSource::slack, "slack"},
                      json::Raw<NotifierSource>{NotifierSource::github, "github"},
                      json::Raw<NotifierSource>{NotifierSource::fireflies, "fireflies"}};
}
