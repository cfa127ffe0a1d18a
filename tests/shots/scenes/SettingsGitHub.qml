import QtQuick
import Plenwick.Core
import Plenwick.Views

// The GitHub page: ana-lima's last sync failed; the repository list is open with
// its filter, one subscribed repository no longer visible.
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
        view.router.select("github")
        Qt.callLater(() => {
            const card = findByName(view, "githubCard_gh_4021")
            if (card) card.reposExpanded = true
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
