/*
 * Implements the pickers with Qt's static file dialogs and runs modal windows with QDialog::exec.
 * An empty dialog result maps to no value, and paths are converted through std::string.
 */
#include "ui/widgets/user_choices.h"

#include <QDialog>
#include <QFileDialog>

namespace zqx {

QString PathToQString(const std::filesystem::path& path) {
    // fromStdString reads the bytes of path.string() as UTF-8; toStdString writes UTF-8 bytes for
    // the path.
    return QString::fromStdString(path.string());
}

std::filesystem::path QStringToPath(const QString& text) {
    return std::filesystem::path(text.toStdString());
}

std::optional<std::filesystem::path> QtUserChoices::OpenFile(QWidget* parent, const QString& title,
                                                             const std::filesystem::path& folder,
                                                             const QString& filter) {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, title, PathToQString(folder), filter);
    // Qt's file dialog returns an empty string when the user cancels.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QStringToPath(chosen);
}

std::optional<std::filesystem::path> QtUserChoices::SaveFile(QWidget* parent, const QString& title,
                                                             const std::filesystem::path& folder,
                                                             const QString& fileName,
                                                             const QString& filter) {
    // The start is the folder joined with the file name, so the dialog opens in the folder with
    // the name filled in. An absolute fileName replaces the folder under path's operator/.
    const QString start = PathToQString(folder / QStringToPath(fileName));
    const QString chosen = QFileDialog::getSaveFileName(parent, title, start, filter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QStringToPath(chosen);
}

std::optional<std::filesystem::path> QtUserChoices::ChooseFolder(
    QWidget* parent, const QString& title, const std::filesystem::path& start) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, PathToQString(start));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QStringToPath(chosen);
}

// Returns exec's code, which is Accepted, Rejected or whatever value the window passed to done().
int QtUserChoices::Exec(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace zqx
