#pragma once

namespace ports {

// The assistant's store, where a session ends. It follows the connect flows
// itself: AppStore::connectingChanged for a flow that starts and
// AppStore::connectOutcomeChanged for one that ends.
class Assistant {
public:
    virtual ~Assistant() = default;
    // Forgets all assistant state (another user's data is wiped).
    virtual void reset() = 0;
    // The session ended: forgets the day and the work under way, but keeps what
    // this machine knows of the user's actions (what it performed, its undo
    // recipes, what failed here, the choices made) for the same user's next sign-in.
    virtual void signedOut() = 0;
};

}  // namespace ports
