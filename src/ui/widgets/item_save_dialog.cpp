/*
 * Runs the core's save flow with the user's save dialog as its file picker, then turns the flow's
 * status into at most one message box.
 */
#include "ui/widgets/item_save_dialog.h"

#include <QString>

#include "core/base/captions.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

bool SaveItemWithDialog(const SavedItem& item, CProjectData& project, MainState& state,
                        UserChoices& choices, MessageSink& messages, QWidget* parent) {
    const ItemSaveStatus status =
        SaveItemFlow(item, project, state, [&](const ItemSaveDialog& dialog) {
            return choices.SaveFile(parent, Caption(dialog.titleCaption), dialog.folder, QString(),
                                    QtFileFilter(LoadCaption(dialog.filterCaption)));
        });
    // A positive status is itself a message number; otherwise a status with a refusal caption
    // shows that caption, and any other status shows nothing.
    if (static_cast<int>(status) > 0) {
        messages.Show(static_cast<int>(status));
    } else if (const int refusal = ItemSaveRefusalCaption(status); refusal != 0) {
        Message message;
        message.caption = refusal;
        messages.Show(message);
    }
    return status == ItemSaveStatus::Ok;
}

}  // namespace zqx
