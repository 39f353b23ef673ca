/*
 * Tests the default-settings window's helpers, which keep the threshold and the time as signed
 * padded text while the project keeps them as whole tenths. Leaving or stepping a field limits the
 * value and says whether to beep. Opening turns the project's tenths into field texts, and the
 * port and speed lists are built for the window. Updating writes the fields back into the
 * CProjectData one by one, stopping at the first invalid one.
 */
#include "core/windows/default_settings_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqx {
namespace {

// Any value below zero, even -0.05, shows as zero with a beep, while "-0.0" equals zero and stays
// silent. "2.25" shows "+002.3", so the value is rounded to tenths, and " 1.5xyz" reads as 1.5.
TEST(DefaultSettingsWindowTest, ThresholdFieldIsHeldWithin0To10WithABeep) {
    struct Case {
        std::string typed;
        std::string shown;
        bool beep;
    };
    const std::vector<Case> cases{
        {"12.5", "+010.0", true},  {"10", "+010.0", false},      {"-3", "+000.0", true},
        {"-0.05", "+000.0", true}, {"-0.0", "+000.0", false},    {"2.25", "+002.3", false},
        {"abc", "+000.0", false},  {" 1.5xyz", "+001.5", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeaveThresholdField(c.typed), (FieldLeave{c.shown, c.beep})) << c.typed;
    }
    // Stepping up from 9.5 or down from 0.5 lands on the limit, never past it.
    EXPECT_EQ(StepThresholdField("+009.5", 1).text, "+010.0");
    EXPECT_EQ(StepThresholdField("+000.5", -1).text, "+000.0");
}

// The time field keeps 1 to 5 the same way: 0.5 rises to 1 and 7 falls to 5, each with a beep, and
// stepping down from 1.0 stays at 1.0.
TEST(DefaultSettingsWindowTest, TimeFieldIsHeldWithin1To5WithABeep) {
    EXPECT_EQ(LeaveTimeField("0.5"), (FieldLeave{"+001.0", true}));
    EXPECT_EQ(LeaveTimeField("7"), (FieldLeave{"+005.0", true}));
    EXPECT_EQ(LeaveTimeField("2.5"), (FieldLeave{"+002.5", false}));
    EXPECT_EQ(StepTimeField("+001.0", -1).text, "+001.0");
    EXPECT_EQ(StepTimeField("+004.5", 1).text, "+005.0");
}

TEST(DefaultSettingsWindowTest, OpensWithTheProjectsValues) {
    CProjectData project;
    project.SetProjectFolder("/data/robot");
    project.ComPort = "COM3";
    project.ComSpeed = 0;  // a new project's speed: the combo offers 115200
    project.CaptureSetting = 15;
    project.ServoTime = 10;
    const DefaultSettingsValues values = OpenDefaultSettings(project);
    // Tenths become field text: CaptureSetting 15 shows "+001.5", ServoTime 10 shows "+001.0", and
    // the data path is the project folder.
    EXPECT_EQ(values, (DefaultSettingsValues{"COM3", "115200", "+001.5", "+001.0", "/data/robot"}));
    // TenthsText pads to one digit fewer than the field texts: -5 tenths gives "-00.5".
    EXPECT_EQ(TenthsText(-5), "-00.5");
}

TEST(DefaultSettingsWindowTest, PortChoices) {
    const std::vector<std::string> extra{"/dev/ttyUSB0", "COM2", "/dev/ttyUSB0"};
    const std::vector<std::string> names = PortChoices(extra, "/dev/ttyACM9");
    // The list is the placeholder, then COM1 to COM64, then the extra names in order without the
    // repeated "/dev/ttyUSB0" or the already listed "COM2", then the current port: 1 + 64 + 2.
    // "COM5" is already listed, so it adds nothing.
    ASSERT_EQ(names.size(), 1u + 64u + 2u);
    EXPECT_EQ(names[0], "----------");
    EXPECT_EQ(names[1], "COM1");
    EXPECT_EQ(names[64], "COM64");
    EXPECT_EQ(names[65], "/dev/ttyUSB0");
    EXPECT_EQ(names[66], "/dev/ttyACM9");
    EXPECT_EQ(PortChoices({}, "COM5").size(), 65u);
    EXPECT_EQ(SpeedChoices(), std::vector<std::string>{"115200"});
}

TEST(DefaultSettingsWindowTest, UpdateStoresStepByStepAndKeepsWhatWasStored) {
    CProjectData project;
    project.SetProjectFolder("/old");
    project.CaptureSetting = 7;
    project.ServoTime = 20;
    project.ComPort = "COM1";
    project.ComSpeed = 115200;

    DefaultSettingsValues values{"----------", "115200", "+002.5", "+000.5", ""};
    // An empty data path is refused first, so the folder stays /old.
    EXPECT_EQ(UpdateDefaultSettings(values, project), DefaultSettingsStatus::NoDataPath);
    EXPECT_EQ(project.ProjectFolder(), std::filesystem::path("/old"));

    values.dataPath = "/new";
    values.threshold = "-1";
    // The path is written before the threshold is checked, so the folder is /new although -1 is
    // refused, and CaptureSetting keeps 7.
    EXPECT_EQ(UpdateDefaultSettings(values, project), DefaultSettingsStatus::ThresholdOutOfRange);
    EXPECT_EQ(project.ProjectFolder(), std::filesystem::path("/new"));
    EXPECT_EQ(project.CaptureSetting, 7);

    values.threshold = "+002.5";
    // A valid threshold is stored as tenths ("+002.5" as 25). Then the time 0.5 fails its 1..5
    // range, so ServoTime keeps 20 and the port is not yet written.
    EXPECT_EQ(UpdateDefaultSettings(values, project), DefaultSettingsStatus::TimeOutOfRange);
    // Pins the numeric value of this status.
    EXPECT_EQ(static_cast<int>(DefaultSettingsStatus::TimeOutOfRange), 35);
    EXPECT_EQ(project.CaptureSetting, 25);
    EXPECT_EQ(project.ServoTime, 20);
    EXPECT_EQ(project.ComPort, "COM1");

    values.servoTime = "+001.5";
    // With every field valid, ServoTime takes 15 and the port takes the placeholder text as typed.
    EXPECT_EQ(UpdateDefaultSettings(values, project), DefaultSettingsStatus::Ok);
    EXPECT_EQ(project.ServoTime, 15);
    EXPECT_EQ(project.ComPort, "----------");
    EXPECT_EQ(project.ComSpeed, 115200);
}

}  // namespace
}  // namespace zqx
