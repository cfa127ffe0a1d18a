import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The chat's connect cards against the stand-in: asked to connect Google, the
// assistant's reply carries a card; Connect goes through the consent page, the
// account lands, its calendars picker opens and Done posts the note into the
// conversation. A connect cancelled while the browser waits shows its note. A
// Linear workspace connected from its card opens the teams picker, which saves
// the teams chosen and posts its note.
Item {
    id: test
    width: 460
    height: 1400

    AtRest { id: atRest }

    TestCase {
        name: "ConnectCard"
        when: windowShown

        readonly property string account: "cara@acme.example"

        Component {
            id: chatComponent
            PlenwickChatView { anchors.fill: parent; large: false }
        }

        property var chat: null

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: account, name: "Cara Diaz" } } }))
            ViewsTest.setFollowConsent(true)
            verify(ViewsTest.createUser("cara@example.com", "a password long enough"))
            ViewsTest.signIn("cara@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            tryCompare(Store.assistant, "availability", AssistantAvailability.On, 30000)
            chat = chatComponent.createObject(test)
            verify(chat)
        }

        function cleanupTestCase() {
            if (chat) chat.destroy()
            ViewsTest.setFollowConsent(true)
        }

        function find(name, item) { return findChild(item ?? chat, name) }
        // Every item of that name under `item`.
        function all(name, item, out) {
            out = out ?? []
            if (item.objectName === name) out.push(item)
            for (let i = 0; i < item.children.length; ++i) all(name, item.children[i], out)
            return out
        }
        // The newest card of the service once the reply carrying it is on screen.
        function ask(text, service) {
            // A note being posted is a turn of its own: the next ask waits for it.
            tryVerify(() => !Store.assistant.chat.isSending, 30000)
            const before = all("connectCard:" + service, chat).length
            Store.assistant.chat.send(text, undefined, false)
            let card = null
            tryVerify(() => {
                const cards = all("connectCard:" + service, chat)
                if (cards.length <= before) return false
                card = cards[cards.length - 1]
                return true
            }, 30000, "the reply asks to connect " + service)
            tryVerify(() => !Store.assistant.chat.isSending, 30000)
            return card
        }
        function prefixed(prefix, item, out) {
            out = out ?? []
            if (item.objectName.startsWith(prefix)) out.push(item)
            for (let i = 0; i < item.children.length; ++i) prefixed(prefix, item.children[i], out)
            return out
        }
        function notes() { return all("autoNoteText", chat).map(n => n.text) }
        function clickWhenShown(item) {
            tryVerify(() => item.visible && item.enabled && item.width > 0, 10000)
            tryVerify(atRest.of(item), 10000, "it comes to rest")
            mouseClick(item)
        }

        function test_1_googleThroughConsent() {
            const card = ask("connect google", "google")
            compare(find("connectTitle", card).text, "Connect Google Calendar")
            compare(find("connectSubtitle", card).text, "You asked to connect Google Calendar.")
            clickWhenShown(find("connectHeaderButton", card))
            // Consent given at once: the account lands and its picker opens under it.
            let picker = null
            tryVerify(() => (picker = find("connectCalendars", card)) !== null, 30000, "the calendars picker opens")
            tryVerify(() => find("connectCheck", card).shown, 5000)
            tryVerify(() => !picker.model.waiting, 30000, "the account's calendars come")
            verify(picker.model.total > 0)
            clickWhenShown(find("calendarsDone", picker))
            tryVerify(() => find("connectCalendars", card) === null, 5000, "Done closes the picker")
            tryVerify(() => notes().some(n => n.startsWith("Connected Google Calendar account " + account + " \u2014 showing ")),
                      30000, "the note is posted")
            compare(find("connectSubtitle", card).text, "Connected")
        }

        function test_2_cancelledConnect() {
            ViewsTest.setFollowConsent(false)
            const card = ask("connect outlook", "outlook")
            clickWhenShown(find("connectHeaderButton", card))
            tryVerify(() => find("connectWaiting", card).visible, 20000, "the card waits for the browser")
            compare(find("connectHeaderButton", card).text, "Cancel")
            mouseClick(find("connectHeaderButton", card))
            tryVerify(() => find("connectNote", card).visible, 20000, "the cancellation shows")
            compare(find("connectNoteText", card).text, "Cancelled \u2014 connect whenever you're ready.")
            tryCompare(find("connectHeaderButton", card), "text", "Connect")
            ViewsTest.setFollowConsent(true)
        }

        function test_3_linearTeams() {
            const card = ask("connect linear", "linear")
            clickWhenShown(find("connectHeaderButton", card))
            let picker = null
            tryVerify(() => (picker = find("connectLinearTeams", card)) !== null, 30000, "the teams picker opens")
            tryVerify(() => !picker.model.loading, 30000, "the teams come")
            verify(!picker.model.failed)
            verify(picker.model.teamCount > 1, "the stand-in's workspace has several teams")
            compare(picker.model.selectedCount, picker.model.teamCount)
            // Keep one team: the others off.
            const rows = prefixed("teamRow:", picker)
            verify(rows.length === picker.model.teamCount)
            clickWhenShown(find("teamsAllNone", picker))
            compare(picker.model.selectedCount, 0)
            verify(!find("teamsSave", picker).enabled)
            const kept = rows[0].objectName.slice("teamRow:".length)
            mouseClick(rows[0])
            compare(picker.model.selectedCount, 1)
            clickWhenShown(find("teamsSave", picker))
            tryVerify(() => find("connectLinearTeams", card) === null, 5000, "Save closes the picker")
            tryVerify(() => notes().some(n => n.startsWith("Connected Linear workspace ") && n.endsWith(" \u2014 watching team " + kept + ".")),
                      30000, "the note names the team")
        }
    }
}
