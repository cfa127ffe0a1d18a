import QtQuick
import Plenwick.Core
import Plenwick.Views

// The settings window on Integrations: Ana's Google account, her Outlook account to
// reconnect, Slack synced and paused, Linear set up and new, GitHub whose last sync
// failed, Fireflies whose key must be renewed.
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
        view.router.select("integrations")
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
