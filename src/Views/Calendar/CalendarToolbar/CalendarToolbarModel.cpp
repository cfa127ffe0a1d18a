/*
 * Turns the store's state into the toolbar's title and summary, and turns measured widths into a
 * density. Store signals all lead to refresh(), which rebuilds both texts, has the title's room
 * measured again if needed, and emits only for what changed. The title's room is itself one of the
 * widths, so a new mode, locale or font can also move the density.
 */
#include "Views/Calendar/CalendarToolbar/CalendarToolbarModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <QFontMetricsF>
#include <QSet>

#include <cmath>

namespace {

// The main text's width as the title lays it out: rounded up, one point to spare.
double laidOut(double advance) { return std::ceil(advance) + 1; }
// The space between the main text and the year.
constexpr double kYearSpacing = 8;

}  // namespace

CalendarToolbarModel::CalendarToolbarModel(QObject* parent) : QObject(parent) {}

QObject* CalendarToolbarModel::store() const { return m_store; }

void CalendarToolbarModel::setStore(QObject* object) {
    // An object of another type casts to null and so clears the store.
    AppStore* store = qobject_cast<AppStore*>(object);
    if (store == m_store) return;
    // The store and its two parts are separate senders, so each needs its own disconnect;
    // otherwise the old store would go on triggering refresh().
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->navigationPart(), nullptr, this, nullptr);
        disconnect(m_store->eventsPart(), nullptr, this, nullptr);
    }
    m_store = store;
    if (store) {
        CalendarNavigation* nav = store->navigationPart();
        for (auto signal : {&CalendarNavigation::calendarModeChanged, &CalendarNavigation::selectedDateChanged,
                            &CalendarNavigation::weekAnchorChanged})
            connect(nav, signal, this, &CalendarToolbarModel::refresh);
        connect(store->eventsPart(), &CalendarEvents::derivedVersionChanged, this, &CalendarToolbarModel::refresh);
        connect(store, &AppStore::settingsChanged, this, &CalendarToolbarModel::refresh);
        connect(store, &AppStore::todayChanged, this, &CalendarToolbarModel::refresh);
    }
    emit storeChanged();
    // Runs for a null store as well, which empties the title and the summary.
    refresh();
}

void CalendarToolbarModel::setHeldEventKeys(const QStringList& keys) {
    if (keys == m_held) return;
    m_held = keys;
    emit heldEventKeysChanged();
    refresh();
}

void CalendarToolbarModel::refresh() {
    toolbar::TitleParts title;
    QString summary;
    if (m_store) {
        CalendarNavigation* nav = m_store->navigationPart();
        const CalendarMode mode = nav->calendarMode();
        const Calendar calendar = Calendar::current();
        // Stays empty in month mode, where the title comes from the selected date and there is no
        // summary.
        QList<QDateTime> displayed;
        if (mode == CalendarMode::week)
            displayed = nav->gridDays(nav->weekAnchor(), 0, m_store->settings().hideWeekends ? 5 : 7);
        else if (mode == CalendarMode::day) displayed = {nav->selectedDate()};
        title = toolbar::titleParts(mode, nav->selectedDate(), displayed, calendar, Fmt::locale());
        QList<QList<CalendarEvent>> byDay;
        if (mode != CalendarMode::month)
            for (const QDateTime& day : displayed) byDay.append(m_store->eventsPart()->myTimedEvents(day));
        summary = toolbar::summaryText(mode, byDay, QSet<QString>(m_held.begin(), m_held.end()));
    }
    // Must come before the early return below: the room depends on mode and locale, and these can
    // change while the texts stay equal.
    updateTitleRoom();
    // Compared before m_summary is overwritten. Density depends on whether there is a summary, not
    // on its wording; its width arrives through setSummaryWidth().
    const bool densityMayMove = summary.isEmpty() != m_summary.isEmpty();
    if (title == m_title && summary == m_summary) return;
    m_title = title;
    m_summary = summary;
    emit textsChanged();
    if (densityMayMove) emit densityChanged();
}

void CalendarToolbarModel::setTitleFont(const QFont& font) {
    if (font == m_titleFont) return;
    m_titleFont = font;
    // Clearing the mode makes the check in updateTitleRoom() fail, so the new font is measured
    // although mode and locale are the same.
    m_roomMode.reset();
    updateTitleRoom();
}

void CalendarToolbarModel::setYearFont(const QFont& font) {
    if (font == m_yearFont) return;
    m_yearFont = font;
    m_roomMode.reset();
    updateTitleRoom();
}

// A main text of 120.3 and a year of 32.5 give 122 + 8 + 33 = 163.
double CalendarToolbarModel::titleRoom() const { return laidOut(m_room.main) + kYearSpacing + std::ceil(m_room.year); }

double CalendarToolbarModel::shortTitleRoom() const { return laidOut(m_room.main); }

void CalendarToolbarModel::updateTitleRoom() {
    // Fonts may be set before there is a store; m_roomMode is still empty then, so the first
    // refresh() with a store measures them.
    if (!m_store) return;
    const CalendarMode mode = m_store->navigationPart()->calendarMode();
    const QLocale locale = Fmt::locale();
    if (m_roomMode == mode && m_roomLocale == locale) return;
    m_roomMode = mode;
    m_roomLocale = locale;
    const QFontMetricsF mainMetrics(m_titleFont);
    const QFontMetricsF yearMetrics(m_yearFont);
    m_room = toolbar::titleRoom(
        mode, locale, [&](const QString& text) { return mainMetrics.horizontalAdvance(text); },
        [&](const QString& text) { return yearMetrics.horizontalAdvance(text); });
    emit titleRoomChanged();
    // Emits densityChanged only when the room really differs from the stored title width.
    setMeasured(m_widths.title, titleRoom());
}

void CalendarToolbarModel::setWidth(double width) {
    if (qFuzzyCompare(width, m_width)) return;
    m_width = width;
    emit densityChanged();
}

void CalendarToolbarModel::setMeasured(double& field, double width) {
    // qFuzzyCompare is relative and does not work against zero, so both sides are shifted by 1; a
    // width of 0 is a real value here, as for an absent options button.
    if (qFuzzyCompare(width + 1, field + 1)) return;
    field = width;
    emit densityChanged();
}

// Worked out on each read. With the starting widths, full needs 800 points, no summary 616 and
// compact 481; an empty summary is already full at 616.
int CalendarToolbarModel::density() const { return int(toolbar::density(m_widths, m_width, m_summary.isEmpty())); }
