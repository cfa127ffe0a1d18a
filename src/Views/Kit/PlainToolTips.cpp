#include "Views/Kit/PlainToolTips.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcPlainToolTips, "plenwick.kit.tooltips")

namespace kit {

bool makeToolTipsPlain(QQmlEngine& engine) {
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import QtQuick.Controls
Item {
    property bool plain: false
    Component.onCompleted: {
        const text = ToolTip.toolTip ? ToolTip.toolTip.contentItem : null
        if (!text || text.textFormat === undefined) return
        text.textFormat = Text.PlainText
        plain = text.textFormat === Text.PlainText
        // The style sizes the tip by its text's implicit width, which for a
        // wrapped text of several lines is that of all its lines laid end to
        // end: the tip takes the width its lines really need.
        // An unwrapped copy of the text, never drawn, measures them.
        const tip = ToolTip.toolTip
        const lines = Qt.createQmlObject("import QtQuick; Text { visible: false; textFormat: Text.PlainText }", text)
        lines.text = Qt.binding(() => text.text)
        lines.font = Qt.binding(() => text.font)
        tip.implicitWidth = Qt.binding(() => Math.max(tip.implicitBackgroundWidth + tip.leftInset + tip.rightInset,
                                                      Math.ceil(lines.implicitWidth) + tip.leftPadding + tip.rightPadding))
    }
}
)",
                      QUrl());
    // It stays with the engine: the width's bindings live in its context.
    QObject* setUp = component.create();
    if (setUp) setUp->setParent(&engine);
    const bool plain = setUp && setUp->property("plain").toBool();
    if (!plain)
        qCWarning(lcPlainToolTips, "Tool tips could not be set to plain text: %s", qUtf8Printable(component.errorString()));
    return plain;
}

}  // namespace kit
