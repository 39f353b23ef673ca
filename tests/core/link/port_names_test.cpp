/*
 * Tests how PortNameMap turns COM1..COM64 into device paths. By default COMn is /dev/ttyS(n-1); a
 * non-empty [PORTS] entry in the settings file replaces that for one number; a path such as
 * /dev/pts/7 or ./relative/tty is used as it is. Any other name, or a number outside 1..64, gives
 * no device.
 */
#include "core/link/port_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base/ini_file.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::ScratchDir;

TEST(PortNames, MapNamesOntoDevices) {
    IniFile ini;
    // COM3 under [INIT] must not be used; only the [PORTS] section is read, matched in any case.
    ini.SetText(
        "[INIT]\n"
        "COM3=/dev/not-this-one\n"
        "[ports]\n"
        "com3 = /dev/ttyUSB0\n"
        "COM5=\n"
        "COM64=/dev/serial/by-id/usb-board-if00\n"
        "COM65=/dev/ttyACM9\n");
    const PortNameMap map = PortNameMap::FromIni(ini);

    struct Case {
        const char* name;
        std::optional<std::string> device;
    };
    // Defaults follow n - 1, e.g. COM63 gives /dev/ttyS62; a leading zero, spaces or a sign make
    // the name invalid.
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM3", "/dev/ttyUSB0"},  // [PORTS] entry; section and key in any case
        {"com3", "/dev/ttyUSB0"},  // "COM" in any case, as Windows port names
        {"Com2", "/dev/ttyS1"},
        {"COM5", "/dev/ttyS4"},  // an empty entry keeps the default
        {"COM64", "/dev/serial/by-id/usb-board-if00"},
        {"COM63", "/dev/ttyS62"},
        {"/dev/pts/7", "/dev/pts/7"},  // a path is used as it is
        {"./relative/tty", "./relative/tty"},
        {"COM65", std::nullopt},  // outside 1..64, even with an entry
        {"COM0", std::nullopt},
        {"COM03", std::nullopt},
        {"COM", std::nullopt},
        {"COM 3", std::nullopt},
        {"COM3 ", std::nullopt},
        {"COM-1", std::nullopt},
        {"COM100", std::nullopt},
        {"----------", std::nullopt},
        {"", std::nullopt},
        {"ttyUSB0", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.DevicePath(c.name), c.device) << c.name;
    }
    // Only COM3 and COM64 are kept: the empty COM5 entry and the out-of-range COM65 are dropped.
    EXPECT_EQ(map.Devices().size(), 2u);
}

TEST(PortNames, SetDeviceIgnoresNumbersOutsideTheRangeAndEmptyRemoves) {
    PortNameMap map;
    // 0 and 65 fall outside 1..64 and are dropped, so only number 2 is stored.
    map.SetDevice(0, "/dev/a");
    map.SetDevice(65, "/dev/b");
    map.SetDevice(2, "/dev/c");
    EXPECT_EQ(map.Devices().size(), 1u);
    EXPECT_EQ(map.DevicePath("COM2"), "/dev/c");
    // An empty path removes the override, so COM2 falls back to /dev/ttyS1.
    map.SetDevice(2, "");
    EXPECT_EQ(map.DevicePath("COM2"), "/dev/ttyS1");
}

TEST(PortNames, LoadFromTheSettingsFile) {
    ScratchDir dir;
    // CR LF line endings in the settings file are accepted.
    const auto path = dir.Write("ZaziraDavaroZQX70.ini", "[PORTS]\r\nCOM1=/tmp/zqx70-sim\r\n");
    const PortNameMapLoad loaded = LoadPortNameMap(path);
    EXPECT_EQ(loaded.status, IniStatus::Ok);
    EXPECT_EQ(loaded.map.DevicePath("COM1"), "/tmp/zqx70-sim");

    // A missing file reports FileMissing but still gives the default map.
    const PortNameMapLoad missing = LoadPortNameMap(dir.Path() / "absent.ini");
    EXPECT_EQ(missing.status, IniStatus::FileMissing);
    EXPECT_EQ(missing.map.DevicePath("COM1"), "/dev/ttyS0");
}

}  // namespace
}  // namespace zqx
