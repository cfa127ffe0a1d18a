#pragma once

#include <QIcon>
#include <QImage>
#include <QUrl>

// Marks the window icon with a blue "LOCAL" pill while the program talks to a
// server on this machine, so a development build is never mistaken for the
// real one.
namespace DevIcon {

// True when the server's host is "localhost" or "127.0.0.1" (case-insensitive).
// Nothing else counts: not ::1, not 0.0.0.0, not "localhost.example".
bool isLocal(const QUrl& serverBaseURL);

// Badges the application's window icon when the configured server
// (SyncAPI::configuredBaseURL, which falls back to the local development
// server) is local; otherwise does nothing. Main thread only.
void applyIfLocal();
// The same for a given server base URL.
void applyIfLocal(const QUrl& serverBaseURL);

// A 1024 × 1024 image: `base` stretched over the whole square, the pill on top.
QImage badged(const QImage& base);

// The same drawing as an icon that renders itself again at every size asked for.
QIcon badged(const QIcon& base);

}  // namespace DevIcon
