#pragma once

#include <QCoreApplication>
#include <QEvent>

// Delegates a view lets go of while it is torn down are handed to the
// application to be deleted later, and each deletion can hand on more. A Qt
// Quick Test program ends without running its loop again, so they would go
// with the application, asking for fonts it no longer has: delete them while
// it still exists (a Setup's cleanupTestCase()).
inline void deleteWhatQmlLetGo() {
    for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
