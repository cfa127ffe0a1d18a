# The assistant's chat: the thread and its follow-scroll, replies with their
# markdown and streaming fade, action rows and batches, the calendar pick, the
# Slack draft, quick-reply choices, the chat's buttons and wrapping layout,
# and the composer with its placeholder. The rules are plain C++ tested under
# tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Plenwick/AssistantPanel/PlenwickMarkdown.cpp Main/Plenwick/AssistantPanel/PlenwickMarkdown.h
  Main/Plenwick/AssistantPanel/StreamingInline.cpp Main/Plenwick/AssistantPanel/StreamingInline.h
  Main/Plenwick/AssistantPanel/ActionBatch.cpp Main/Plenwick/AssistantPanel/ActionBatch.h
  Main/Plenwick/AssistantPanel/ActionRowRules.cpp Main/Plenwick/AssistantPanel/ActionRowRules.h
  Main/Plenwick/AssistantPanel/FollowScroll.cpp Main/Plenwick/AssistantPanel/FollowScroll.h
  Main/Plenwick/AssistantPanel/ChatRules.cpp Main/Plenwick/AssistantPanel/ChatRules.h
  Main/Plenwick/AssistantPanel/ComposerRules.cpp Main/Plenwick/AssistantPanel/ComposerRules.h
  Main/Plenwick/AssistantPanel/PlenwickFlowRules.cpp Main/Plenwick/AssistantPanel/PlenwickFlowRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.cpp Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h
  Main/Plenwick/AssistantPanel/StreamingInlineState.cpp Main/Plenwick/AssistantPanel/StreamingInlineState.h
  Main/Plenwick/AssistantPanel/PlenwickFlow.cpp Main/Plenwick/AssistantPanel/PlenwickFlow.h
  Main/Plenwick/AssistantPanel/FollowScrollState.cpp Main/Plenwick/AssistantPanel/FollowScrollState.h
  Main/Plenwick/AssistantPanel/ViewportCulling.cpp Main/Plenwick/AssistantPanel/ViewportCulling.h
  Main/Plenwick/AssistantPanel/AssistantWatch.cpp Main/Plenwick/AssistantPanel/AssistantWatch.h
  Main/Plenwick/AssistantPanel/ActionModels.cpp Main/Plenwick/AssistantPanel/ActionModels.h
  Main/Plenwick/AssistantPanel/ChatCardModels.cpp Main/Plenwick/AssistantPanel/ChatCardModels.h
  Main/Plenwick/AssistantPanel/ComposerModel.cpp Main/Plenwick/AssistantPanel/ComposerModel.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Plenwick/AssistantPanel/PlenwickChatView.qml Main/Plenwick/AssistantPanel/PlenwickThreadView.qml
  Main/Plenwick/AssistantPanel/UserBubble.qml Main/Plenwick/AssistantPanel/AssistantMessageView.qml
  Main/Plenwick/AssistantPanel/AssistantMark.qml
  Main/Plenwick/AssistantPanel/PlenwickMarkdownText.qml Main/Plenwick/AssistantPanel/StreamingInline.qml
  Main/Plenwick/AssistantPanel/ActionRow.qml Main/Plenwick/AssistantPanel/ActionBatchRow.qml
  Main/Plenwick/AssistantPanel/PlenwickCalendarPick.qml Main/Plenwick/AssistantPanel/SlackDraft.qml
  Main/Plenwick/AssistantPanel/ChoicesView.qml
  Main/Plenwick/AssistantPanel/OpenLinkButton.qml Main/Plenwick/AssistantPanel/RowTextButton.qml
  Main/Plenwick/AssistantPanel/PlenwickChipStyle.qml Main/Plenwick/AssistantPanel/RowPressStyle.qml
  Main/Plenwick/AssistantPanel/PlenwickComposerArea.qml Main/Plenwick/AssistantPanel/PlenwickPlaceholder.qml
  Main/Plenwick/AssistantPanel/ComposerFileDialog.qml)
