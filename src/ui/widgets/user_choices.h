#pragma once

// UserChoices: the file and folder pickers and the running of modal windows, as the main
// window uses them. The application uses the Qt dialogs (QtUserChoices); tests put a scripted
// implementation in its place, so that a project flow can be driven end to end without a modal
// loop: the test picks the file, or fills a window through its setValues() and presses its
// buttons.

#include <QString>
#include <filesystem>
#include <optional>

class QDialog;
class QWidget;

namespace zqx {

class UserChoices {
public:
    virtual ~UserChoices() = default;
    // An existing file to open; nothing when the user cancels. `filter` is in Qt's syntax.
    virtual std::optional<std::filesystem::path> OpenFile(QWidget* parent, const QString& title,
                                                          const std::filesystem::path& folder,
                                                          const QString& filter) = 0;
    // A file to write, starting in `folder` with `fileName`; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> SaveFile(QWidget* parent, const QString& title,
                                                          const std::filesystem::path& folder,
                                                          const QString& fileName,
                                                          const QString& filter) = 0;
    // A folder; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseFolder(
        QWidget* parent, const QString& title, const std::filesystem::path& start) = 0;
    // Runs a modal window and returns its result code (QDialog::Accepted or Rejected).
    virtual int Exec(QDialog& dialog) = 0;
};

class QtUserChoices : public UserChoices {
public:
    std::optional<std::filesystem::path> OpenFile(QWidget* parent, const QString& title,
                                                  const std::filesystem::path& folder,
                                                  const QString& filter) override;
    std::optional<std::filesystem::path> SaveFile(QWidget* parent, const QString& title,
                                                  const std::filesystem::path& folder,
                                                  const QString& fileName,
                                                  const QString& filter) override;
    std::optional<std::filesystem::path> ChooseFolder(QWidget* parent, const QString& title,
                                                      const std::filesystem::path& start) override;
    int Exec(QDialog& dialog) override;
};

// A path as Qt text, and back (paths are kept as the bytes of the file system).
QString PathToQString(const std::filesystem::path& path);
std::filesystem::path QStringToPath(const QString& text);

}  // namespace zqx
