#include "Views/Kit/PlainToolTips.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcPlainToolTips, "plenwick.kit.tooltips")

namespace kit {

bool makeToolTipsPlain(QQmlEngine& engine) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Plenwick/Kit/PlainToolTipSetup.qml")));
    // It stays with the engine: the width's bindings live in its context.
    QObject* setUp = component.create();
    if (setUp) setUp->setParent(&engine);
    const bool plain = setUp && setUp->property("plain").toBool();
    if (!plain)
        qCWarning(lcPlainToolTips, "Tool tips could not be set to plain text: %s",
                  qUtf8Printable(component.errorString()));
    return plain;
}

}  // namespace kit
