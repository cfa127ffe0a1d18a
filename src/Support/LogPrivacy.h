#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Short stand-ins for personal data in debug-log lines: enough to tell two
// lines apart or to see that something was there, not the data itself.
namespace logprivacy {

// "a…@example.com": the first character of the local part and the domain;
// "…" for a text without an at sign, "" for an empty one.
QString address(const QString& email);
// "[a…@x.com, b…@y.com]", each masked as address() does.
QString addresses(const QStringList& emails);
// "(5 chars)": the length of typed text, never the text.
QString typed(const QString& text);
// "https://host" of a link: no user info, path or query; "none" without a link.
QString link(const QUrl& url);

}  // namespace logprivacy
