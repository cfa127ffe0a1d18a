#pragma once

// What a store is built on, given once:
//   AppStore store(AppStore::Setup{.server = api, .clock = &clock, .ports = {.integrations = &integrations}});

#include "Services/Server/SyncAPI.h"
#include "Store/AppStore.h"
#include "Support/AsyncClock.h"

#include <optional>

struct AppStore::Setup {
    // The product's server, for the change feed, the event stream and the
    // document sync. Absent: the configured server with the account client's token.
    std::optional<SyncAPI> server{};
    // The store's own timers and stamps. Absent: the wall clock.
    async::Clock* clock = nullptr;
    // The stream's waits and the sync engine's timers (tests move the store's
    // clock without the stream timing out). Absent: `clock`.
    async::Clock* serviceClock = nullptr;
    // Absent: the shared account client. Owned by whoever owns the store.
    AuthClient* auth = nullptr;
    // What the store calls in the subsystems built around it (see StorePorts.h
    // for who owns them).
    StorePorts ports{};
    // Read the cached feed and the stored tasks on worker threads while the windows
    // are built, and publish them (then hasLoaded) when both reads end. Otherwise
    // launch() reads the tasks and publishes the feed.
    bool restoreFeedInBackground = false;
};
