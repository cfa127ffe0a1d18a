#pragma once

// The event composer's own colour (Composer): the fill of its cards, a
// light/dark pair resolved for the window's appearance.

#include <QColor>
#include <QObject>
#include <QQmlEngine>

class ComposerTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Composer)
    QML_SINGLETON
    // ComposerCard's fill: #F6F6F8 (light), #252528 (dark).
    Q_PROPERTY(QColor cardFill READ cardFill NOTIFY appearanceChanged)

public:
    explicit ComposerTokens(QObject* parent = nullptr);

    QColor cardFill() const;
    // A text field's scroll that keeps its caret in view (composer::caretScroll).
    Q_INVOKABLE double caretScroll(double offset, double viewport, double caretStart, double caretLength,
                                   double content) const;

signals:
    void appearanceChanged();
};
