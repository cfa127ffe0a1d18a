#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

// A JSON request to the product's server: the account's bearer token, this
// machine's device id and `headers` (which replace fixed ones of the same
// name). With any extra header the answer must come from the server, never
// from a local cache, so a 304 reaches the caller.
QNetworkRequest serverJsonRequest(const QUrl& url, const QString& bearer,
                                  const QList<QPair<QByteArray, QByteArray>>& headers);
