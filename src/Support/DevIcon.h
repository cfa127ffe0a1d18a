#pragma once

#include <QIcon>
#include <QImage>
#include <QUrl>

// Marks the window icon with a blue "LOCAL" pill while the program talks to a
// server on this machine, so a development build is never mistaken for the
// real one.
namespace DevIcon {

// Badges the application's window icon when the configured server
// (ServerAddress::configuredBaseURL, which falls back to the local development
// server) is local (ServerAddress::isLocal); otherwise does nothing. Main thread only.
void applyIfLocal();
// The same for a given server base URL.
void applyIfLocal(const QUrl& serverBaseURL);

// A 1024 × 1024 image: `base` stretched over the whole square, the pill on top.
QImage badged(const QImage& base);

// The same drawing as an icon that renders itself again at every size asked for.
QIcon badged(const QIcon& base);

}  // namespace DevIcon
