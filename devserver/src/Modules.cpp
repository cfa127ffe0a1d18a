#include "Accounts.h"
#include "Consent.h"
#include "DevControl.h"
#include "DevServer.h"
#include "Documents.h"

namespace devserver {

// Each module creates its own tables and routes. Later modules build on the
// earlier ones (the control API first: the others register their knobs, wipes
// and control routes with it).
void installModules(DevServer& server) {
    DevControl& dev = server.own(std::make_unique<DevControl>(server));
    Consent& consent = server.own(std::make_unique<Consent>(server, dev));
    Accounts& accounts = server.own(std::make_unique<Accounts>(server, dev, consent));
    server.own(std::make_unique<Documents>(server, dev, accounts));
}

}  // namespace devserver
