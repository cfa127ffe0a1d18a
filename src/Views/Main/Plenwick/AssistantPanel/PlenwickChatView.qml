import QtQuick
import Plenwick.Views

// The assistant's chat (PlenwickChatView): the thread column, in the roomier
// layout of the assistant page when `large`.
PlenwickThreadView {
    property bool large: false
}
