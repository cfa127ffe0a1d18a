#pragma once

namespace ports {

// The assistant composer's keyboard focus, asked for by the shell when it
// opens the assistant's chat for the user (ShellState::ask): the composer is
// marked to take the focus when it is next on screen and the assistant
// chat's focus request rises by one, so a composer already on screen takes
// it at once. Filled by the assistant's chat.
class ComposerFocus {
public:
    virtual ~ComposerFocus() = default;
    virtual void requestComposerFocus() = 0;
};

}  // namespace ports
