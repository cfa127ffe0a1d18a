#pragma once

// The kinds of work that report on the store's error line (AppStore::ErrorKind).
enum class StoreErrorKind {
    other,
    refresh,       // a refresh round's or a feed pull's reading of the feed
    connect,       // connecting or reconnecting an account
    eventChange,   // moving, resizing, editing or cancelling an event
    eventCreate,   // creating an event
    reply,         // answering an invitation
    undo,          // undoing a create, edit or cancel
    taskBlocks,    // writing tasks' blocks to the calendar
    linearUpdate,  // moving a task's Linear issue
};
