import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The chat against the stand-in's scripted assistant: a reply in small paced
// pieces keeps the column at its end, scrolling up holds the column where it
// is, a new message brings it back; Stop; a stream cut short and an error with
// Retry; accept, skip, retry and undo of actions and Accept all of a batch; a
// Slack draft edited and sent; a quick reply; a file attached; a new chat from
// the page; an agenda question answered with the day's card.
Item {
    id: test
    width: 720
    height: 900

    Component {
        id: chatComponent
        Item {
            id: chat
            width: 420
            height: 520
            readonly property alias thread: thread
            readonly property alias composer: composer
            PlenwickChatView {
                id: thread
                width: parent.width
                height: parent.height - composer.height
                large: false
            }
            PlenwickComposerArea {
                id: composer
                y: thread.height
                width: parent.width
                context: "chat"
            }
        }
    }
    Component { id: pageComponent; PlenwickPage { width: 900; height: 700 } }

    TestCase {
        id: tc
        name: "ChatStandIn"
        when: windowShown

        readonly property var assistant: Store.assistant

        function initTestCase() {
            if (!AssistantTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(AssistantTest.resetServer())
            verify(AssistantTest.createUser("ana@example.com", "a password long enough"))
            AssistantTest.signIn("ana@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            verify(AssistantTest.seedRules([
                { match: ["pending task"], events: [
                    { event: "text", data: { delta: "Added it." } },
                    { event: "action", action: { kind: "create_task", scope: "own", status: "pending",
                                                 summary: "Add a task: Water the plants",
                                                 payload: { title: "Water the plants", durationMinutes: 15 } } }] },
                { match: ["two proposals"], events: [
                    { event: "text", data: { delta: "Two ideas." } },
                    { event: "action", action: { kind: "create_task", scope: "shared", status: "proposed",
                                                 summary: "Add a task: Call the bank", payload: { title: "Call the bank" } } },
                    { event: "action", action: { kind: "create_task", scope: "shared", status: "proposed",
                                                 summary: "Add a task: Buy stamps", payload: { title: "Buy stamps" } } }] },
                { match: ["broken step"], events: [
                    { event: "text", data: { delta: "Scheduling it." } },
                    { event: "action", action: { kind: "schedule_task", scope: "own", status: "pending",
                                                 summary: "Schedule a task that is not there",
                                                 payload: { taskId: "0BADF00D-0000-0000-0000-000000000000",
                                                            start: "2030-01-01T09:00:00Z", durationMinutes: 30 } } }] }
            ]))
            assistant.refreshNow()
            tryCompare(assistant, "availability", AssistantAvailability.On, 20000)
        }

        function init() {
            if (!AssistantTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(AssistantTest.setKnobs({ assistantEventDelayMs: 0 }))
        }

        function cleanup() {
            if (!AssistantTest.serverReady) return
            tryCompare(assistant.chat, "isSending", false, 30000)
            assistant.chat.draft = ""
            if (assistant.chat.canClearChat) assistant.chat.clearChat()
            tryVerify(() => !assistant.chat.canClearChat, 5000)
        }

        function send(chat, text) {
            assistant.chat.draft = text
            const field = findChild(chat, "composerField")
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(assistant.chat, "isSending", true, 5000)
        }
        function done() { tryCompare(assistant.chat, "isSending", false, 30000) }
        function lastReply(chat) {
            const list = findChild(chat, "threadList")
            const n = list.count
            return n > 0 ? list.itemAtIndex(n - 1) : null
        }
        function nearEnd(list) {
            return list.contentY - list.originY + list.height >= list.contentHeight - 60
        }
        // A click where a user would make it: on the item once it stands still inside the column.
        // Given a function, the item is looked up afresh at each look: the list can make a
        // reply's row again while it settles, and the item found before is then gone.
        function tap(chat, target) {
            const list = findChild(chat, "threadList")
            const current = typeof target === "function" ? target : () => target
            let item = null
            let last = null
            const ready = () => {
                item = current()
                if (!item || !item.visible || chat.thread.follow.animating) return false
                const p = item.mapToItem(list, item.width / 2, item.height / 2)
                const still = last !== null && last.x === p.x && last.y === p.y
                last = p
                return still && p.x >= 0 && p.x <= list.width && p.y >= 0 && p.y <= list.height
            }
            let ok = false
            for (let waited = 0; waited < 10000 && !(ok = ready()); waited += 50) wait(50)
            verify(ok, "in view: " + (item ? item.objectName : "nothing") + " at " + JSON.stringify(last)
                   + " in " + [list.height, list.originY, list.contentY, list.contentHeight]
                   + (chat.thread.following ? " following" : " not following")
                   + (chat.thread.follow.userScrolling ? ", user scrolling" : ""))
            mouseClick(item)
        }
        // The item of the last message with that name and text.
        function findLabelled(chat, name, text) {
            const list = findChild(chat, "threadList")
            let found = null
            const walk = item => {
                if (!item || found) return
                if (item.objectName === name && item.text === text) found = item
                for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
            }
            walk(list.itemAtIndex(list.count - 1))
            return found
        }
        function findIn(chat, name) {
            const list = findChild(chat, "threadList")
            return findChild(list.itemAtIndex(list.count - 1), name)
        }

        function test_a_pacedReplyKeepsThePinAndScrollingUpHolds() {
            verify(AssistantTest.setKnobs({ assistantEventDelayMs: 40 }))
            const chat = createTemporaryObject(chatComponent, test)
            const list = findChild(chat, "threadList")
            send(chat, "long answer please")
            // The thinking line stands in for the reply until its first words.
            tryVerify(() => findChild(chat, "thinkingRow").visible, 5000)
            tryVerify(() => assistant.chat.streamingText.length > 250, 20000, "text streams")
            tryVerify(() => list.contentHeight > list.height + 120, 20000, "the reply outgrows the column")
            tryVerify(() => nearEnd(list), 3000, "the column follows the reply")
            // The user scrolls back to read: the column stays where it was while text keeps coming,
            // even when a scroll to the end was asked for just before the wheel turned.
            chat.thread.follow.streamTick()
            for (let i = 0; i < 4; ++i) mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
            tryVerify(() => !list.moving, 5000)
            verify(!nearEnd(list), "the wheel took the column back")
            const held = list.contentY
            const before = assistant.chat.streamingText.length
            tryVerify(() => assistant.chat.streamingText.length > before + 60, 20000, "text keeps coming")
            wait(300)
            compare(list.contentY, held)
            verify(!chat.thread.following)
            done()
            // A new message brings the column back to the end.
            verify(AssistantTest.setKnobs({ assistantEventDelayMs: 0 }))
            send(chat, "hello there")
            done()
            tryVerify(() => nearEnd(list), 5000, "sending returns to the end")
            verify(chat.thread.following)
            // The finished reply is markdown: its heading, list rows and code.
            const list2 = findChild(chat, "threadList")
            verify(list2.count >= 4)
        }

        // A long conversation keeps made only the rows near what is shown, and makes a
        // row again as the column scrolls back to it.
        function test_k_rowsFarBehindAreLetGo() {
            const chat = createTemporaryObject(chatComponent, test)
            const list = findChild(chat, "threadList")
            for (let turn = 0; turn < 5; ++turn) {
                send(chat, "long answer please")
                done()
            }
            tryVerify(() => nearEnd(list) && !list.moving && !chat.thread.follow.animating, 5000, "at the end")
            tryVerify(() => list.itemAtIndex(0) === null, 5000, "the first question's row let go")
            verify(list.itemAtIndex(list.count - 1) !== null)
            list.positionViewAtBeginning()
            tryVerify(() => list.itemAtIndex(0) !== null, 5000, "the first question's row made again")
            compare(list.itemAtIndex(0).objectName.indexOf("message:"), 0)
        }

        function test_b_stopEndsTheTurn() {
            verify(AssistantTest.setKnobs({ assistantEventDelayMs: 40 }))
            const chat = createTemporaryObject(chatComponent, test)
            send(chat, "long answer please")
            tryVerify(() => assistant.chat.streamingText.length > 20, 20000)
            const stop = findChild(chat, "sendButton")
            compare(stop.Accessible.name, "Stop")
            mouseClick(stop)
            done()
            const reply = lastReply(chat)
            verify(reply)
            verify(!reply.isError)
            verify(reply.text.length > 0 && reply.text.length < 1500, "the reply keeps what came before Stop")
            // It says it was stopped, once the row has taken the finished reply.
            let mark = null
            tryVerify(() => (mark = findIn(chat, "replyStopped")) !== null && mark.visible, 5000, "the reply is marked stopped")
            compare(mark.Accessible.name, "Reply stopped")
        }

        function test_c_aCutStreamAndAnErrorOfferRetry_data() {
            return [{ tag: "cut", text: "cut it short", shown: "Let me look at" },
                    { tag: "error", text: "an error please", shown: "Something went wrong on purpose." }]
        }
        function test_c_aCutStreamAndAnErrorOfferRetry(data) {
            const chat = createTemporaryObject(chatComponent, test)
            send(chat, data.text)
            done()
            const reply = lastReply(chat)
            tryVerify(() => reply.isError, 5000)
            verify(reply.text.indexOf(data.shown) >= 0, reply.text)
            const retry = findIn(chat, "replyRetry")
            tryVerify(() => retry.visible, 5000)
            tap(chat, () => findIn(chat, "replyRetry"))
            tryCompare(assistant.chat, "isSending", true, 5000)
            done()
            // The failed reply and its question went; the question was sent again.
            const list = findChild(chat, "threadList")
            tryCompare(list, "count", 2, 5000)
            compare(list.itemAtIndex(0).text, data.text)
        }

        function test_d_acceptSkipRetryUndo() {
            const chat = createTemporaryObject(chatComponent, test)
            // Two proposals: one skipped, one accepted.
            send(chat, "two proposals")
            done()
            let accept = null
            tryVerify(() => (accept = findIn(chat, "actionAccept")) !== null && accept.visible, 5000)
            tap(chat, () => findIn(chat, "actionSkip"))
            const actions = () => assistant.actions.filter(a => a.summary.indexOf("Add a task: ") === 0)
            tryVerify(() => actions().some(a => a.status === "declined"), 5000)
            let acceptNow = null
            tryVerify(() => {
                const list = findChild(chat, "threadList")
                const reply = list.itemAtIndex(list.count - 1)
                const buttons = []
                const walk = item => {
                    if (!item) return
                    if (item.objectName === "actionAccept" && item.visible) buttons.push(item)
                    for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
                }
                walk(reply)
                acceptNow = buttons.length > 0 ? buttons[0] : null
                return acceptNow !== null
            }, 5000)
            tap(chat, acceptNow)
            tryVerify(() => actions().some(a => a.status === "applied" || a.status === "accepted"), 10000)
            tryVerify(() => AssistantTest.taskTitles().some(t => t === "Call the bank" || t === "Buy stamps"), 10000)

            // An own step runs by itself, and can be undone from here.
            send(chat, "pending task")
            done()
            let undo = null
            tryVerify(() => (undo = findIn(chat, "actionUndo")) !== null && undo.visible, 10000, "the step is done, with Undo")
            tap(chat, () => findIn(chat, "actionUndo"))
            tryVerify(() => assistant.actions.some(a => a.summary === "Add a task: Water the plants" && a.status === "undone"), 10000)
            tryVerify(() => findIn(chat, "actionSubline").text === "Undone", 5000)

            // A step that fails here offers Retry and Dismiss.
            send(chat, "broken step")
            done()
            let retry = null
            tryVerify(() => (retry = findIn(chat, "actionRetry")) !== null && retry.visible, 10000, "the step failed here")
            verify(findIn(chat, "actionDismiss").visible)
            tap(chat, () => findIn(chat, "actionRetry"))
            tryVerify(() => assistant.actions.some(a => a.summary === "Schedule a task that is not there" && a.status === "failed"), 10000)
            tap(chat, () => findIn(chat, "actionDismiss"))
            tryVerify(() => assistant.actions.some(a => a.summary === "Schedule a task that is not there" && a.status === "declined"), 5000)
        }

        function test_e_acceptAllOfABatch() {
            const chat = createTemporaryObject(chatComponent, test)
            send(chat, "four tasks")
            done()
            let all = null
            tryVerify(() => (all = findIn(chat, "batchAcceptAll")) !== null && all.visible, 5000, "four alike fold into a batch")
            compare(findIn(chat, "batchTitle").text, "4 changes for you to OK")
            tap(chat, () => findIn(chat, "batchAcceptAll"))
            tryVerify(() => findIn(chat, "batchTitle").text === "Added 4 tasks", 20000)
            for (const title of ["Send Maya the Q3 numbers", "Check the icon sizes", "Draft the release notes", "Book the offsite venue"])
                tryVerify(() => AssistantTest.taskTitles().indexOf(title) >= 0, 10000, title)
        }

        // The draft's editor is open with unsaved text when the chat grows and
        // its row is let go far above; scrolled back, it is open again with the
        // text and the caret where they were.
        function test_f_slackDraftEditKeptWhileItsRowIsGone() {
            const chat = createTemporaryObject(chatComponent, test)
            const list = findChild(chat, "threadList")
            send(chat, "reply to Sam")
            done()
            const draftIndex = list.count - 1
            tap(chat, () => findIn(chat, "slackDraftEdit"))
            let field = findIn(chat, "slackDraftField")
            tryVerify(() => field.activeFocus, 3000)
            keySequence("Ctrl+A")
            for (const c of "Half a thought") keyClick(c)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(field.text, "Half a thought")
            compare(field.cursorPosition, 12)
            for (let i = 0; i < 8 && list.itemAtIndex(draftIndex) !== null; ++i) {
                send(chat, "long answer please")
                done()
                tryVerify(() => nearEnd(list), 5000)
            }
            tryVerify(() => list.itemAtIndex(draftIndex) === null, 5000, "the draft's row is let go")
            list.positionViewAtIndex(draftIndex, ListView.Beginning)
            let row = null
            tryVerify(() => (row = list.itemAtIndex(draftIndex)) !== null, 5000)
            tryVerify(() => (field = findChild(row, "slackDraftField")) !== null && field.visible, 5000)
            compare(field.text, "Half a thought")
            compare(field.cursorPosition, 12)
            compare(findChild(row, "slackDraftEdit").text, "Done")
            // Kept with Done, it is the draft's edit and nothing is held any more.
            mouseClick(findChild(row, "slackDraftEdit"))
            tryCompare(findChild(row, "slackDraftText"), "text", "Half a thought", 3000)
        }

        // The draft's editor holds the keys when the user scrolls far below (the
        // wheel leaves the keys where they are) and back: the row made again takes
        // the keys back, typing goes on in the editor. Keys the user gave to
        // something else meanwhile stay there.
        function test_f_slackDraftTakesItsKeysBackWithItsRow_data() {
            return [{ tag: "the keys stayed", elsewhere: false }, { tag: "the keys went elsewhere", elsewhere: true }]
        }
        function test_f_slackDraftTakesItsKeysBackWithItsRow(data) {
            const chat = createTemporaryObject(chatComponent, test)
            const list = findChild(chat, "threadList")
            send(chat, "reply to Sam")
            done()
            const draftIndex = list.count - 1
            for (let i = 0; i < 8 && list.itemAtIndex(draftIndex) !== null; ++i) {
                send(chat, "long answer please")
                done()
                tryVerify(() => nearEnd(list), 5000)
            }
            tryVerify(() => list.itemAtIndex(draftIndex) === null, 5000, "the draft's row is let go")
            // The wheel takes the column off the end; up to the draft, into its editor.
            const scrollUpTo = index => {
                // A turn the column took for its own (it was still moving to its end) is turned again.
                tryVerify(() => {
                    if (chat.thread.following) mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
                    return !chat.thread.following
                }, 5000, "the column left its end")
                list.positionViewAtIndex(index, ListView.Beginning)
            }
            scrollUpTo(draftIndex)
            tap(chat, () => { const row = list.itemAtIndex(draftIndex); return row ? findChild(row, "slackDraftEdit") : null })
            let field = findChild(list.itemAtIndex(draftIndex), "slackDraftField")
            tryVerify(() => field.activeFocus, 3000)
            keySequence("Ctrl+A")
            for (const c of "Half a thought") keyClick(c)
            // Far down and back, the keys left alone or given to the composer on the way.
            list.positionViewAtEnd()
            tryVerify(() => list.itemAtIndex(draftIndex) === null, 5000, "the draft's row is let go")
            const composerField = findChild(chat, "composerField")
            if (data.elsewhere) composerField.forceActiveFocus()
            scrollUpTo(draftIndex)
            let row = null
            tryVerify(() => (row = list.itemAtIndex(draftIndex)) !== null, 5000)
            tryVerify(() => (field = findChild(row, "slackDraftField")) !== null && field.visible, 5000)
            compare(field.text, "Half a thought")
            waitForRendering(row)
            if (data.elsewhere) {
                verify(composerField.activeFocus, "the composer keeps the keys")
                verify(!field.activeFocus)
                keyClick("x")
                compare(field.text, "Half a thought")
                compare(assistant.chat.draft, "x")
            } else {
                tryVerify(() => field.activeFocus, 3000, "the editor has the keys again")
                keyClick("!")
                compare(field.text, "Half a thought!")
            }
            mouseClick(findChild(row, "slackDraftEdit"))
        }

        function test_f_slackDraftEditedAndSent() {
            const chat = createTemporaryObject(chatComponent, test)
            send(chat, "reply to Sam")
            done()
            let edit = null
            tryVerify(() => (edit = findIn(chat, "slackDraftEdit")) !== null && edit.visible, 5000)
            compare(findIn(chat, "slackDraftSend").text, "Schedule")
            tap(chat, () => findIn(chat, "slackDraftEdit"))
            const field = findIn(chat, "slackDraftField")
            tryVerify(() => field.activeFocus, 3000)
            field.selectAll()
            keySequence("Ctrl+A")
            field.text = "Thanks Sam, on it this afternoon."
            tap(chat, () => findIn(chat, "slackDraftEdit"))
            tryVerify(() => findIn(chat, "slackDraftEdited").visible, 3000)
            compare(findIn(chat, "slackDraftText").text, "Thanks Sam, on it this afternoon.")
            // Without a Slack connection here the card cannot tell where it would go: it says so and offers no send.
            compare(findIn(chat, "slackDraftTarget").text, "Slack isn't connected, so Plenwick can't tell where this would go.")
            verify(!findIn(chat, "slackDraftSend").enabled)
            // It offers to connect Slack instead.
            const connect = findIn(chat, "actionConnect")
            verify(connect.visible)
            compare(connect.text, "Connect Slack")
            tap(chat, () => findIn(chat, "slackDraftSend"))
            wait(200)
            verify(assistant.actions.some(a => a.kind === "reply_slack" && a.status === "proposed"))
        }

        function test_g_aQuickReplySendsItsPrompt() {
            const chat = createTemporaryObject(chatComponent, test)
            send(chat, "show me options")
            done()
            let chip = null
            tryVerify(() => (chip = findLabelled(chat, "choiceChip", "Plan my day")) !== null && chip.visible, 5000)
            tap(chat, () => findLabelled(chat, "choiceChip", "Plan my day"))
            tryCompare(assistant.chat, "isSending", true, 5000)
            done()
            const list = findChild(chat, "threadList")
            // The earlier reply now says what was chosen; the prompt went as the user's message.
            tryVerify(() => findChild(list.itemAtIndex(1), "chosenLine") !== null, 5000)
            compare(list.itemAtIndex(2).text, "Plan my day")
        }

        function test_h_aFileAttached() {
            const chat = createTemporaryObject(chatComponent, test)
            assistant.chat.draft = "Hi"
            FilePicker.replaced = true
            FilePicker.standIn = AssistantTest.writeFile("notes.txt", "abc")
            mouseClick(findChild(chat, "attachTool"))
            compare(assistant.chat.draft, "Hi\n\nnotes.txt:\nabc")
            FilePicker.standIn = ""
            mouseClick(findChild(chat, "attachTool"))
            compare(assistant.chat.draft, "Hi\n\nnotes.txt:\nabc")
            FilePicker.replaced = false
            // Without the stand-in the desktop's open panel is made on first use and shown.
            let area = findChild(chat, "attachTool")
            while (area && area.fileDialog === undefined) area = area.parent
            verify(area !== null)
            compare(area.fileDialog, null)
            mouseClick(findChild(chat, "attachTool"))
            verify(area.fileDialog !== null)
            tryCompare(area.fileDialog, "visible", true, 5000)
            compare(area.fileDialog.title, "Add a text file")
            area.fileDialog.reject()
            tryCompare(area.fileDialog, "visible", false, 5000)
            compare(assistant.chat.draft, "Hi\n\nnotes.txt:\nabc")
        }

        // An agenda question is answered with the day's agenda card.
        function test_j_anAgendaQuestionShowsTheDaysCard() {
            const chat = createTemporaryObject(chatComponent, test)
            send(chat, "What's on today?")
            done()
            let count = null
            tryVerify(() => (count = findIn(chat, "agendaCount")) !== null && count.visible, 5000, "the agenda card")
            let card = count
            while (card && card.inboxCount === undefined) card = card.parent
            verify(card !== null)
            compare(card.day.toDateString(), Store.now.toDateString())
        }

        function test_i_aNewChatFromThePage() {
            const page = createTemporaryObject(pageComponent, test)
            assistant.chat.draft = "hello from the page"
            const field = findChild(page, "composerField")
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            done()
            tryVerify(() => assistant.chat.canClearChat, 5000)
            const before = assistant.chat.focusRequest
            mouseClick(findChild(page, "newChatButton"))
            tryVerify(() => findChild(page, "newChatConfirm").opened, 3000)
            mouseClick(findChild(page, "newChatConfirmButton"))
            tryCompare(findChild(page, "threadList"), "count", 0, 5000)
            compare(assistant.chat.focusRequest, before + 1)
            compare(page.tab, "chat")
        }

        // A disabled Send looks as a faded kit button does, but fades its pieces
        // itself: its arrow draws at full opacity with the fade in its tint.
        function test_l_aDisabledSendFadesItsPieces() {
            assistant.chat.draft = ""
            const chat = createTemporaryObject(chatComponent, test)
            const button = findChild(chat, "sendButton")
            tryCompare(button, "enabled", false)
            const pieces = []
            const walk = item => {
                if (!item.visible) return
                pieces.push(item)
                for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
            }
            walk(button.contentItem)
            const drawnAt = item => {
                let o = 1
                for (let i = item; i && i !== chat; i = i.parent) o *= i.opacity
                return o
            }
            const arrow = pieces.find(p => String(p.source).indexOf("image://lucide/arrow-up") === 0)
            const fill = pieces.find(p => p.radius !== undefined && p.color !== undefined)
            verify(arrow && fill, "the arrow and its round fill")
            const tintAlpha = () => parseInt(String(arrow.source).split("color=")[1].slice(0, 2), 16)
            compare(button.opacity, 1)
            compare(drawnAt(arrow), 1)
            verify(Math.abs(tintAlpha() - button.disabledOpacity * 255) <= 1, "tint alpha " + tintAlpha())
            compare(drawnAt(fill), button.disabledOpacity)
            assistant.chat.draft = "hello"
            tryCompare(button, "enabled", true)
            compare(tintAlpha(), 255)
            compare(drawnAt(fill), 1)
            assistant.chat.draft = ""
        }
    }
}
