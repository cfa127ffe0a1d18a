#pragma once

#include "Services/Providers/ProviderClient.h"
#include "Services/SignIn/SystemBrowser.h"
#include "Support/AsyncClock.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// What a provider sign-in object is built on; every field defaults to the
// program's own. Tests give the stand-in's broker, a manual clock, a browser
// stand-in and a port of their own.
struct SignInSetup {
    // Absent: ProviderClient::shared().
    std::optional<ProviderClient> providers{};
    // Token expiry and the listener's timers. Absent: the wall clock.
    async::Clock* clock = nullptr;
    // Empty: the system browser (only web addresses are ever opened).
    SystemBrowser::Opener openBrowser{};
    // Replaces the fixed loopback port, in the listener and in the redirect
    // address alike (the program itself never sets it).
    std::optional<quint16> port{};
    // Put in front of every Keychain account the object reads or deletes.
    QString keychainPrefix{};
};

namespace signin {

// How long a sign-in waits for the browser's redirect.
inline constexpr std::chrono::seconds redirectWait{900};

// `uri` with its port replaced by `port` when one is given.
QString withPort(const QString& uri, std::optional<quint16> port);
// The path the listener takes redirects on: the redirect address's path, "/" without one.
QString callbackPath(const QString& uri);
// The consent page's address when it is a web address; invalid otherwise.
QUrl consentURL(const QString& authorizeUrl);
// Opens the consent page with `opener` (empty: the system browser).
void openConsent(const SystemBrowser::Opener& opener, const QUrl& url, const QString& logPrefix);

}  // namespace signin
