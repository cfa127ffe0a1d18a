#pragma once

// The sign-in chrome's geometry and motion as a QML singleton (`AuthChrome`),
// and the application's windows as the signed-out placeholder reaches them
// (`AppWindows`). The rules are plain C++ beside them.

#include "Support/Kit/Motion.h"
#include "Views/Kit/KitControls.h"

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>

// PlenwickMark's two cards, the band between them and their corners.
struct AuthMarkGeometry {
    Q_GADGET
    QML_VALUE_TYPE(authMarkGeometry)
    Q_PROPERTY(QRectF back MEMBER back CONSTANT)
    Q_PROPERTY(QRectF front MEMBER front CONSTANT)
    Q_PROPERTY(QRectF gutter MEMBER gutter CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(double gutterRadius MEMBER gutterRadius CONSTANT)

public:
    QRectF back;
    QRectF front;
    QRectF gutter;
    double radius = 0;
    double gutterRadius = 0;

    bool operator==(const AuthMarkGeometry&) const = default;
};

// Where SignInShowcase's slab and two pictures sit.
struct AuthShowcaseLayout {
    Q_GADGET
    QML_VALUE_TYPE(authShowcaseLayout)
    Q_PROPERTY(QRectF slab MEMBER slab CONSTANT)
    Q_PROPERTY(double slabFadeStop MEMBER slabFadeStop CONSTANT)
    Q_PROPERTY(double weekWidth MEMBER weekWidth CONSTANT)
    Q_PROPERTY(double weekVisible MEMBER weekVisible CONSTANT)
    Q_PROPERTY(QPointF weekOffset MEMBER weekOffset CONSTANT)
    Q_PROPERTY(double assistantWidth MEMBER assistantWidth CONSTANT)
    Q_PROPERTY(double assistantVisible MEMBER assistantVisible CONSTANT)
    Q_PROPERTY(QPointF assistantOffset MEMBER assistantOffset CONSTANT)

public:
    QRectF slab;
    double slabFadeStop = 0;
    double weekWidth = 0;
    double weekVisible = 0;
    QPointF weekOffset;
    double assistantWidth = 0;
    double assistantVisible = 0;
    QPointF assistantOffset;

    bool operator==(const AuthShowcaseLayout&) const = default;
};

// A picture's entrance: points it slides in from, its delay in ms and its curve.
struct AuthShotEntrance {
    Q_GADGET
    QML_VALUE_TYPE(authShotEntrance)
    Q_PROPERTY(double slide MEMBER slide CONSTANT)
    Q_PROPERTY(int delay MEMBER delay CONSTANT)
    Q_PROPERTY(kit::MotionCurve curve MEMBER curve CONSTANT)

public:
    double slide = 0;
    int delay = 0;
    kit::MotionCurve curve;

    bool operator==(const AuthShotEntrance&) const = default;
};

class AuthChromeTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AuthChrome)
    QML_SINGLETON
public:
    using QObject::QObject;
    // ShakeEffect's horizontal offset at `travel`.
    Q_INVOKABLE double shakeOffset(double travel) const;
    // Transition descriptions for a TransitionLoader.
    Q_INVOKABLE KitTransition authSwap(double direction) const;
    Q_INVOKABLE KitTransition stageTransition(double travel) const;
    Q_INVOKABLE KitTransition errorLineTransition() const;
    Q_INVOKABLE KitTransition fieldMessageTransition() const;
    Q_INVOKABLE KitTransition fieldsTransition() const;
    Q_INVOKABLE KitTransition resetFieldTransition() const;
    Q_INVOKABLE AuthMarkGeometry markGeometry(double size, double spread) const;
    Q_INVOKABLE AuthShowcaseLayout showcaseLayout(double width, double height) const;
    // The pictures' entrances.
    Q_INVOKABLE AuthShotEntrance weekEntrance(bool reduceMotion) const;
    Q_INVOKABLE AuthShotEntrance assistantEntrance(bool reduceMotion) const;
};

class AppWindowActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppWindows)
    QML_SINGLETON
public:
    using QObject::QObject;
    // Opens the main window, where the sign-in form lives, and brings it to the front.
    Q_INVOKABLE void openMain() const;
};
