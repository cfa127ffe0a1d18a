#pragma once

// The live block's fade for QML (StreamingInline.qml): given the block's
// styled runs and the kit clock's time of each frame, the rich text to draw.
// A growth of the runs is an arrival timed on the kit clock; frames change
// only the opacities of what is still fading and the cursor.

#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h"
#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"

#include <QObject>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class StreamingInlineState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // PlenwickMarkdown::Styled, as the markdown model's rows hand it over.
    Q_PROPERTY(QVariant runs READ runs WRITE setRuns NOTIFY runsChanged)
    Q_PROPERTY(double fade READ fade WRITE setFade NOTIFY fadeChanged)
    // The frame's time on the kit clock.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QString composed READ composed NOTIFY composedChanged)
    Q_PROPERTY(int count READ count NOTIFY runsChanged)

public:
    explicit StreamingInlineState(QObject* parent = nullptr);

    QVariant runs() const { return QVariant::fromValue(m_runs); }
    void setRuns(const QVariant& runs);
    double fade() const { return m_state.fade(); }
    void setFade(double fade);
    double time() const { return m_time; }
    void setTime(double time);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    QString composed() const { return m_composed; }
    int count() const { return int(PlenwickMarkdown::length(m_runs)); }

    const pw::StreamingInline& state() const { return m_state; }

signals:
    void runsChanged();
    void fadeChanged();
    void timeChanged();
    void reduceMotionChanged();
    void composedChanged();

private:
    void compose();

    PlenwickMarkdown::Styled m_runs;
    pw::StreamingInline m_state;
    double m_time = 0;
    bool m_reduceMotion = false;
    bool m_absorbed = false;
    QString m_composed;
};
