#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace Fmt {
class DateFormatter;
}

// The HTML documents the loopback listener answers a browser tab with after a
// connect attempt: success, plain connected, failure and expired link. Each is
// one self-contained page that links back into the program through its URL
// scheme. Every text that comes from outside (names, addresses, error codes)
// is escaped before it goes into the markup. A page loads nothing from
// elsewhere (its content-security policy allows only its own inline script and
// style) and sends no referrer: the tab's address holds a one-time code.
class CallbackPage {
public:
    CallbackPage() = delete;

    // The service a page is about. Raw values: json::rawValue / json::fromRawValue.
    enum class Service { google, outlook, slack, linear, github };

    // One line of the success page's list of connections.
    struct Row {
        enum class Badge {
            fresh,  // "New" (the spelling `new` is a C++ keyword)
            synced,
            reconnect,
        };

        QString name;
        QString detail;
        Badge badge = Badge::synced;

        bool operator==(const Row&) const = default;
    };

    // The account or workspace just connected, with the user's other
    // connections of that service.
    static QString success(Service service, const QString& workspace, const QList<Row>& rows,
                           const std::optional<QString>& signedInAs);
    // "You’re connected." without details.
    static QString connected(std::optional<Service> service, const std::optional<QString>& signedInAs);
    // The tab waited longer than the sign-in took to finish: no verdict, only
    // the way back into the program.
    static QString finishing(std::optional<Service> service, const std::optional<QString>& signedInAs);
    // The attempt failed with `error` (a provider or exchange error code) at `at`.
    static QString failure(std::optional<Service> service, const QString& error, const QDateTime& at);
    // A tab of an earlier attempt.
    static QString stale(std::optional<Service> service, const std::optional<QString>& signedInAs);

    // The failure page's sentence for an error code; `service` is the display name.
    static QString plainReason(const QString& code, const QString& service);
    // "plenwick://connect/<raw value>".
    static QString connectLink(Service service);
    // The service a request path names, or nothing.
    static std::optional<Service> serviceFromPath(QStringView path);
    // The service of a raw value ("google", …), or nothing.
    static std::optional<Service> serviceFromRawValue(QStringView raw);
    // "Google Calendar", "Outlook", "Slack", "Linear", "GitHub".
    static QString displayName(Service service);

    // The failure page's time stamp ("MMM d h:mm a" in the user's locale and zone).
    static const Fmt::DateFormatter& stamp();
    // The product's logo mark at 56 px.
    static const QString& markSVG();
};

constexpr auto jsonRawValues(CallbackPage::Service) {
    using S = CallbackPage::Service;
    return std::array{json::Raw<S>{S::google, "google"}, json::Raw<S>{S::outlook, "outlook"},
                      json::Raw<S>{S::slack, "slack"}, json::Raw<S>{S::linear, "linear"},
                      json::Raw<S>{S::github, "github"}};
}
