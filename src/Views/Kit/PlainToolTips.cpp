#include "Views/Kit/PlainToolTips.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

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
    }
}
)",
                      QUrl());
    const std::unique_ptr<QObject> probe(component.create());
    const bool plain = probe && probe->property("plain").toBool();
    if (!plain)
        qCWarning(lcPlainToolTips, "Tool tips could not be set to plain text: %s", qUtf8Printable(component.errorString()));
    return plain;
}

}  // namespace kit
