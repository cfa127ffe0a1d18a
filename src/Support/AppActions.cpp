/*
 * Forwards three requests without arguments to callbacks installed at run time. Each callback sits
 * in a function-local static created on first use, so setters and requests can come in any order;
 * a request without a callback does nothing.
 */
#include "Support/AppActions.h"

namespace AppActions {
namespace {

std::function<void()>& activateHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& settingsHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& openMainHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void activateApplication() {
    if (const auto& handler = activateHandler()) handler();
}

void showSettingsWindow() {
    if (const auto& handler = settingsHandler()) handler();
}

void openMainWindow() {
    if (const auto& handler = openMainHandler()) handler();
}

// Setting again replaces the earlier callback, and an empty one switches the request off.
void setActivateApplication(std::function<void()> handler) { activateHandler() = std::move(handler); }

void setShowSettingsWindow(std::function<void()> handler) { settingsHandler() = std::move(handler); }

void setOpenMainWindow(std::function<void()> handler) { openMainHandler() = std::move(handler); }

}  // namespace AppActions
