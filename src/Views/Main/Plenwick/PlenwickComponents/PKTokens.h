#pragma once

// The assistant kit to QML as the singleton PK: its colours (resolved for the
// current appearance, notifying when it changes), its texts, its source marks
// and the outlines of its sparkle and check. Times are written in the user's
// zone and locale as they are at the call.

#include "Views/Kit/KitTokens.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// How a source's mark is drawn: Slack's own logo, a tinted brand mark or a line icon.
class SourceMarkKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SourceMarkKind holds the kinds of a source mark only")

public:
    enum Kind { Slack, Brand, Icon };
    Q_ENUM(Kind)
};

// A source's mark; `name` is the brand or icon name, `label` what it is read as.
struct SourceMarkLook {
    Q_GADGET
    QML_VALUE_TYPE(sourceMarkLook)
    Q_PROPERTY(SourceMarkKind::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QColor tint MEMBER tint CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    SourceMarkKind::Kind kind = SourceMarkKind::Icon;
    QString name;
    QColor tint;
    QString label;

    bool operator==(const SourceMarkLook&) const = default;
};

// One sparkle of the glyph in its square; `path` is relative to the sparkle's own frame.
struct GlyphSparkleShape {
    Q_GADGET
    QML_VALUE_TYPE(glyphSparkleShape)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double side MEMBER side CONSTANT)
    Q_PROPERTY(double lineWidth MEMBER lineWidth CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)

public:
    double x = 0;
    double y = 0;
    double side = 0;
    double lineWidth = 0;
    QString path;

    bool operator==(const GlyphSparkleShape&) const = default;
};

// The check's drawing at a progress.
struct CheckDrawLook {
    Q_GADGET
    QML_VALUE_TYPE(checkDrawLook)
    Q_PROPERTY(double discOpacity MEMBER discOpacity CONSTANT)
    Q_PROPERTY(double ring MEMBER ring CONSTANT)
    Q_PROPERTY(double check MEMBER check CONSTANT)

public:
    double discOpacity = 0;
    double ring = 0;
    double check = 0;

    bool operator==(const CheckDrawLook&) const = default;
};

// The shimmer's band over a text.
struct ShimmerBandLook {
    Q_GADGET
    QML_VALUE_TYPE(shimmerBandLook)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double from MEMBER from CONSTANT)
    Q_PROPERTY(double to MEMBER to CONSTANT)

public:
    double width = 0;
    double from = 0;
    double to = 0;

    bool operator==(const ShimmerBandLook&) const = default;
};

class PKTokens : public AppearanceBound {
    Q_OBJECT
    QML_NAMED_ELEMENT(PK)
    QML_SINGLETON
    Q_PROPERTY(QColor card READ card NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardRim READ cardRim NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ghost READ ghost NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ghostHover READ ghostHover NOTIFY appearanceChanged)
    Q_PROPERTY(QColor well READ well NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onInk READ onInk NOTIFY appearanceChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY appearanceChanged)
    Q_PROPERTY(QColor linear READ linear NOTIFY appearanceChanged)
    Q_PROPERTY(QColor github READ github NOTIFY appearanceChanged)
    Q_PROPERTY(QColor invite READ invite NOTIFY appearanceChanged)

public:
    explicit PKTokens(QObject* parent = nullptr);

    QColor card() const;
    QColor cardRim() const;
    QColor ghost() const;
    QColor ghostHover() const;
    QColor well() const;
    QColor ink() const;
    QColor onInk() const;
    QColor divider() const;
    QColor linear() const;
    QColor github() const;
    QColor invite() const;

    Q_INVOKABLE QString plenwickDuration(int minutes) const;
    Q_INVOKABLE QString plenwickTime(const QDateTime& date) const;
    // `date` may be undefined (no date); `now` says which day is today.
    Q_INVOKABLE QString plenwickClock(const QVariant& date, const QDateTime& now) const;
    Q_INVOKABLE QString plenwickRange(const QDateTime& start, const QDateTime& end) const;

    Q_INVOKABLE SourceMarkLook sourceMark(const QString& source, bool dark) const;
    // The glyph's two sparkles in a `size` square, as GlyphSparkleShape values.
    Q_INVOKABLE QVariantList glyphSparkles(double size) const;
    Q_INVOKABLE QString sparklePath(double width, double height, double pinch) const;
    // The glyph as an image source (an SVG data URL): equal sizes and colours share one picture.
    Q_INVOKABLE QString glyphImage(double size, const QColor& color) const;
    // The check's outline in a width × height box, drawn as far as `fraction`.
    Q_INVOKABLE QString checkPath(double width, double height, double fraction) const;
    Q_INVOKABLE CheckDrawLook checkDrawOn(double progress) const;
    // The shimmer band over a text `textWidth` wide.
    Q_INVOKABLE ShimmerBandLook shimmerBand(double textWidth, double rest) const;
    Q_INVOKABLE double shimmerOffset(double textWidth, double rest, double elapsed, double period) const;

    // Three plain texts as styled text, the middle one medium weight; the texts are escaped.
    Q_INVOKABLE QString mediumRun(const QString& before, const QString& medium, const QString& after) const;

    // Curves the kit's views move along besides the design system's named ones.
    Q_INVOKABLE kit::MotionCurve easeOut(double seconds) const { return kit::MotionCurve::easeOut(seconds); }
    Q_INVOKABLE kit::MotionCurve timingCurve(double x1, double y1, double x2, double y2, double seconds) const {
        return kit::MotionCurve::timingCurve(QPointF(x1, y1), QPointF(x2, y2), seconds);
    }

signals:
    void appearanceChanged();

protected:
    void appearanceDidChange() override { emit appearanceChanged(); }
};
