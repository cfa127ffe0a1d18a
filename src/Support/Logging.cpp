/*
 * Defines the categories the header declares, once for the whole program; no minimum severity is
 * given, so debug messages are on unless logging rules switch them off by name.
 */
#include "Support/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "app.plenwick.app")
Q_LOGGING_CATEGORY(lcAsync, "app.plenwick.async")
Q_LOGGING_CATEGORY(lcFeed, "app.plenwick.feed")
Q_LOGGING_CATEGORY(lcInstance, "app.plenwick.instance")
Q_LOGGING_CATEGORY(lcPersistence, "app.plenwick.persistence")
Q_LOGGING_CATEGORY(lcSignals, "app.plenwick.signals")
Q_LOGGING_CATEGORY(lcSignIn, "app.plenwick.signin")
Q_LOGGING_CATEGORY(lcStore, "app.plenwick.store")
Q_LOGGING_CATEGORY(lcStream, "app.plenwick.stream")
Q_LOGGING_CATEGORY(lcSync, "app.plenwick.sync")
Q_LOGGING_CATEGORY(lcUpdates, "app.plenwick.updates")
