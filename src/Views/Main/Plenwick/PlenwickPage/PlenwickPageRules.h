#pragma once

// Which tab the assistant's page (PlenwickPage) opens on: the side panel's
// tab read once as the page comes on screen, the needs-you tab only when
// something waits there.

#include "Views/Main/Shell/ShellState.h"

namespace PlenwickPageRules {

enum class Tab { chat, needsYou, watching, done };

Tab tabOnShow(ShellState::PanelTab panelTab, int needsYouCount);

}  // namespace PlenwickPageRules
