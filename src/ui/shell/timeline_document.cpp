/*
 * Helpers shared by the motion and scenario document commands: a busy test on the robot session,
 * the open-file dialog with its captions turned into text, and the display of a failed read.
 */
#include "ui/shell/timeline_document.h"

#include "core/base/captions.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

bool DocumentCommandsBusy(const CommandServices& services) {
    // Without a session, nothing counts as busy.
    return services.session != nullptr && services.session->Busy();
}

std::optional<std::filesystem::path> ChooseDocumentFile(const CommandServices& services,
                                                        int titleCaption,
                                                        const std::filesystem::path& folder,
                                                        int filterCaption) {
    return services.choices->OpenFile(services.window, Caption(titleCaption), folder,
                                      QtFileFilter(LoadCaption(filterCaption)));
}

bool ShowReadFailure(const CommandServices& services, int message, int refusalCaption) {
    // A refusal takes precedence: when both a refusal caption and a message are set, only the
    // refusal is shown. Zero means none.
    if (refusalCaption != 0) {
        Message refusal;
        refusal.caption = refusalCaption;
        services.messages->Show(refusal);
        return false;
    }
    if (message != 0) {
        services.messages->Show(message);
        return false;
    }
    return true;
}

}  // namespace zqx
