#pragma once

#include <QUrl>

// Links that come from outside (calendar, provider or server data, the update
// feed) are handed to the desktop only when they are web pages: any other
// scheme (file, javascript, a custom handler) could make the desktop run or
// reveal something the user never asked for.
namespace SafeLinks {

// True for a valid http or https URL with a host.
bool isWebLink(const QUrl& url);

// Opens `url` with the desktop's default handler when it is a web link.
// Returns false, and opens nothing, for any other URL or when the desktop refuses.
bool openExternalLink(const QUrl& url);
// True for a valid mailto URL with at least one address and nothing but
// addresses, a subject and a body: the one non-web link the program opens
// (the running-late mail to a meeting's guests).
bool isMailLink(const QUrl& url);
// Opens `url` with the default mail application when it is such a mail link.
bool openMailLink(const QUrl& url);

}  // namespace SafeLinks
