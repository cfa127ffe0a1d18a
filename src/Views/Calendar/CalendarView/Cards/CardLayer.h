#pragma once

// The cards of one day column, made from C++: one RestCard per row of the
// column's model, placed on the row's frame and stacked by cards::columnZ, and
// kept in step with the rows as they come, go, move and change. The layer
// watches the selection, the drag and the landings once for all its cards and
// tells each card what concerns it; a card makes its full live card from the
// layer's components while anything happens to it. A card carried past the
// drag threshold travels on the grid's drag layer.

#include "RestCard.h"
#include "Views/Calendar/CalendarView/Grid/DayColumnModel.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class Cards;
class DragController;
class QQmlComponent;

class CardLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DayColumnModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The full cards: an EventBlock and a TaskBlock. They may still be compiling:
    // cards that want them meanwhile get them once they are ready.
    Q_PROPERTY(QQmlComponent* eventCard READ eventCard WRITE setEventCard NOTIFY componentsChanged)
    Q_PROPERTY(QQmlComponent* taskCard READ taskCard WRITE setTaskCard NOTIFY componentsChanged)
    // The spring a resting card's height follows to a new height.
    Q_PROPERTY(QQmlComponent* heightMotion MEMBER m_heightMotion NOTIFY componentsChanged)
    // Where a dragged card's ghost travels (the grid's drag layer).
    Q_PROPERTY(QQuickItem* dragLayer MEMBER m_dragLayer NOTIFY dragLayerChanged)
    Q_PROPERTY(QVariant day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(bool dayView READ dayView WRITE setDayView NOTIFY dayViewChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(double pixelRatio READ pixelRatio WRITE setPixelRatio NOTIFY pixelRatioChanged)
    Q_PROPERTY(bool reduceMotion MEMBER m_reduceMotion NOTIFY reduceMotionChanged)

public:
    explicit CardLayer(QQuickItem* parent = nullptr);
    ~CardLayer() override;

    DayColumnModel* model() const { return m_model; }
    void setModel(DayColumnModel* model);
    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariant day() const { return m_day; }
    void setDay(const QVariant& day);
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    bool dayView() const { return m_dayView; }
    void setDayView(bool dayView);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    double pixelRatio() const { return m_pixelRatio; }
    void setPixelRatio(double ratio);
    QQmlComponent* eventCard() const { return m_eventCard; }
    void setEventCard(QQmlComponent* component);
    QQmlComponent* taskCard() const { return m_taskCard; }
    void setTaskCard(QQmlComponent* component);

    // The column's cards in the model's order.
    const QList<RestCard*>& cards() const { return m_cards; }
    // The model's row of a card (a dayColumnCard), or undefined.
    QVariant rowOf(const RestCard* card) const;
    // A card's full live card, made with its values; null without a ready
    // component (a pressed card waits for the one still compiling).
    QQuickItem* makeLiveCard(RestCard* card);

signals:
    void modelChanged();
    void storeChanged();
    void componentsChanged();
    void dragLayerChanged();
    void dayChanged();
    void textScaleChanged();
    void dayViewChanged();
    void darkChanged();
    void nowChanged();
    void pixelRatioChanged();
    void reduceMotionChanged();
    // A card's resize grip shows for the first time: give it its colour.
    void gripWanted(RestCard* card);

protected:
    void componentComplete() override;

private:
    void setComponent(QPointer<QQmlComponent>& member, QQmlComponent* component);
    void updateLives();
    void rebuild();
    void clear();
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void moveRows(int start, int end, int destination);
    void changeRows(int first, int last);
    RestCard* makeCard(int row);
    void place(RestCard* card, const DayColumnCard& row, bool animate);
    void restack();
    void restack(RestCard* card, int row);
    void watchActivity();
    // Marks the cards of the assistant's held blocks, and gives events the brief's notes.
    void watchHeld();
    void markHeld();
    bool isHeld(const QString& key) const;
    void markNotes();
    std::optional<QString> noteOf(const QString& key) const;
    void updateActivity();
    void updateActivity(RestCard* card);
    void destroyCard(RestCard* card);
    void startDrag(RestCard* card, QPointF press, QPointF at);
    void moveDrag(RestCard* card, QPointF at);
    void endDrag(RestCard* card);

    QPointer<DayColumnModel> m_model;
    QPointer<AppStore> m_store;
    QMetaObject::Connection m_heldWatch;
    QMetaObject::Connection m_heldTasksWatch;
    QMetaObject::Connection m_notesWatch;
    QPointer<Cards> m_cardRules;
    QPointer<DragController> m_drag;
    QPointer<QQmlComponent> m_eventCard;
    QPointer<QQmlComponent> m_taskCard;
    QPointer<QQmlComponent> m_heightMotion;
    QPointer<QQuickItem> m_dragLayer;
    QList<RestCard*> m_cards;
    // Draws the texts of the cards that can share their draws (made after the list it reads).
    RestCardTexts* m_texts;
    // The card whose drag travels on the drag layer.
    QPointer<RestCard> m_carrying;
    QList<QMetaObject::Connection> m_watch;
    QVariant m_day;
    QDateTime m_now;
    double m_textScale = 1;
    double m_pixelRatio = 1;
    bool m_dayView = false;
    bool m_dark = false;
    bool m_reduceMotion = false;
    bool m_complete = false;
};
