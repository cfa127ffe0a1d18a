import QtQuick
import Plenwick.Core
import Plenwick.Views

// The Fireflies key sheet for a new account over the Integrations page.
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
        Store.integrations.linearTeamNudge = undefined
        view.router.select("integrations")
        Qt.callLater(() => Store.integrations.showFirefliesKey = true)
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
