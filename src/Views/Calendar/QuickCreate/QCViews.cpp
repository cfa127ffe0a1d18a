/*
 * Offers the QC rules to QML, filling in Calendar::current() where they need a calendar and
 * wrapping their rows in variant lists. Only the session, the preview title and the stretched
 * prompt depend on the store, through its selection part, whose change signals are passed on as
 * this object's own. Without a store the first two fall back to defaults and the stretch does
 * nothing, while the other calls work as usual.
 */
#include "Views/Calendar/QuickCreate/QCViews.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Calendar/CalendarView/Month/MonthMatrix.h"
#include "Views/Calendar/QuickCreate/QC.h"

using namespace Qt::StringLiterals;

QCViews::QCViews(AppStore* store, QObject* parent) : QObject(parent), m_store(store) {
    if (!store) return;
    // previewTitle() is computed from the look at each read, so this signal is what tells a
    // binding to read it again.
    connect(store->selectionPart(), &Selection::quickCreateLookChanged, this, &QCViews::previewTitleChanged);
    connect(store->selectionPart(), &Selection::quickCreateSessionChanged, this, &QCViews::sessionChanged);
}

QString QCViews::session() const {
    return m_store ? m_store->selectionPart()->quickCreateSession().toString(QUuid::WithoutBraces) : QString();
}

QCViews* QCViews::create(QQmlEngine* engine, QJSEngine* script) {
    return new QCViews(AppStore::create(engine, script));
}

QString QCViews::range(const QDateTime& start, const QDateTime& end) const { return QC::range(start, end); }
QString QCViews::dayFormat(const QDateTime& day) const { return QC::dayFormat().string(day); }
QString QCViews::whenFieldName(const QString& field, const QDateTime& start, const QDateTime& end) const {
    return QC::whenFieldName(field, start, end);
}
QString QCViews::freeLabel(const QDateTime& time, const QDateTime& relativeTo) const {
    return QC::freeLabel(time, relativeTo);
}

double QCViews::popoverX(double fieldLeft, double fieldWidth, double popoverWidth, double areaWidth,
                         double inset) const {
    return QC::popoverX(fieldLeft, fieldWidth, popoverWidth, areaWidth, inset);
}

namespace {

std::optional<QDateTime> lowerBound(const QVariant& after) {
    // QML's undefined and null both mean no bound, and so does a value that gives no valid time.
    // The list then covers the whole day and carries no durations.
    if (after.isValid() && !after.isNull() && after.toDateTime().isValid()) return after.toDateTime();
    return std::nullopt;
}

}  // namespace

double QCViews::timeListWidth(const QDateTime& day, const QDateTime& selected, const QVariant& after) const {
    const std::optional<QDateTime> from = lowerBound(after);
    // Builds the same rows as timeRows() does for these arguments, since only the rows tell
    // whether a zone has to fit. Both must read the bound through lowerBound(), or the width would
    // not match the list.
    return QC::timeListWidth(QC::timeRows(day, selected, from, Calendar::current()), from.has_value());
}

QVariantList QCViews::timeRows(const QDateTime& day, const QDateTime& selected, const QVariant& after) const {
    const std::optional<QDateTime> from = lowerBound(after);
    QVariantList rows;
    // A missing duration becomes an empty string for QML. The zone flag is not passed on; its
    // effect on the width comes from timeListWidth().
    for (const QC::TimeRow& row : QC::timeRows(day, selected, from, Calendar::current()))
        rows.append(
            QVariant::fromValue(QCTimeOption{row.time, row.text, row.duration.value_or(QString()), row.marked}));
    return rows;
}

QVariantList QCViews::pickerDays(const QDateTime& month, const QDateTime& selected, const QDateTime& today) const {
    QVariantList days;
    for (const QC::PickerDay& d : QC::pickerDays(month, selected, today, Calendar::current()))
        days.append(QVariant::fromValue(QCPickerDay{d.day, d.number, d.label, d.inMonth, d.chosen, d.today}));
    return days;
}

QVariantList QCViews::shortcuts(const QDateTime& today, const QDateTime& selected) const {
    QVariantList out;
    for (const QC::Shortcut& s : QC::shortcuts(today, selected, Calendar::current()))
        out.append(QVariant::fromValue(QCDayShortcut{s.title, s.day, s.on}));
    return out;
}

QStringList QCViews::weekdayLetters() const {
    // Uses the current calendar, as pickerDays() does, so the letters and the grid below them
    // follow the same settings.
    return month::weekdaySymbols(Calendar::current(), Fmt::locale(), false, QLocale::NarrowFormat);
}

QString QCViews::monthTitle(const QDateTime& month) const { return Fmt::monthYearFull().string(month); }
QDateTime QCViews::startOfMonth(const QDateTime& t) const { return Calendar::current().startOfMonth(t); }
QDateTime QCViews::monthStep(const QDateTime& month, int step) const {
    return QC::monthStep(month, step, Calendar::current());
}

QString QCViews::previewTitle() const {
    // With no store there is no look, and the title is the one for a new event.
    return QC::previewTitle(m_store ? m_store->selectionPart()->quickCreateLook() : std::nullopt);
}

kit::MotionCurve QCViews::titleFade() const {
    static const kit::MotionCurve fade = kit::MotionCurve::easeOut(0.16);
    return fade;
}

double QCViews::previewHeight(double durationMinutes, double hourHeight) const {
    return QC::previewHeight(durationMinutes, hourHeight);
}

void QCViews::stretchPrompt(int base, double dy, double hourHeight, const QDateTime& start, const QDateTime& day) {
    if (!m_store) return;
    Selection& selection = *m_store->selectionPart();
    const auto& prompt = selection.slotPrompt();
    if (!prompt) return;
    // `base` and `dy` both count from the drag's start, so each call works out the duration afresh
    // and rounding does not add up over many moves. With base 30 and 48 points an hour, a dy from
    // 6 to just under 18 gives 45, if the day has room.
    const qint64 stretched = QC::stretchedDuration(base, dy, hourHeight, start, day, Calendar::current());
    // Pointer moves within one quarter hour change nothing: no tick, no write.
    if (prompt->duration == stretched) return;
    // Reached only when the duration changes, so a drag held against the day's end or the
    // 15-minute floor does not keep ticking.
    Haptics::shared().perform(u"alignment"_s);
    selection.setPromptDuration(stretched);
}
