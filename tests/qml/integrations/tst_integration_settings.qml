import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The integration settings against the stand-in: Linear connected from the
// Integrations page lands fresh and opens on its setup, whose steps unlock with
// teams and columns and whose "Finish setup" celebrates; the toast away from
// the page; a pasted Slack token good and bad; a Fireflies key good and bad,
// managed and disconnected; GitHub subscriptions, the filter, "Unsubscribe all"
// and a disconnect through the confirmation; a finished setup's celebration
// waiting for a card that is out of sight.
Item {
    id: test
    width: 900
    height: 1400

    TestCase {
        name: "IntegrationSettings"
        when: windowShown

        Component { id: integrationsComponent; IntegrationsView { width: 720 } }
        Component { id: linearComponent; LinearSettings { width: 720 } }
        Component { id: slackComponent; SlackSettings { width: 720 } }
        Component { id: githubComponent; GitHubSettings { width: 720 } }
        Component { id: toastComponent; LinearTeamToast { width: 600 } }
        // The Slack page in a slot of its own, which counts the page's arrivals.
        Component {
            id: slackInSlotComponent
            Item {
                readonly property Item page: inner
                SettingsArrival.provides: true
                SettingsArrival.provideCount: 0
                SlackSettings { id: inner; width: 720 }
            }
        }
        // The settings window keeps a page it showed before: hidden and switched off.
        Component {
            id: besideCalendarsComponent
            Item {
                readonly property Item page: shown
                IntegrationsView { id: shown; width: 720 }
                Item {
                    visible: false
                    enabled: false
                    CalendarsSettings { width: 720 }
                }
            }
        }

        // A Linear page where it cannot be seen: on a hidden page, and in a window not shown.
        Component {
            id: hiddenPageComponent
            Item {
                readonly property Item page: inner
                property alias shownNow: holder.visible
                Item {
                    id: holder
                    visible: false
                    LinearSettings { id: inner; width: 720 }
                }
            }
        }
        Component {
            id: hiddenWindowComponent
            Window {
                readonly property Item page: inner
                width: 760
                height: 900
                visible: false
                LinearSettings { id: inner; width: 720 }
            }
        }

        function initTestCase() {
            if (!IntegrationsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(IntegrationsTest.resetServer())
            verify(IntegrationsTest.createUser("owner@example.com", "a password long enough"))
            IntegrationsTest.signIn("owner@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
        }

        function init() {
            if (!IntegrationsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
        }

        function rowOf(page, id) { return findChild(page, "row_" + id) }

        function test_1_linearFromIntegrations() {
            const page = createTemporaryObject(integrationsComponent, test)
            const add = findChild(findChild(page, "addTool"), "addLabel")
            compare(add.text, "Add Linear or GitHub")
            mouseClick(add)
            const menu = findChild(findChild(page, "addTool"), "addMenu")
            tryCompare(menu, "opened", true)
            mouseClick(menu.itemAt(0))
            // Consent is given at once: the connection lands as a fresh row and the Linear page opens.
            tryVerify(() => IntegrationsTest.connectionIds("linear").length === 1, 30000, "the workspace is connected")
            const id = IntegrationsTest.connectionIds("linear")[0]
            tryCompare(Store, "isSigningIn", false, 20000)
            let row = null
            tryVerify(() => (row = rowOf(page, "l:" + id)) !== null, 10000)
            verify(row.fresh, "a connection added after the page came into view is fresh")
            compare(IntegrationsTest.section(), "linear")
            compare(Store.integrations.linearTeamNudge, id)

            verify(IntegrationsTest.seedLinearTeams())
            const linear = createTemporaryObject(linearComponent, test)
            const card = findChild(linear, "linearCard_" + id)
            verify(card)
            verify(findChild(card, "setupGroup").visible)
            verify(!findChild(card, "settingsGroups").visible)
            const step2 = findChild(card, "step2")
            const step3 = findChild(card, "step3")
            verify(!step2.unlocked)
            tryVerify(() => findChild(card, "team_Web") !== null, 20000, "the teams came back")
            compare(card.model.teams.countText, "none — nothing syncs")

            mouseClick(findChild(card, "team_Web"))
            tryVerify(() => step2.unlocked, 5000)
            verify(findChild(card, "step1").done)
            verify(!step3.unlocked)
            // One chip per column name, in workflow order.
            tryVerify(() => findChild(card, "column_Todo") !== null, 10000)
            tryVerify(() => step2.settled, 5000, "the columns have come into place")
            mouseClick(findChild(card, "column_Todo"))
            tryVerify(() => step3.unlocked, 5000)
            tryVerify(() => step3.settled, 5000, "the choices have come into place")

            mouseClick(findChild(card, "choice_done"))
            tryCompare(card.model, "onComplete", "done")
            // The setup gives way to the settings (at once here: these tests reduce motion).
            const forms = findChild(card, "cardForms")
            mouseClick(findChild(card, "finishSetup"))
            tryVerify(() => findChild(card, "celebration").item !== null, 5000, "the celebration plays")
            tryVerify(() => !findChild(card, "setupGroup").visible, 5000, "the setup has faded out")
            verify(findChild(card, "settingsGroups").visible)
            tryCompare(forms, "height", findChild(card, "settingsGroups").implicitHeight, 5000)
            compare(Store.integrations.linearTeamNudge, undefined)
            tryCompare(Store.integrations, "linearSetupJustFinished", undefined, 10000)
        }

        function test_2_toastAwayFromTheLinearPage() {
            const id = IntegrationsTest.connectionIds("linear")[0]
            const toast = createTemporaryObject(toastComponent, test)
            IntegrationsTest.setSection("linear")
            Store.integrations.linearTeamNudge = id
            verify(!toast.model.shown, "never over the Linear page")
            IntegrationsTest.setSection("slack")
            tryVerify(() => toast.model.shown && findChild(toast, "linearToast").opacity === 1)
            verify(toast.model.title.startsWith("Finish setting up "))
            mouseClick(findChild(toast, "toastSetUp"))
            compare(IntegrationsTest.section(), "linear")
            verify(!toast.model.shown)
            compare(Store.integrations.linearTeamNudge, id, "Set up keeps the reminder")
            IntegrationsTest.setSection("integrations")
            tryVerify(() => toast.model.shown && findChild(toast, "linearToast").opacity === 1)
            mouseClick(findChild(toast, "toastClose"))
            compare(Store.integrations.linearTeamNudge, undefined)
            verify(!toast.model.shown)
        }

        function test_3_pastedSlackToken() {
            const page = createTemporaryObject(slackComponent, test)
            findChild(page, "tokenLink").open = true
            const field = findChild(page, "tokenField")
            tryVerify(() => field.visible)
            const connect = findChild(page, "connectToken")
            verify(!connect.enabled, "a blank token cannot be sent")
            field.text = "xoxp-nobody-knows"
            verify(connect.enabled)
            mouseClick(connect)
            tryVerify(() => page.model.tokenStatus === "" && !Store.isSigningIn, 20000)
            compare(findChild(page, "pageError").text, "Slack rejected the sign-in. Reconnect Slack in Settings.")
            compare(field.text, "xoxp-nobody-knows", "the token stays to be corrected")
            compare(page.model.ids.length, 0)

            field.text = IntegrationsTest.goodSlackToken()
            mouseClick(connect)
            tryCompare(page.model, "tokenStatus", "Connected.", 20000)
            compare(field.text, "")
            compare(page.model.ids.length, 1)
            const card = findChild(page, "slackCard_" + page.model.ids[0])
            verify(card)
            verify(card.model.subtitle.indexOf("pasted token") >= 0)
            compare(findChild(page, "connectGroup").label, "Another workspace")

            // The capture emoji is stored without its colons.
            const emoji = findChild(card, "emojiField")
            emoji.text = ":eyes:"
            emoji.submitted()
            compare(card.model.emoji, "eyes")
            compare(emoji.text, ":eyes:")
        }

        // Back on the page, a refused emoji gives way to the stored one.
        function test_3b_theStoredEmojiComesBackWithThePage() {
            const slot = createTemporaryObject(slackInSlotComponent, test)
            const page = slot.page
            tryVerify(() => page.model.ids.length === 1, 10000)
            const card = findChild(page, "slackCard_" + page.model.ids[0])
            const emoji = findChild(card, "emojiField")
            compare(emoji.text, "eyes")
            emoji.text = "not an emoji!! <>"
            emoji.submitted()
            verify(card.model.emojiError !== "")
            compare(card.model.emoji, "eyes")
            compare(emoji.text, "not an emoji!! <>", "kept until the page comes back")
            slot.SettingsArrival.provideCount = 1
            compare(emoji.text, "eyes")
        }

        function test_4_firefliesKey() {
            verify(IntegrationsTest.post("/_dev/sim/fireflies/keys",
                                         { email: "fay@acme.example", apiKey: "ff-key-good-0123456789", name: "Fay" }) === 204)
            const page = createTemporaryObject(integrationsComponent, test)
            const add = findChild(page, "addFireflies")
            compare(add.text, "Add Fireflies")
            mouseClick(add)
            let sheet = null
            tryVerify(() => (sheet = findChild(page, "firefliesSheet")) !== null && sheet.opened, 5000)
            compare(sheet.model.title, "Connect Fireflies")
            const field = findChild(sheet, "keyField")
            const connect = findChild(sheet, "connectKey")
            field.text = "  123456789 "
            verify(!connect.enabled, "nine characters are not a key")
            field.text = "ff-key-wrong-0123456789"
            mouseClick(connect)
            tryVerify(() => !sheet.model.checking && sheet.model.errorText !== "", 20000)
            verify(findChild(sheet, "keyError").visible)
            compare(IntegrationsTest.connectionIds("fireflies").length, 0)

            field.text = "ff-key-good-0123456789\n"
            mouseClick(connect)
            tryVerify(() => findChild(page, "firefliesSheet") === null || !findChild(page, "firefliesSheet").visible, 20000)
            compare(Store.integrations.showFirefliesKey, false)
            tryVerify(() => IntegrationsTest.connectionIds("fireflies").length === 1, 10000)
            const id = IntegrationsTest.connectionIds("fireflies")[0]
            let row = null
            tryVerify(() => (row = rowOf(page, "f:" + id)) !== null, 10000)
            compare(findChild(page, "addFireflies").text, "Add another Fireflies account")

            // Manage: the two switches go straight to the store; Disconnect removes it.
            page.model.open("f:" + id)
            tryVerify(() => (sheet = findChild(page, "firefliesSheet")) !== null && sheet.opened, 5000)
            verify(sheet.model.manageMode)
            compare(sheet.model.title, "Fireflies · fay@acme.example")
            const everyone = findChild(sheet, "includesEveryone")
            verify(!everyone.isOn)
            everyone.flipped(true)
            tryVerify(() => sheet.model.includesEveryone)
            mouseClick(findChild(sheet, "disconnectFireflies"))
            tryVerify(() => IntegrationsTest.connectionIds("fireflies").length === 0, 20000)
            tryVerify(() => rowOf(page, "f:" + id) === null, 10000)
        }

        function test_5_githubRepositories() {
            Store.connections.startGitHubConnect()
            tryVerify(() => IntegrationsTest.connectionIds("github").length === 1 && !Store.isSigningIn, 30000)
            verify(IntegrationsTest.seedGitHubRepos())
            const id = IntegrationsTest.connectionIds("github")[0]
            // A listing that fails shows none and keeps nothing: the next card asks again.
            verify(IntegrationsTest.setKnobs({ workToolFailures: { github: { status: 500, times: 1 } } }))
            const failed = createTemporaryObject(githubComponent, test)
            const failedCard = findChild(failed, "githubCard_" + id)
            tryVerify(() => !failedCard.model.loadingRepos, 20000)
            compare(failedCard.model.repos.count, 0)
            compare(failedCard.model.reposEmptyText, "No repositories came back for this account")
            failed.destroy()
            const page = createTemporaryObject(githubComponent, test)
            const card = findChild(page, "githubCard_" + id)
            verify(card)
            tryVerify(() => !card.model.loadingRepos && card.model.repos.count >= 30, 20000, "the repositories came back")
            compare(card.model.repoSummary, "None — only what involves you")
            mouseClick(findChild(card, "chooseRepos"))
            verify(card.reposExpanded)
            verify(findChild(card, "repoFilter").visible, "thirty names get the filter")

            card.model.setSubscribed("acme/repo-03", true)
            card.model.setSubscribed("acme/repo-12", true)
            compare(IntegrationsTest.subscribedRepos(), ["acme/repo-03", "acme/repo-12"])
            compare(card.model.repoSummary, "repo-03, repo-12")

            card.model.repoQuery = "  REPO-1"
            tryCompare(card.model.repos, "count", 10)
            card.model.repoQuery = "nothing like it"
            tryCompare(card.model.repos, "count", 0)
            compare(card.model.reposEmptyText, "Nothing matches")
            card.model.repoQuery = ""

            card.model.unsubscribeAll()
            compare(IntegrationsTest.subscribedRepos(), [])
            verify(card.model.wantsNothing === false)

            // Disconnect asks first; Cancel keeps the account.
            mouseClick(findChild(card, "disconnect"))
            let prompt = null
            tryVerify(() => (prompt = findChild(card, "removePrompt")) !== null)
            tryCompare(prompt, "opened", true)
            compare(prompt.title, "Disconnect " + card.model.login + "?")
            prompt.answer(prompt.answers[1])
            tryVerify(() => findChild(card, "removePrompt") === null)
            compare(IntegrationsTest.connectionIds("github").length, 1)
            mouseClick(findChild(card, "disconnect"))
            tryVerify(() => (prompt = findChild(card, "removePrompt")) !== null)
            tryCompare(prompt, "opened", true)
            prompt.answer(prompt.answers[0])
            tryVerify(() => IntegrationsTest.connectionIds("github").length === 0, 20000)
        }

        // A setup finished where the card is not seen (onboarding, the chat's card)
        // keeps its celebration for the card: it plays once the card is on screen.
        function test_8_celebrationWaitsForTheCard() {
            if (IntegrationsTest.connectionIds("linear").length === 0) {
                Store.connections.startLinearConnect()
                tryVerify(() => IntegrationsTest.connectionIds("linear").length === 1 && !Store.isSigningIn, 30000)
            }
            const id = IntegrationsTest.connectionIds("linear")[0]
            const holders = [createTemporaryObject(hiddenPageComponent, test),
                             createTemporaryObject(hiddenWindowComponent, test)]
            for (const holder of holders) {
                const card = findChild(holder.page, "linearCard_" + id)
                verify(card)
                Store.integrations.linearSetupJustFinished = id
                compare(findChild(card, "celebration").item, null, "nothing plays on a card out of sight")
                compare(Store.integrations.linearSetupJustFinished, id)
                if (holder.shownNow !== undefined)
                    holder.shownNow = true
                else
                    holder.visible = true
                tryVerify(() => findChild(card, "celebration").item !== null, 5000, "the celebration plays on screen")
                tryCompare(Store.integrations, "linearSetupJustFinished", undefined, 10000)
                holder.visible = false
            }
        }

        // A click on a row away from its chip and its menu opens the row's page.
        function test_9_aRowOpensItsPage() {
            if (IntegrationsTest.connectionIds("linear").length === 0) {
                Store.connections.startLinearConnect()
                tryVerify(() => IntegrationsTest.connectionIds("linear").length === 1 && !Store.isSigningIn, 30000)
            }
            const id = IntegrationsTest.connectionIds("linear")[0]
            IntegrationsTest.setSection("integrations")
            const page = createTemporaryObject(integrationsComponent, test)
            let row = null
            tryVerify(() => (row = rowOf(page, "l:" + id)) !== null, 10000)
            tryVerify(() => row.opacity === 1, 5000, "the row has come into place")
            const title = findChild(row, "rowTitle")
            const spot = title.mapToItem(row, title.width / 2, title.height / 2)
            mouseClick(row, spot.x, spot.y)
            compare(IntegrationsTest.section(), "linear")
        }

        // While the browser has a Slack sign-in, its control waits with Cancel, the
        // other sign-ins cannot start, Fireflies still can, and Escape ends the wait.
        function test_6_escapeEndsTheWait() {
            const page = createTemporaryObject(integrationsComponent, test)
            const slack = findChild(findChild(page, "addSlack"), "addLabel")
            const tools = findChild(findChild(page, "addTool"), "addLabel")
            IntegrationsTest.setFollowConsent(false)
            const opened = IntegrationsTest.browserOpened()
            mouseClick(slack)
            tryVerify(() => IntegrationsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            tryCompare(slack, "text", "Waiting for Slack in your browser…")
            verify(slack.busy)
            verify(findChild(findChild(page, "addSlack"), "addCancel").visible)
            verify(!tools.enabled, "no second sign-in while one waits")
            verify(findChild(page, "addFireflies").enabled)
            keyClick(Qt.Key_Escape)
            tryCompare(slack, "text", "Add Slack workspace", 10000)
            tryCompare(Store, "isSigningIn", false, 10000)
            verify(tools.enabled)
            IntegrationsTest.setFollowConsent(true)
        }

        // A Google connect from the Integrations page ends with Escape while the
        // Calendars page, which answers Escape too, waits hidden behind it.
        function test_7_escapeWithTheCalendarsPageHidden() {
            const pages = createTemporaryObject(besideCalendarsComponent, test)
            const add = findChild(findChild(pages.page, "addCalendar"), "addLabel")
            IntegrationsTest.setFollowConsent(false)
            mouseClick(add)
            const menu = findChild(findChild(pages.page, "addCalendar"), "addMenu")
            tryCompare(menu, "opened", true)
            mouseClick(menu.itemAt(0))
            tryCompare(add, "text", "Waiting for Google in your browser…", 10000)
            tryCompare(menu, "visible", false)
            keyClick(Qt.Key_Escape)
            tryCompare(add, "text", "Add Google or Outlook account", 10000)
            tryCompare(Store, "isSigningIn", false, 10000)
            IntegrationsTest.setFollowConsent(true)
        }
    }
}
