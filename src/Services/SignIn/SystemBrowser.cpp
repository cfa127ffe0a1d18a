/*
 * Checks an address, then passes it to the given opener or, without one, to the desktop.
 */
#include "Services/SignIn/SystemBrowser.h"

#include "Support/SafeLinks.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

SystemBrowser::Opener& testOpener() {
    static SystemBrowser::Opener opener;
    return opener;
}

bool openOnDesktop(const QUrl& url) {
    // Without a QGuiApplication there is no desktop to ask, so the caller gets false.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return SafeLinks::openExternalLink(url);
}

}  // namespace

namespace SystemBrowser {

bool openWith(const Opener& opener, const QUrl& url) {
    if (!SafeLinks::isWebLink(url)) return false;
    return opener ? opener(url) : openOnDesktop(url);
}

// Only this path consults the test opener; openWith() with an empty opener goes to the desktop.
bool open(const QUrl& url) { return openWith(testOpener(), url); }

void setOpenerForTesting(Opener opener) { testOpener() = std::move(opener); }

}  // namespace SystemBrowser
