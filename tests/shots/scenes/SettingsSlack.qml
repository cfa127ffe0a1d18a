import QtQuick
import Plenwick.Core
import Plenwick.Views

// The Slack page: Acme synced with two hidden messages, Design Guild paused with a
// pasted token, and the token fallback open.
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
        view.router.select("slack")
        Qt.callLater(() => {
            const link = findByName(view, "tokenLink")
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
