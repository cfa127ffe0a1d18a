#pragma once

// One connected calendar account, Google or Microsoft despite the name.

#include "Models/CalendarProvider.h"
#include "Models/JsonCodec.h"
#include "Models/QmlValue.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <cstddef>
#include <optional>

struct GoogleAccount {
    Q_GADGET
    QML_VALUE_TYPE(googleAccount)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant pictureURL READ qmlPictureURL CONSTANT)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled CONSTANT)
    Q_PROPERTY(QDateTime addedAt MEMBER addedAt CONSTANT)
    Q_PROPERTY(bool needsReauth MEMBER needsReauth CONSTANT)
    // "google" or "microsoft".
    Q_PROPERTY(QString provider READ qmlProvider CONSTANT)

public:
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

private:
    QVariant qmlPictureURL() const { return qmlvalue::optional(pictureURL); }
    QString qmlProvider() const { return json::rawValue(provider); }
};

size_t qHash(const GoogleAccount& account, size_t seed = 0);
