#pragma once

// The find-time card's colours (PaletteTokens in QML), the palette's look the
// card shares: rules, footer fill, slot-row highlight and key caps, the scrim,
// the timeline's track and busy-bar colours and the four person hues, each a
// light/dark pair resolved for the window's appearance. And the card's small
// texts and curves for QML (FindTimeText).

#include "Support/Kit/Motion.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

class FindTimeTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PaletteTokens)
    QML_SINGLETON
    Q_PROPERTY(QColor rule READ rule NOTIFY appearanceChanged)
    Q_PROPERTY(QColor footerFill READ footerFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY appearanceChanged)
    Q_PROPERTY(QColor tile READ tile NOTIFY appearanceChanged)
    Q_PROPERTY(QColor highlightFill READ highlightFill NOTIFY appearanceChanged)
    // The highlight's edge: a top-to-bottom gradient whose two stops are this colour.
    Q_PROPERTY(QColor highlightEdge READ highlightEdge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor keyFill READ keyFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor keyEdge READ keyEdge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackFill READ trackFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor busyEdge READ busyEdge NOTIFY appearanceChanged)
    // The busy bar's gradient from its top-trailing to its bottom-leading corner.
    Q_PROPERTY(QColor busyFillStart READ busyFillStart NOTIFY appearanceChanged)
    Q_PROPERTY(QColor busyFillEnd READ busyFillEnd NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shimmerLight READ shimmerLight NOTIFY appearanceChanged)
    // The user's own avatar.
    Q_PROPERTY(QColor selfAvatar READ selfAvatar NOTIFY appearanceChanged)
    // The bars of the four hues, slate, sage, sand and plum: a person's tint.
    Q_PROPERTY(QVariantList personTints READ personTints NOTIFY appearanceChanged)

public:
    explicit FindTimeTokens(QObject* parent = nullptr);

    QColor rule() const;
    QColor footerFill() const;
    QColor divider() const;
    QColor tile() const;
    QColor highlightFill() const;
    QColor highlightEdge() const;
    QColor keyFill() const;
    QColor keyEdge() const;
    QColor scrim() const;
    QColor trackFill() const;
    QColor busyEdge() const;
    QColor busyFillStart() const;
    QColor busyFillEnd() const;
    QColor shimmerLight() const;
    QColor selfAvatar() const;
    QVariantList personTints() const;

signals:
    void appearanceChanged();
};

class FindTimeText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A build-in's spring: response 0.5 s, damping fraction 0.8.
    Q_PROPERTY(kit::MotionCurve buildInSpring READ buildInSpring CONSTANT)
    // The arrival's unfolding: a timing curve over 0.45 s.
    Q_PROPERTY(kit::MotionCurve unfold READ unfold CONSTANT)
    // The glyph's turn into place: response 0.5 s, damping fraction 0.55.
    Q_PROPERTY(kit::MotionCurve glyphSpring READ glyphSpring CONSTANT)
    // A busy bar growing: response 0.5 s, damping fraction 0.88.
    Q_PROPERTY(kit::MotionCurve barSpring READ barSpring CONSTANT)

public:
    using QObject::QObject;

    kit::MotionCurve buildInSpring() const { return kit::MotionCurve::spring(0.5, 0.8); }
    kit::MotionCurve unfold() const { return kit::MotionCurve::timingCurve({0.2, 0.9}, {0.25, 1.0}, 0.45); }
    kit::MotionCurve glyphSpring() const { return kit::MotionCurve::spring(0.5, 0.55); }
    kit::MotionCurve barSpring() const { return kit::MotionCurve::spring(0.5, 0.88); }
    // One cap per key of a shortcut, in the desktop's spelling: "⌘E" → "Ctrl", "E".
    Q_INVOKABLE QStringList keyCaps(const QString& shortcut) const;
    // The width of a skeleton capsule and whether it is lit, for the step on show.
    Q_INVOKABLE double capsuleWidth(int index, int step) const { return index == step ? 22 : 10; }
    Q_INVOKABLE bool capsuleLit(int index, int step) const { return index <= step; }
};
