# The notices centre: its list of notices, stacks and invitations with the
# keys, swipes and undo toast, and the card the shell shows it in. Its rules
# are plain C++ (NoticeRules, NoticeSwipe) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/NotificationCenter/NoticeRules.cpp Main/NotificationCenter/NoticeRules.h
  Main/NotificationCenter/NoticeSwipe.cpp Main/NotificationCenter/NoticeSwipe.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/NotificationCenter/NotificationCenterModel.cpp Main/NotificationCenter/NotificationCenterModel.h
  Main/NotificationCenter/NoticeEventMonitor.cpp Main/NotificationCenter/NoticeEventMonitor.h
  Main/NotificationCenter/PopoverLink.cpp Main/NotificationCenter/PopoverLink.h
  Main/NotificationCenter/NoticeTones.h)
list(APPEND PLENWICK_VIEW_QML
  Main/NotificationCenter/NotificationCenterPopover.qml Main/NotificationCenter/NoticeLine.qml
  Main/NotificationCenter/NoticeFollow.qml Main/NotificationCenter/NoticeSectionLabel.qml
  Main/NotificationCenter/NoticeEntryList.qml
  Main/NotificationCenter/CompactNoticeLine.qml Main/NotificationCenter/HoverActions.qml
  Main/NotificationCenter/NoticeTile.qml Main/NotificationCenter/NoticeStack.qml
  Main/NotificationCenter/SwipeableNotice.qml Main/NotificationCenter/NotificationsCardHost.qml
  Main/NotificationCenter/NoticesPopup.qml)
