#pragma once

// The program's logging categories, one per area, all named "app.plenwick.<area>".
// Every warning and message of the program goes to one of them; the user's
// debug log (DebugLog) is separate.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)          // app.plenwick.app: the application object and its windows
Q_DECLARE_LOGGING_CATEGORY(lcAsync)        // app.plenwick.async: background work nobody waits for
Q_DECLARE_LOGGING_CATEGORY(lcFeed)         // app.plenwick.feed: the change feed
Q_DECLARE_LOGGING_CATEGORY(lcInstance)     // app.plenwick.instance: the single running instance
Q_DECLARE_LOGGING_CATEGORY(lcPersistence)  // app.plenwick.persistence: the local store
Q_DECLARE_LOGGING_CATEGORY(lcSignals)      // app.plenwick.signals: termination signals
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)       // app.plenwick.signin: provider sign-ins and their loopback listener
Q_DECLARE_LOGGING_CATEGORY(lcStore)        // app.plenwick.store: the central store and its parts
Q_DECLARE_LOGGING_CATEGORY(lcStream)       // app.plenwick.stream: the server's event stream
Q_DECLARE_LOGGING_CATEGORY(lcSync)         // app.plenwick.sync: the document sync
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)      // app.plenwick.updates: the update checker
