#pragma once

#include "Store/AppStore.h"

#include <QPointer>

// Raises isSigningIn and names the flow for as long as it lives; lowers both on every path.
class FlowFrame {
public:
    FlowFrame(AppStore& store, ConnectFlow flow) : m_store(&store) {
        store.setIsSigningIn(true);
        store.setConnecting(flow);
    }
    ~FlowFrame() {
        if (!m_store) return;
        m_store->setIsSigningIn(false);
        m_store->setConnecting(std::nullopt);
    }
    FlowFrame(const FlowFrame&) = delete;
    FlowFrame& operator=(const FlowFrame&) = delete;

private:
    QPointer<AppStore> m_store;
};
