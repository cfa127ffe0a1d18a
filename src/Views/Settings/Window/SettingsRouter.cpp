/*
 * Turns the store's section into what the window shows, using a SettingsHistory for state and
 * signals for news. Selecting, going back and going forward only write a section to the store; the
 * page moves once the store's change signal reaches follow(). Sections without a page are swapped
 * for General on reading, so the history keeps the real ones. Apart from that, a chain of one-shot
 * timers mounts the remaining sections ahead of need.
 */
#include "Views/Settings/Window/SettingsRouter.h"

#include "Store/AppStore.h"
#include "Support/AsyncClock.h"

SettingsRouter::SettingsRouter(QObject* parent) : QObject(parent), m_clock(&async::Clock::system()) {}

SettingsRouter::~SettingsRouter() { stopPrewarm(); }

void SettingsRouter::setStore(AppStore* store) {
    if (store == m_store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::settingsSectionChanged, this, &SettingsRouter::follow);
        // The window comes on screen with the store's section; history and built pages stay.
        m_history.open(m_store->settingsSection());
        m_opened = true;
        emit shownChanged();
        emit mountedChanged();
        emit historyChanged();
    }
    emit storeChanged();
}

// The page shown, the sidebar selection and the built list all pass through pageOf(), so each is
// announced again although the history is untouched.
void SettingsRouter::setPages(const QStringList& pages) {
    if (pages == m_pages) return;
    m_pages = pages;
    emit pagesChanged();
    emit shownChanged();
    emit mountedChanged();
}

// m_prewarmStarted is never reset, so the build-ahead runs once per router and later activations
// start nothing.
void SettingsRouter::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    if (active && !m_prewarmStarted) {
        m_prewarmStarted = true;
        m_prewarmTimer = m_clock->startTimer(kPrewarmDelay, [this] {
            m_prewarmTimer = 0;
            // The order is taken when the delay ends, so it centres on the section shown by then.
            m_prewarmQueue = SettingsHistory::prewarmOrder(m_history.shown);
            prewarmStep();
        });
    } else if (!active && m_prewarmStarted) {
        // A wait cut short still builds what is left, without the pauses.
        const bool waiting = m_prewarmTimer != 0;
        stopPrewarm();
        // Steps are only scheduled while the queue has entries, so a pending timer with an empty
        // queue means the first delay was still running and no order existed yet.
        if (waiting && m_prewarmQueue.isEmpty()) m_prewarmQueue = SettingsHistory::prewarmOrder(m_history.shown);
        bool grew = false;
        for (SettingsSection section : std::as_const(m_prewarmQueue)) grew |= m_history.mount(section);
        m_prewarmQueue.clear();
        if (grew) emit mountedChanged();
    }
    emit activeChanged();
}

void SettingsRouter::prewarmStep() {
    while (!m_prewarmQueue.isEmpty()) {
        const SettingsSection next = m_prewarmQueue.takeFirst();
        // A section already visited costs no pause; the loop goes straight on to the next one.
        if (!m_history.mount(next)) continue;
        emit mountedChanged();
        if (!m_prewarmQueue.isEmpty())
            m_prewarmTimer = m_clock->startTimer(kPrewarmStep, [this] {
                m_prewarmTimer = 0;
                prewarmStep();
            });
        return;
    }
}

// A nonzero id means a wait is pending. The destructor needs this too, because the timer's
// callback captures this.
void SettingsRouter::stopPrewarm() {
    if (m_prewarmTimer) m_clock->stopTimer(m_prewarmTimer);
    m_prewarmTimer = 0;
}

QString SettingsRouter::shown() const { return settingsSections::id(m_history.shown); }

SettingsSection SettingsRouter::pageOf(SettingsSection section) const {
    if (m_pages.isEmpty() || m_pages.contains(settingsSections::id(section))) return section;
    return SettingsSection::general;
}

QString SettingsRouter::shownPage() const { return settingsSections::id(pageOf(m_history.shown)); }

// The page fallback comes before the row lookup: Slack without a page selects General's row, not
// Integrations'.
QString SettingsRouter::navSelection() const {
    return settingsSections::id(settingsRules::navRow(pageOf(m_history.shown)));
}

QStringList SettingsRouter::mounted() const {
    QStringList ids;
    for (SettingsSection section : m_history.mounted) {
        const QString id = settingsSections::id(pageOf(section));
        // Several sections without a page all map to General, which is listed once.
        if (!ids.contains(id)) ids << id;
    }
    return ids;
}

void SettingsRouter::follow() {
    if (!m_store) return;
    // react() reports only whether the page changed, so a newly built page shows up as a longer
    // list.
    const qsizetype mountedBefore = m_history.mounted.size();
    if (m_history.react(m_store->settingsSection())) {
        emit directionChanged();
        if (m_history.mounted.size() != mountedBefore) emit mountedChanged();
        emit shownChanged();
    }
    emit historyChanged();
}

void SettingsRouter::write(SettingsSection section) {
    if (m_store) m_store->setSettingsSection(section);
}

void SettingsRouter::select(const QString& id) {
    if (const auto section = settingsSections::fromId(id)) write(*section);
}

void SettingsRouter::goBack() {
    if (!m_store) return;
    const auto target = m_history.goBack(m_store->settingsSection());
    // The stacks have already moved, so this is told even when there is no section to write.
    emit historyChanged();
    if (target) write(*target);
}

void SettingsRouter::goForward() {
    if (!m_store) return;
    const auto target = m_history.goForward(m_store->settingsSection());
    emit historyChanged();
    if (target) write(*target);
}

QString SettingsRouter::title(const QString& id) const {
    const auto section = settingsSections::fromId(id);
    return section ? settingsSections::title(*section) : QString();
}

QString SettingsRouter::subtitle(const QString& id) const {
    const auto section = settingsSections::fromId(id);
    return section ? settingsRules::subtitle(*section) : QString();
}

bool SettingsRouter::hasCrumb(const QString& id) const {
    const auto section = settingsSections::fromId(id);
    return section && settingsRules::hasCrumb(*section);
}
