import QtQuick
import Plenwick.Core
import Plenwick.Views

// The Linear page's settings, no setup running, the personal key open.
SettingsView {
    id: view
    pages: ({ general: generalPage, integrations: integrationsPage, linear: linearPage, slack: slackPage,
              github: githubPage })
    Component { id: generalPage; GeneralSettings {} }
    Component { id: integrationsPage; IntegrationsView {} }
    Component { id: linearPage; LinearSettings {} }
    Component { id: slackPage; SlackSettings {} }
    Component { id: githubPage; GitHubSettings {} }
    Component.onCompleted: {
        Store.integrations.showFirefliesKey = false
        Store.integrations.linearTeamNudge = undefined
        view.router.select("linear")
        Qt.callLater(() => {
            const link = findByName(view, "legacyKeyLink")
            if (link) link.open = true
        })
    }

    function findByName(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        const kids = item.children ?? []
        for (let i = 0; i < kids.length; ++i) {
            const found = findByName(kids[i], name)
            if (found) return found
        }
        return null
    }
}
