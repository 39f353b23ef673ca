#pragma once

// The save of one pose, motion or scenario with its save dialog, as the save questions and the
// Save Pose, Save Motion and Save Scenario commands run it: the core's flow (SaveItemFlow) with
// the file dialog of the kind and the message box of a failure.

#include "core/shell/item_save.h"

class QWidget;

namespace zqx {

class MessageSink;
class UserChoices;

// True when the item was written; false when there was nothing to save, the user cancelled, or
// the failure's message has been shown.
bool SaveItemWithDialog(const SavedItem& item, CProjectData& project, MainState& state,
                        UserChoices& choices, MessageSink& messages, QWidget* parent);

}  // namespace zqx
