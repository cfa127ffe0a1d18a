import QtQuick

// The find-time card opened from the menu with nothing typed: the request
// field's placeholder, the scope line's prompt and the three sample requests.
FindTimeScene {
    request: ""
}
