/*
 * Tests how the program finds its files. ProgramFolder gives the running executable's folder
 * unless SetProgramFolder overrides it, and ProgramPath joins a Windows-style subfolder and a file
 * name below that folder. DecideFileFolders picks four folders from the executable's location, an
 * installed flag and an environment lookup, while IsInstalledLayout checks on disk whether a
 * folder looks like an installed bin folder. DocumentsFolder and DefaultDataPath follow the XDG
 * user-directory rules. The environment comes from a map through FakeEnvironment, and files are
 * written into a ScratchDir, so the real home and environment are not read.
 */
#include "core/base/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::FakeEnvironment;
using test::ScratchDir;

// Restores the executable's folder after a test that overrides it.
class ProgramFolderOverride : public ::testing::Test {
protected:
    // Passing an empty path restores the executable's own folder, as the first test shows. Without
    // this, an override would carry over into later tests.
    void TearDown() override { SetProgramFolder({}); }
};

TEST_F(ProgramFolderOverride, IsTheFolderOfTheRunningExecutableUnlessSet) {
    // The test program is built into the program folder.
    EXPECT_TRUE(std::filesystem::equivalent(ProgramFolder(), ZQX_PROGRAM_DIR));

    // An override is returned as given, so a plain == comparison is enough here.
    SetProgramFolder("/opt/zqx");
    EXPECT_EQ(ProgramFolder(), std::filesystem::path("/opt/zqx"));
    SetProgramFolder({});
    EXPECT_TRUE(std::filesystem::equivalent(ProgramFolder(), ZQX_PROGRAM_DIR));
}

// Backslashes become path separators, and leading or doubled separators collapse, so
// "\\Tool\\\\Avrdude\\" gives /opt/zqx/Tool/Avrdude. An absolute file name such as "/etc/passwd"
// stays below the subfolder and does not replace it. An empty file name gives the folder with no
// trailing separator, and an empty subfolder puts the file directly in the program folder.
TEST_F(ProgramFolderOverride, TurnsWindowsSubFoldersIntoPathComponents) {
    SetProgramFolder("/opt/zqx");
    struct Case {
        const char* subFolder;
        const char* fileName;
        const char* expected;
    };
    const Case cases[] = {
        {"Data\\Servo\\", "Servo.def", "/opt/zqx/Data/Servo/Servo.def"},
        {"Data\\System\\", "trnsFLS0.hex", "/opt/zqx/Data/System/trnsFLS0.hex"},
        {"", "ZaziraDavaroZQX70.ini", "/opt/zqx/ZaziraDavaroZQX70.ini"},
        {"Data/System/3D", "robot.x", "/opt/zqx/Data/System/3D/robot.x"},
        {"\\Tool\\\\Avrdude\\", "avrdude.conf", "/opt/zqx/Tool/Avrdude/avrdude.conf"},
        {"Data\\Servo\\", "sub\\zs.txt", "/opt/zqx/Data/Servo/sub/zs.txt"},
        {"Data\\Servo\\", "/etc/passwd", "/opt/zqx/Data/Servo/etc/passwd"},
        {"doc\\", "", "/opt/zqx/doc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramPath(c.subFolder, c.fileName), std::filesystem::path(c.expected))
            << c.subFolder << " + " << c.fileName;
    }
}

// When not installed, all four folders are the executable's folder and the environment is ignored.
// When installed, the first folder is XDG_CONFIG_HOME/zqx70 or HOME/.config/zqx70. The middle two
// are share/zqx70 beside the bin folder's parent, for example /tmp/p/bin giving
// /tmp/p/share/zqx70. The last is XDG_DATA_HOME/zqx70 or HOME/.local/share/zqx70. Relative or
// empty XDG values are skipped, and a missing HOME leaves a "." base.
TEST(FileFolders, BuildTreeKeepsEverythingInTheProgramFolderInstalledUsesUserFolders) {
    const std::filesystem::path build = "/src/zqx/build/bin";
    const std::filesystem::path bin = "/usr/bin";
    const std::filesystem::path share = "/usr/share/zqx70";
    struct Case {
        const char* name;
        std::filesystem::path exe;
        bool installed;
        std::map<std::string, std::string> env;
        FileFolders expected;
    };
    const Case cases[] = {
        {"build tree ignores XDG",
         build,
         false,
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/dat"}},
         {build, build, build, build}},
        {"installed, defaults below HOME",
         bin,
         true,
         {{"HOME", "/home/u"}},
         {"/home/u/.config/zqx70", share, share, "/home/u/.local/share/zqx70"}},
        {"installed, XDG folders",
         bin,
         true,
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/dat"}},
         {"/cfg/zqx70", share, share, "/dat/zqx70"}},
        {"installed, relative or empty XDG values are ignored",
         bin,
         true,
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}},
         {"/home/u/.config/zqx70", share, share, "/home/u/.local/share/zqx70"}},
        {"installed below another prefix, no HOME",
         "/tmp/p/bin",
         true,
         {},
         {"./.config/zqx70", "/tmp/p/share/zqx70", "/tmp/p/share/zqx70", "./.local/share/zqx70"}},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecideFileFolders(c.exe, c.installed, FakeEnvironment(c.env)), c.expected);
    }
}

