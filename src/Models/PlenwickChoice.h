#pragma once

// A quick reply the assistant offers under a message. Read strictly.

#include "Models/JsonCodec.h"

#include <QString>
#include <QUrl>

#include <optional>

struct PlenwickChoice {
    QString label;
    std::optional<QString> actionId;
    std::optional<QString> prompt;
    std::optional<QString> detail;
    std::optional<QString> source;
    std::optional<QString> ref;
    std::optional<QUrl> url;

    // Label, action id, prompt and ref run together; the choice store keeps it.
    QString id() const;
    // A detail that is not only spaces and tabs.
    bool hasContext() const;

    bool operator==(const PlenwickChoice&) const = default;
    // Fails unless "label" is a text and every other present key a text ("url" a URL).
    static PlenwickChoice decode(json::ObjectReader& r);
};
