#pragma once

// The sign-in chrome's geometry and motion as a QML singleton (`AuthChrome`),
// and the application's windows as the signed-out placeholder reaches them
// (`AppWindows`). The rules are plain C++ beside them.

#include <QObject>
#include <QQmlEngine>
#include <QRectF>
#include <QVariantMap>

class AuthChromeTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AuthChrome)
    QML_SINGLETON
public:
    using QObject::QObject;
    // ShakeEffect's horizontal offset at `travel`.
    Q_INVOKABLE double shakeOffset(double travel) const;
    // Transition descriptions for a TransitionLoader.
    Q_INVOKABLE QVariantMap authSwap(double direction) const;
    Q_INVOKABLE QVariantMap stageTransition(double travel) const;
    Q_INVOKABLE QVariantMap errorLineTransition() const;
    Q_INVOKABLE QVariantMap fieldMessageTransition() const;
    Q_INVOKABLE QVariantMap fieldsTransition() const;
    Q_INVOKABLE QVariantMap resetFieldTransition() const;
    // PlenwickMark: { back, front, gutter (rects), radius, gutterRadius }.
    Q_INVOKABLE QVariantMap markGeometry(double size, double spread) const;
    // SignInShowcase: { slab (rect), slabFadeStop, weekWidth, weekVisible, weekOffset (point),
    // assistantWidth, assistantVisible, assistantOffset (point) }.
    Q_INVOKABLE QVariantMap showcaseLayout(double width, double height) const;
    // The pictures' entrances: { slide (points), delay (ms), curve }.
    Q_INVOKABLE QVariantMap weekEntrance(bool reduceMotion) const;
    Q_INVOKABLE QVariantMap assistantEntrance(bool reduceMotion) const;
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
