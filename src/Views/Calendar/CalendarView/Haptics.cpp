/*
 * Hands C++ callers and the QML engine the same instance, which C++ keeps owning.
 */
#include "Haptics.h"

#include <QJSEngine>

Haptics& Haptics::shared() {
    static Haptics* instance = new Haptics;
    return *instance;
}

Haptics* Haptics::create(QQmlEngine*, QJSEngine*) {
    Haptics* h = &shared();
    QJSEngine::setObjectOwnership(h, QJSEngine::CppOwnership);
    return h;
}
