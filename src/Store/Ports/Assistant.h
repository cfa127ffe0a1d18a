#pragma once

namespace ports {

// The assistant's store, where a session ends. It follows the connect flows
// itself: AppStore::connectingChanged for a flow that starts and
// AppStore::connectOutcomeChanged for one that ends.
class Assistant {
public:
    virtual ~Assistant() = default;
    // Forgets all assistant state.
    virtual void reset() = 0;
};

}  // namespace ports
