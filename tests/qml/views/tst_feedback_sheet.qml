import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The feedback sheet against the stand-in: a message sent with the signed-in
// user's name and address, the thank-you, and the stand-in refusing with 429.
Item {
    id: test
    width: 800
    height: 700

    TestCase {
        name: "FeedbackSheet"
        when: windowShown

        Component {
            id: sheetComponent
            FeedbackSheet {}
        }

        property var sheet: null

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.createUser("writer@example.com", "a password long enough"))
            ViewsTest.signIn("writer@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            sheet = sheetComponent.createObject(test)
            verify(sheet)
            sheet.model.baseURL = ViewsTest.serverURL
        }

        function cleanup() {
            Store.selection.showFeedback = false
            tryCompare(sheet, "visible", false)
            verify(ViewsTest.setKnobs({ contact429: false }))
        }

        function cleanupTestCase() {
            if (sheet) sheet.destroy()
        }

        // Opens the sheet and writes a bug report.
        function write(text) {
            Store.selection.showFeedback = true
            tryCompare(sheet, "opened", true)
            mouseClick(findChild(sheet.contentItem, "kind_bug"))
            compare(sheet.model.kind, "bug")
            const editor = findChild(sheet.contentItem, "feedbackMessage")
            tryVerify(() => editor.activeFocus)
            const send = findChild(sheet.contentItem, "feedbackSend")
            editor.insert(0, text.slice(0, 9))
            verify(!send.enabled, "nine letters are not enough")
            editor.insert(editor.length, text.slice(9))
            verify(send.enabled)
            return send
        }

        function test_sentAndThanked() {
            const send = write("The week view drops Friday.")
            mouseClick(send)
            const thanks = findChild(sheet.contentItem, "feedbackThanks")
            tryCompare(thanks, "visible", true, 20000)
            verify(!findChild(sheet.contentItem, "feedbackForm").visible)
            compare(findChild(sheet.contentItem, "thanksLine").text,
                    "If we have questions, we’ll write to writer@example.com.")

            const messages = ViewsTest.contactMessages()
            compare(messages.length, 1)
            compare(messages[0].email, "writer@example.com")
            compare(messages[0].topic, "support")
            verify(messages[0].message.startsWith("[Something’s broken · from the app]\n\nThe week view drops Friday."),
                   messages[0].message)
            verify(messages[0].message.endsWith(sheet.model.details))

            mouseClick(findChild(sheet.contentItem, "feedbackDone"))
            tryCompare(Store.selection, "showFeedback", false)
        }

        function test_refusedWith429() {
            verify(ViewsTest.setKnobs({ contact429: true }))
            const before = ViewsTest.contactMessages().length
            const send = write("Too many of these today.")
            mouseClick(send)
            const error = findChild(sheet.contentItem, "feedbackError")
            tryCompare(error, "visible", true, 20000)
            verify(error.text.startsWith("That’s a few in a row — try again in a few minutes, or email "), error.text)
            verify(!findChild(sheet.contentItem, "feedbackThanks").visible)
            compare(sheet.model.message, "Too many of these today.", "the message stays to send again")
            verify(send.enabled)
            compare(ViewsTest.contactMessages().length, before)
        }
    }
}
