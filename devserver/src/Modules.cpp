#include "Accounts.h"
#include "Assistant.h"
#include "Broker.h"
#include "Calendars.h"
#include "Consent.h"
#include "Contact.h"
#include "DevControl.h"
#include "DevServer.h"
#include "Documents.h"
#include "Feed.h"
#include "StreamHub.h"
#include "WorkMirrors.h"
#include "WorkTools.h"

namespace devserver {

// Each module creates its own tables and routes. Later modules build on the
// earlier ones (the control API first: the others register their knobs, wipes
// and control routes with it).
void installModules(DevServer& server) {
    DevControl& dev = server.own(std::make_unique<DevControl>(server));
    Consent& consent = server.own(std::make_unique<Consent>(server, dev));
    Accounts& accounts = server.own(std::make_unique<Accounts>(server, dev, consent));
    Documents& documents = server.own(std::make_unique<Documents>(server, dev, accounts));
    StreamHub& hub = server.own(std::make_unique<StreamHub>(server, dev, accounts));
    Feed& feed = server.own(std::make_unique<Feed>(server, dev, accounts, hub));
    Broker& broker = server.own(std::make_unique<Broker>(server, dev, accounts, consent));
    Calendars& calendars = server.own(std::make_unique<Calendars>(server, dev, accounts, feed, broker));
    server.own(std::make_unique<WorkTools>(server, dev, broker, feed));
    server.own(std::make_unique<WorkMirrors>(server, dev, broker, feed));
    server.own(std::make_unique<Assistant>(server, dev, accounts, feed, calendars));
    server.own(std::make_unique<Contact>(server, dev));
    // Every accepted write tells the user's devices, the writer's own included
    // (it recognises itself by "origin").
    documents.onWrite(
        [&feed](const Documents::Write& w) { feed.announce(w.userId, {w.collection}, w.originDeviceId); });
}

}  // namespace devserver
