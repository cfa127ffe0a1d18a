#pragma once

// One connected calendar account, Google or Microsoft despite the name.

#include "Models/CalendarProvider.h"
#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <optional>

struct GoogleAccount {
    QString email;
    // Empty when the source gives none.
    QString name;
    std::optional<QUrl> pictureURL;
    // The account's events are shown.
    bool isEnabled = true;
    QDateTime addedAt;
    // The provider's grant has lapsed: the user must connect again.
    bool needsReauth = false;
    CalendarProvider provider = CalendarProvider::google;

    // Identity: the e-mail exactly as stored.
    const QString& id() const { return email; }

    bool operator==(const GoogleAccount&) const = default;

    // Lenient: only "email" is required; a missing "addedAt" becomes the moment of decoding.
    static GoogleAccount decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const GoogleAccount& account, size_t seed = 0);
