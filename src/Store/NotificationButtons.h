#pragma once

// What the buttons of the program's system notifications do, made of the
// store's public operations and ports. Each holds the store weakly and does
// nothing once it is gone.

#include "Store/Ports/NotificationControl.h"

class AppStore;

ports::NotificationActions notificationButtons(AppStore& store);
