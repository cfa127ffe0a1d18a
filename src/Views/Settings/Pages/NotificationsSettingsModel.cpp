/*
 * Turns the store's settings and the notifier's permission state into the values of the
 * Notifications page, and writes the user's choices back. A digest is stored as a flag and a
 * minute of the day, but the page handles it as one number in which a negative value means off;
 * `digestValue` joins the two and the setters split them again. Turning on a digest or a source of
 * new tasks also looks at the permission again. Every change reaches the page through the single
 * `changed` signal.
 */
#include "Views/Settings/Pages/NotificationsSettingsModel.h"

#include "Store/AppStore.h"
#include "Store/Notify/Notifier.h"
#include "Views/Settings/Pages/TasksEventsSettingsModel.h"

#include "Views/Settings/Chrome/SettingsKit.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace notificationsRules {

// With 5, 12 and 480 the loop gives 300 to 720 in steps of 30, which are 15 times, and -1 makes 16
// entries. A stored 495 is none of them, so it is added and sorted in between 480 and 510.
QList<int> digestOptions(int firstHour, int lastHour, qint64 stored) {
    QList<int> times;
    for (int m = firstHour * 60; m <= lastHour * 60; m += 30) times << m;
    // The range is checked before the value is narrowed to `int`; a stored time outside the day
    // gets no entry of its own.
    if (stored >= 0 && stored <= 1440 && !times.contains(int(stored))) {
        times << int(stored);
        std::sort(times.begin(), times.end());
    }
    times.prepend(-1);
    return times;
}

QString digestTitle(int value) { return value < 0 ? u"Off"_s : tasksEventsRules::minuteLabel(value); }

// Clamping keeps an enabled digest from ever reading as off: a stored -5 gives 0, not a negative
// number. It also happens in 64 bits, before the conversion to `int`.
int digestValue(bool enabled, qint64 minutes) { return enabled ? int(std::clamp<qint64>(minutes, 0, 1440)) : -1; }

}  // namespace notificationsRules

namespace {

QVariantList digestOptionList(const QList<int>& values) {
    QVariantList out;
    for (int v : values) out << QVariant::fromValue(SettingsOption{v, notificationsRules::digestTitle(v)});
    return out;
}

}  // namespace

NotificationsSettingsModel::NotificationsSettingsModel(QObject* parent) : QObject(parent) {}

NotificationsSettingsModel::~NotificationsSettingsModel() = default;

AppStore* NotificationsSettingsModel::store() const { return m_store; }

void NotificationsSettingsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        // The notifier is a sender of its own, so dropping the store's connections does not drop
        // this one. It is reached through the old store and must be released before `m_store` is
        // replaced.
        disconnect(m_store->notifierPart(), nullptr, this, nullptr);
    }
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::settingsChanged, this, &NotificationsSettingsModel::changed);
        connect(m_store, &AppStore::derivedVersionChanged, this, &NotificationsSettingsModel::changed);
        connect(m_store->notifierPart(), &Notifier::authorizationChanged, this, &NotificationsSettingsModel::changed);
        // A permission changed while the window was elsewhere shows at once.
        m_store->notifierPart()->refreshAuthorization();
    }
    emit changed();
}

QVariantList NotificationsSettingsModel::briefOptions() const {
    // Without a store 480 stands in, which is 8:00 and already one of the half hours, so the list
    // gains no extra entry. The wrap-up's 1020, 17:00, works the same way.
    return digestOptionList(
        notificationsRules::digestOptions(5, 12, m_store ? m_store->settings().morningBriefMinutes : 480));
}

QVariantList NotificationsSettingsModel::wrapUpOptions() const {
    return digestOptionList(
        notificationsRules::digestOptions(14, 22, m_store ? m_store->settings().eodSummaryMinutes : 1020));
}

int NotificationsSettingsModel::briefValue() const {
    if (!m_store) return -1;
    return notificationsRules::digestValue(m_store->settings().morningBriefEnabled,
                                           m_store->settings().morningBriefMinutes);
}

int NotificationsSettingsModel::wrapUpValue() const {
    if (!m_store) return -1;
    return notificationsRules::digestValue(m_store->settings().eodSummaryEnabled,
                                           m_store->settings().eodSummaryMinutes);
}

bool NotificationsSettingsModel::notificationsOff() const {
    // Only an explicit denial counts; without a store, or in another authorization state, the
    // answer is false.
    return m_store && m_store->notifierPart()->authorization() == Notifier::Authorization::denied;
}

bool NotificationsSettingsModel::hasLinear() const { return m_store && !m_store->linearConnections().isEmpty(); }
bool NotificationsSettingsModel::hasSlack() const { return m_store && !m_store->slackConnections().isEmpty(); }
bool NotificationsSettingsModel::hasGitHub() const { return m_store && !m_store->githubConnections().isEmpty(); }

// Maps the name the page sends to a settings member. An unknown name leaves before anything is
// written or the permission is looked at.
void NotificationsSettingsModel::setSwitch(const QString& field, bool on) {
    if (!m_store) return;
    static const QList<std::pair<QString, bool AppSettings::*>> fields{
        {u"notifyEventStarts"_s, &AppSettings::notifyEventStarts},
        {u"notifyInvites"_s, &AppSettings::notifyInvites},
        {u"remindUnansweredInvites"_s, &AppSettings::remindUnansweredInvites},
        {u"notifyNewLinearTasks"_s, &AppSettings::notifyNewLinearTasks},
        {u"notifyNewSlackTasks"_s, &AppSettings::notifyNewSlackTasks},
        {u"notifyNewGitHubTasks"_s, &AppSettings::notifyNewGitHubTasks},
    };
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; });
    if (it == fields.end()) return;
    AppSettings s = m_store->settings();
    s.*(it->second) = on;
    m_store->setSettings(s);
    // Only the sources ask; the meeting and invitation switches just write.
    if (on && field.startsWith(u"notifyNew"_s)) askPermission();
}

void NotificationsSettingsModel::setBrief(int value) {
    if (!m_store) return;
    AppSettings s = m_store->settings();
    if (value < 0) {
        s.morningBriefEnabled = false;
        m_store->setSettings(s);
        return;
    }
    // Two writes, in this order: the time first with the flag as it was, then the flag. Choosing
    // 540 while the digest is off at 480 stores 540 and off, then 540 and on, so the digest is
    // never switched on with the old time.
    s.morningBriefMinutes = std::min(value, 1440);
    m_store->setSettings(s);
    s.morningBriefEnabled = true;
    m_store->setSettings(s);
    askPermission();
}

void NotificationsSettingsModel::setWrapUp(int value) {
    if (!m_store) return;
    AppSettings s = m_store->settings();
    // Only the flag changes here, so the stored time survives and is still offered among the
    // options.
    if (value < 0) {
        s.eodSummaryEnabled = false;
        m_store->setSettings(s);
        return;
    }
    s.eodSummaryMinutes = std::min(value, 1440);
    m_store->setSettings(s);
    s.eodSummaryEnabled = true;
    m_store->setSettings(s);
    askPermission();
}

void NotificationsSettingsModel::askPermission() {
    // The desktop grants notifications while its service is there: looking again is the request.
    if (m_store) m_store->notifierPart()->refreshAuthorization();
}
