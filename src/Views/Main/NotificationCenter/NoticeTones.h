#pragma once

// The notices centre's own colours, each a light and dark pair resolved for
// the appearance on show: the amber of a reconnect request's tile, and the
// fills of a swiped row's Read and Delete buttons.

#include "Views/Kit/KitTokens.h"

#include <QColor>
#include <QtQmlIntegration/qqmlintegration.h>

class NoticeTones : public AppearanceBound {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor reauth READ reauth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor readAction READ readAction NOTIFY appearanceChanged)
    Q_PROPERTY(QColor deleteAction READ deleteAction NOTIFY appearanceChanged)

public:
    explicit NoticeTones(QObject* parent = nullptr) : AppearanceBound(parent) {}

    QColor reauth() const { return pick({QColor(u"#B7791F"), QColor(u"#F0B35A")}); }
    QColor readAction() const { return pick({QColor(u"#4F7BD9"), QColor(u"#5B8DEF")}); }
    QColor deleteAction() const { return pick({QColor(u"#D9534F"), QColor(u"#EF5B5B")}); }

signals:
    void appearanceChanged();

protected:
    void appearanceDidChange() override { emit appearanceChanged(); }
};
