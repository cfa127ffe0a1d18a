#pragma once

#include <QUrl>

#include <functional>

// The one way the program's sign-ins open a page in the system browser. Only
// web addresses (http or https with a host) are ever handed on; anything else
// (a file, a script, another program's scheme) is refused.
namespace SystemBrowser {

// Opens a page; false when it could not be handed to the browser.
using Opener = std::function<bool(const QUrl&)>;

// Opens `url` when it is a web address: with the opener set for tests, else
// with the desktop's default browser. False, and nothing opened, otherwise.
bool open(const QUrl& url);

// Checks `url` as open() does, then hands it to `opener`.
bool openWith(const Opener& opener, const QUrl& url);

// Tests: where open() hands web addresses instead of the desktop; empty restores it.
void setOpenerForTesting(Opener opener);

}  // namespace SystemBrowser
