#include "DevServer.h"

namespace devserver {

// Each module creates its own tables and routes.
void installModules(DevServer& server) {
    (void)server;
}

}  // namespace devserver
