#pragma once

// The live block's fade for QML (StreamingInline.qml): given the block's
// styled runs and the kit clock's time of each frame, the rich text to draw,
// laid out with `lineSpacing` points between its lines. A growth of the runs
// is an arrival timed on the kit clock; frames change only the opacities of
// what is still fading and the cursor. The runs come from `source`, the
// markdown model whose live block this is, in C++ at every change, so a delta
// of a streaming reply evaluates no binding on its way here.

#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h"
#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class StreamingInlineState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlenwickMarkdownModel* source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(double fade READ fade WRITE setFade NOTIFY fadeChanged FINAL)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged FINAL)
    // The frame's time on the kit clock.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged FINAL)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged FINAL)
    Q_PROPERTY(QString composed READ composed NOTIFY composedChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY runsChanged FINAL)

public:
    explicit StreamingInlineState(QObject* parent = nullptr);

    PlenwickMarkdownModel* source() const { return m_source; }
    void setSource(PlenwickMarkdownModel* source);
    const PlenwickMarkdown::Styled& runs() const { return m_runs; }
    // `unchanged`: how many leading runs are known to be those held.
    void setRuns(const PlenwickMarkdown::Styled& runs, qsizetype unchanged = 0);
    double fade() const { return m_state.fade(); }
    void setFade(double fade);
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double spacing);
    double time() const { return m_time; }
    void setTime(double time);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    QString composed() const { return m_composed; }
    int count() const { return int(m_length); }

    const pw::StreamingInline& state() const { return m_state; }

signals:
    void sourceChanged();
    void runsChanged();
    void fadeChanged();
    void lineSpacingChanged();
    void timeChanged();
    void reduceMotionChanged();
    void composedChanged();

private:
    void compose();

    QPointer<PlenwickMarkdownModel> m_source;
    QMetaObject::Connection m_sourceConnection;
    PlenwickMarkdown::Styled m_runs;
    qsizetype m_length = 0;
    // How many leading runs are as they were at the last compose.
    qsizetype m_unchanged = 0;
    pw::StreamingInline m_state;
    double m_lineSpacing = 5;
    double m_time = 0;
    bool m_reduceMotion = false;
    bool m_absorbed = false;
    // The source's live offset the runs were last taken at.
    qsizetype m_offset = 0;
    QString m_composed;
};
