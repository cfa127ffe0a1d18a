#pragma once

// A signed-out store for the scenes of the sign-in screens, installed as QML's
// Store: its account client talks to a small local server that refuses every
// password ("Invalid email or password.") and accepts every reset-link
// request, so a scene can show both answers.

#include <memory>

class AppStore;

class SignedOutStore {
public:
    // Installs the store before any QML loads; it (and what it talks to) lives until
    // the returned handle goes.
    static std::shared_ptr<AppStore> install();
};