TEST(FileFolders, InstalledMeansABinFolderWhosePrefixHoldsTheShareFolder) {
    // prefix/bin has share/zqx70 beside it and is expected to count as installed. other/bin has no
    // share folder. build is not a bin folder even though build/share/zqx70 exists.
    ScratchDir dir;
    dir.Write("prefix/share/zqx70/ZaziraDavaroZQX70.ini", "");
    dir.Write("prefix/bin/zqx70", "");
    dir.Write("build/bin/zqx70", "");
    dir.Write("build/share/zqx70/x", "");  // not a bin folder beside it
    dir.Write("other/bin/zqx70", "");
    EXPECT_TRUE(IsInstalledLayout(dir.Path() / "prefix" / "bin"));
    EXPECT_FALSE(IsInstalledLayout(dir.Path() / "other" / "bin"));
    EXPECT_FALSE(IsInstalledLayout(dir.Path() / "build"));
    // The tests themselves run in a build tree.
    EXPECT_FALSE(IsInstalledLayout(ZQX_PROGRAM_DIR));
}

// A non-empty XDG_DOCUMENTS_DIR wins, with $HOME expanded in it. Otherwise user-dirs.dirs is read
// from XDG_CONFIG_HOME, or from HOME/.config when that variable is unset. In that file the last
// assignment counts, \" becomes a quote, an unquoted ${HOME} value loses its trailing # comment,
// and a relative value is skipped. The fallback is HOME/Documents.
TEST(DocumentsFolder, FollowsTheXdgUserDirectories) {
    ScratchDir dir;
    const std::string home = (dir.Path() / "home").string();
    const std::string config = (dir.Path() / "config").string();
    // XDG_DOCUMENTS_DIR is assigned twice here: the second assignment, with escaped quotes, is the
    // one expected to win.
    dir.Write("config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente mit \\\"Zitat\\\"\"\n");
    dir.Write("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    dir.Write("other/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative/docs\"\n");
    // The value is unquoted, uses the ${HOME} form and ends in a comment; the expected result is
    // HOME/Docs.
    dir.Write("hash/user-dirs.dirs", "XDG_DOCUMENTS_DIR=${HOME}/Docs # comment\n");

    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"variable set", {{"HOME", home}, {"XDG_DOCUMENTS_DIR", "/data/docs"}}, "/data/docs"},
        {"variable with $HOME",
         {{"HOME", home}, {"XDG_DOCUMENTS_DIR", "$HOME/D"}},
         std::filesystem::path(home) / "D"},
        {"config home, last assignment, escapes",
         {{"HOME", home}, {"XDG_CONFIG_HOME", config}},
         std::filesystem::path(home) / "Dokumente mit \"Zitat\""},
        {"~/.config", {{"HOME", home}}, "/srv/docs"},
        {"relative entry ignored",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir.Path() / "other").string()}},
         std::filesystem::path(home) / "Documents"},
        {"unquoted with comment",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir.Path() / "hash").string()}},
         std::filesystem::path(home) / "Docs"},
        {"no user-dirs file",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir.Path() / "none").string()}},
         std::filesystem::path(home) / "Documents"},
        {"empty variable ignored",
         {{"HOME", home}, {"XDG_DOCUMENTS_DIR", ""}, {"XDG_CONFIG_HOME", config}},
         std::filesystem::path(home) / "Dokumente mit \"Zitat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One lookup feeds both calls, so both see the same environment.
        const EnvironmentLookup env = FakeEnvironment(c.env);
        EXPECT_EQ(DocumentsFolder(env), c.expected);
        // In each case DefaultDataPath is the documents folder with ZQX70ME appended.
        EXPECT_EQ(DefaultDataPath(env), c.expected / "ZQX70ME");
    }
    // Nothing was created in the fake home.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "home" / "Documents"));
}

}  // namespace
}  // namespace zqx
