/*
 * Writes changed tasks into the scene's store and hands an assistant to panel models, remembering
 * in m_tasks the list from before the first change and in m_models who received the assistant. The
 * two setup calls are independent and may come in either order. release() undoes both, and the
 * destructor runs it again.
 */
#include "MenuBarShots.h"
#include "SceneStore.h"

#include "Store/AppStore.h"
#include "Support/Calendar.h"
#include "Views/MenuBar/MenuBarModel.h"

using namespace Qt::StringLiterals;

MenuBarShots::~MenuBarShots() { release(); }

void MenuBarShots::attach(QObject* model) {
    auto* menu = qobject_cast<MenuBarModel*>(model);
    if (!menu) return;
    if (m_triage.items.isEmpty()) {
        m_triage.items = {
            FixtureTriage::item(u"triage-slack"_s, PlenwickTriageSource::slack, u"Dana asked for the offsite agenda"_s,
                                u"#design \u00B7 9:48"_s, u"https://slack.example/archives/C01/p1736850480"_s),
            FixtureTriage::item(u"triage-github"_s, PlenwickTriageSource::github, u"Review: calendar sync retry"_s,
                                u"plenwick/app #91"_s),
        };
        m_triage.drafts = true;
    }
    menu->setAssistant(&m_triage);
    m_models << model;
}

void MenuBarShots::layDueTasks() {
    AppStore* s = sceneStore();
    if (!s) return;
    // Saved by the first call alone, so a repeated call still starts from the untouched list.
    if (!m_tasks) m_tasks = s->tasks();
    QList<TaskItem> tasks = *m_tasks;
    const QDateTime today = Calendar::current().startOfDay(s->now());
    for (TaskItem& t : tasks) {
        if (t.title == u"Write the release notes"_s) t.scheduledStart = today.addSecs(8 * 3600 + 30 * 60).toUTC();
        if (t.title == u"Reply to Sam about the icons"_s) t.scheduledStart = today.addSecs(9 * 3600).toUTC();
        if (t.title == u"Fix the calendar sync retry"_s) t.dueDate = today.addDays(-1).toUTC();
    }
    s->setTasks(tasks);
}

void MenuBarShots::release() {
    // A model QML has already destroyed reads as null here and is skipped; a living one must let
    // go of m_triage, which dies with this object.
    for (const QPointer<QObject>& model : std::as_const(m_models))
        if (auto* menu = qobject_cast<MenuBarModel*>(model.data())) menu->setAssistant(nullptr);
    m_models.clear();
    if (AppStore* s = sceneStore(); s && m_tasks) s->setTasks(*m_tasks);
    m_tasks.reset();
}
