#pragma once

// The welcome curtain's companion (ob::WelcomeCurtain on the wall clock) and
// the filling product name it draws: three copies of the name, the empty
// letters, the liquid and its bright surface, painted through the liquid's shapes.

#include "Views/Main/SignIn/WelcomeCurtain.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include <memory>

class WelcomeCurtainModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool waitsForData READ waitsForData WRITE setWaitsForData NOTIFY changed)
    Q_PROPERTY(bool isReady READ isReady WRITE setIsReady NOTIFY changed)
    Q_PROPERTY(double spread READ spread NOTIFY changed)
    Q_PROPERTY(bool marksIn READ marksIn NOTIFY changed)
    Q_PROPERTY(bool named READ named NOTIFY changed)
    Q_PROPERTY(bool leaving READ leaving NOTIFY changed)
    Q_PROPERTY(bool impact READ impact NOTIFY changed)
    Q_PROPERTY(bool departed READ departed NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
public:
    explicit WelcomeCurtainModel(QObject* parent = nullptr);
    ~WelcomeCurtainModel() override;

    bool waitsForData() const { return m_curtain->waitsForData(); }
    void setWaitsForData(bool v) { m_curtain->setWaitsForData(v); }
    bool isReady() const { return m_curtain->isReady(); }
    void setIsReady(bool v) { m_curtain->setIsReady(v); }
    double spread() const { return m_curtain->spread(); }
    bool marksIn() const { return m_curtain->marksIn(); }
    bool named() const { return m_curtain->named(); }
    bool leaving() const { return m_curtain->leaving(); }
    bool impact() const { return m_curtain->impact(); }
    bool departed() const { return m_curtain->departed(); }
    bool reduceMotion() const { return m_curtain->reduceMotion(); }
    QString accessibleName() const { return m_curtain->accessibleName(); }

    // The curtain came on screen.
    Q_INVOKABLE void run(bool reduceMotion) { m_curtain->run(reduceMotion); }
    // The fill level and the surface's phase now (for each frame of the fill clock).
    Q_INVOKABLE double level() const { return m_curtain->level(); }
    Q_INVOKABLE double phase() const;

signals:
    void changed();
    void finished();

private:
    std::unique_ptr<ob::WelcomeCurtain> m_curtain;
};

// The product name filled to `level` with a liquid whose surface waves by `phase`.
class LiquidWordmark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY textChanged)
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY levelChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY colorsChanged)
public:
    explicit LiquidWordmark(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    double level() const { return m_level; }
    void setLevel(double level);
    double phase() const { return m_phase; }
    void setPhase(double phase);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor surfaceColor() const { return m_surfaceColor; }
    void setSurfaceColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void levelChanged();
    void colorsChanged();

private:
    void measure();

    QString m_text;
    QFont m_font;
    double m_level = 0;
    double m_phase = 0;
    QColor m_color;
    QColor m_surfaceColor;
};
