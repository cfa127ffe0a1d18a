/*
 * Maps the side panel's tab to the page's: ToSchedule counts as needs-you, and with a count of 0
 * both open the chat.
 */
#include "Views/Main/Plenwick/PlenwickPage/PlenwickPageRules.h"

namespace PlenwickPageRules {

Tab tabOnShow(ShellState::PanelTab panelTab, int needsYouCount) {
    switch (panelTab) {
    case ShellState::PanelTab::Chat: return Tab::chat;
    case ShellState::PanelTab::Done: return Tab::done;
    case ShellState::PanelTab::NeedsYou:
    case ShellState::PanelTab::ToSchedule: return needsYouCount > 0 ? Tab::needsYou : Tab::chat;
    }
    return Tab::chat;
}

}  // namespace PlenwickPageRules
