#pragma once

// The calendar toolbar's texts and density for QML: follows the store's mode,
// selected day, week, settings and events, and the widths the toolbar measures.

#include "Views/Calendar/CalendarToolbar/ToolbarDensity.h"
#include "Views/Calendar/CalendarToolbar/ToolbarTexts.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;

class CalendarToolbarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The central store (Store).
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // Keys of the events the assistant holds as focus time; they count as focus, not meetings.
    Q_PROPERTY(QStringList heldEventKeys READ heldEventKeys WRITE setHeldEventKeys NOTIFY heldEventKeysChanged)

    Q_PROPERTY(QString titleMain READ titleMain NOTIFY textsChanged)
    // Empty when the title has no year.
    Q_PROPERTY(QString titleYear READ titleYear NOTIFY textsChanged)
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY textsChanged)
    // The whole title, year included, as the page's heading to a screen reader.
    Q_PROPERTY(QString titleSpoken READ titleSpoken NOTIFY textsChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY textsChanged)

    // The fonts of the title's main text and of its year.
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont NOTIFY titleRoomChanged)
    Q_PROPERTY(QFont yearFont READ yearFont WRITE setYearFont NOTIFY titleRoomChanged)
    // The room the title takes in the current mode, year included or not: the
    // widest title of any period, so stepping never moves the buttons beside it.
    Q_PROPERTY(double titleRoom READ titleRoom NOTIFY titleRoomChanged)
    Q_PROPERTY(double shortTitleRoom READ shortTitleRoom NOTIFY titleRoomChanged)

    // Measured widths (points); the title's is its room, year included.
    Q_PROPERTY(double width MEMBER m_width WRITE setWidth NOTIFY densityChanged)
    Q_PROPERTY(double titleWidth READ titleWidth NOTIFY densityChanged)
    Q_PROPERTY(double summaryWidth READ summaryWidth WRITE setSummaryWidth NOTIFY densityChanged)
    Q_PROPERTY(double stepperWidth READ stepperWidth WRITE setStepperWidth NOTIFY densityChanged)
    Q_PROPERTY(double optionsWidth READ optionsWidth WRITE setOptionsWidth NOTIFY densityChanged)
    Q_PROPERTY(double segmentedWidth READ segmentedWidth WRITE setSegmentedWidth NOTIFY densityChanged)
    Q_PROPERTY(double menuWidth READ menuWidth WRITE setMenuWidth NOTIFY densityChanged)
    Q_PROPERTY(double newFullWidth READ newFullWidth WRITE setNewFullWidth NOTIFY densityChanged)
    Q_PROPERTY(double newIconWidth READ newIconWidth WRITE setNewIconWidth NOTIFY densityChanged)
    // 0 full, 1 without the summary, 2 compact, 3 tight.
    Q_PROPERTY(int density READ density NOTIFY densityChanged)

public:
    explicit CalendarToolbarModel(QObject* parent = nullptr);

    QObject* store() const;
    void setStore(QObject* store);
    QStringList heldEventKeys() const { return m_held; }
    void setHeldEventKeys(const QStringList& keys);

    QString titleMain() const { return m_title.main; }
    QString titleYear() const { return m_title.year.value_or(QString()); }
    QString titleSpoken() const { return m_title.spoken(); }
    QString titleKey() const { return m_title.key(); }
    QString summaryText() const { return m_summary; }

    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    QFont yearFont() const { return m_yearFont; }
    void setYearFont(const QFont& font);
    double titleRoom() const;
    double shortTitleRoom() const;

    void setWidth(double width);
    double titleWidth() const { return m_widths.title; }
    double summaryWidth() const { return m_widths.summary; }
    void setSummaryWidth(double w) { setMeasured(m_widths.summary, w); }
    double stepperWidth() const { return m_widths.stepper; }
    void setStepperWidth(double w) { setMeasured(m_widths.stepper, w); }
    double optionsWidth() const { return m_widths.options; }
    void setOptionsWidth(double w) { setMeasured(m_widths.options, w); }
    double segmentedWidth() const { return m_widths.segmented; }
    void setSegmentedWidth(double w) { setMeasured(m_widths.segmented, w); }
    double menuWidth() const { return m_widths.menu; }
    void setMenuWidth(double w) { setMeasured(m_widths.menu, w); }
    double newFullWidth() const { return m_widths.newFull; }
    void setNewFullWidth(double w) { setMeasured(m_widths.newFull, w); }
    double newIconWidth() const { return m_widths.newIcon; }
    void setNewIconWidth(double w) { setMeasured(m_widths.newIcon, w); }
    int density() const;

    // Recomputes the texts now.
    Q_INVOKABLE void refresh();

signals:
    void storeChanged();
    void heldEventKeysChanged();
    void textsChanged();
    void titleRoomChanged();
    void densityChanged();

private:
    void setMeasured(double& field, double width);
    // Measures the title's room again when the mode, the locale or a font changed.
    void updateTitleRoom();

    QPointer<AppStore> m_store;
    QStringList m_held;
    toolbar::TitleParts m_title;
    QFont m_titleFont;
    QFont m_yearFont;
    std::optional<CalendarMode> m_roomMode;
    QLocale m_roomLocale;
    toolbar::TitleRoom m_room;
    QString m_summary;
    toolbar::Widths m_widths;
    double m_width = 1200;
};
