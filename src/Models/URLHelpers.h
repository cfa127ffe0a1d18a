#pragma once

#include <QString>
#include <QUrl>

// The URL with the account of this e-mail chosen for Google's web pages: every
// "authuser" query item is replaced by one at the end. Links to other hosts,
// and links that cannot be rebuilt, come back unchanged.
QUrl addingAuthUser(const QUrl& url, const QString& email);
