/*
 * Reads .3di model setting text into tagMODELSETTINGDATA and finds setting and model files in the
 * 3D folders. ParseSettingLine handles each line in turn: lines starting with '#' or '!' are
 * skipped, "0nn:" servo lines are stored by number, and any other four-character tag is looked up
 * in the text and number tag tables, which write through member pointers. ReadModelSetting clears
 * the setting before parsing, so the rule that unset fields stay as they were only matters to
 * direct callers of ParseModelSetting. ListModelSettings reads the folders in Model3DFolders
 * order, and ResolveModelFile refuses names that climb out of a folder.
 */
#include "core/view3d/model_setting.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "core/base/decimal_text.h"
#include "core/base/program_folder.h"
#include "core/model/file_io.h"
#include "core/view3d/fixed_text.h"

namespace zqx {

namespace fs = std::filesystem;

namespace {

// Every tag, a servo line's "nnn:" included, is four characters long, and the value starts right
// after it.
constexpr std::size_t kTagLength = 4;

// Numeric values: the leading decimal number ("-1", " 12", "12abc" -> 12); no number gives 0.
std::int32_t SettingNumber(std::string_view value) {
    return ParseLeadingDecimal(value);
}

struct TextTag {
    std::string_view tag;
    std::string tagMODELSETTINGDATA::*field;
    std::size_t maxBytes;
};

struct NumberTag {
    std::string_view tag;
    std::int32_t tagMODELSETTINGDATA::*field;
};

// Each entry's byte limit is passed to FitFixedText, so a value is cut to fit its own field.
constexpr TextTag kTextTags[] = {
    {"NAM:", &tagMODELSETTINGDATA::ModelName, tagMODELSETTINGDATA::kNameMax},
    {"INF:", &tagMODELSETTINGDATA::Detail, tagMODELSETTINGDATA::kDetailMax},
    {"3DF:", &tagMODELSETTINGDATA::ModelFile, tagMODELSETTINGDATA::kFileMax},
    {"FIL:", &tagMODELSETTINGDATA::MeshNameFile, tagMODELSETTINGDATA::kFileMax},
    {"PCT:", &tagMODELSETTINGDATA::PictureFile, tagMODELSETTINGDATA::kPictureMax},
};

constexpr NumberTag kNumberTags[] = {
    {"XAX:", &tagMODELSETTINGDATA::XAX}, {"YAX:", &tagMODELSETTINGDATA::YAX},
    {"ZAX:", &tagMODELSETTINGDATA::ZAX}, {"CXA:", &tagMODELSETTINGDATA::CXA},
    {"CYA:", &tagMODELSETTINGDATA::CYA}, {"CZA:", &tagMODELSETTINGDATA::CZA},
    {"XPS:", &tagMODELSETTINGDATA::XPS}, {"YPS:", &tagMODELSETTINGDATA::YPS},
    {"ZPS:", &tagMODELSETTINGDATA::ZPS}, {"XAG:", &tagMODELSETTINGDATA::XAG},
    {"YAG:", &tagMODELSETTINGDATA::YAG}, {"SCN:", &tagMODELSETTINGDATA::SCN},
};

// A servo line "nnn:value": first character '0', fourth ':'; its number is the decimal value of
// the first three characters. Lines 1..47 are stored; others are ignored.
bool ParseServoLine(std::string_view line, tagMODELSETTINGDATA& setting) {
    // The length test runs first so that line[3] is in range; "012:+3 arm" passes, while "12:x"
    // fails on line[0].
    if (line.size() < kTagLength || line[0] != '0' || line[3] != ':') {
        return false;
    }
    // "012" reads 12 and is stored at index 11; a line such as "099:" still returns true but
    // stores nothing.
    const std::int32_t number = ParseLeadingDecimal(line.substr(0, 3));
    if (number >= 1 && number <= kModelServoLines) {
        setting.ServoLines[static_cast<std::size_t>(number - 1)] =
            FitFixedText(line.substr(kTagLength), tagMODELSETTINGDATA::kFileMax);
    }
    // Returning true for out-of-range numbers too keeps every "0..:" line away from the tag tables
    // below.
    return true;
}

void ParseSettingLine(std::string_view line, tagMODELSETTINGDATA& setting) {
    if (line.empty() || line[0] == '#' || line[0] == '!') {
        return;
    }
    // Servo lines are tried before tags, and a line shorter than four characters can hold no tag.
    if (ParseServoLine(line, setting) || line.size() < kTagLength) {
        return;
    }
    const std::string_view tag = line.substr(0, kTagLength);
    const std::string_view value = line.substr(kTagLength);
    for (const TextTag& t : kTextTags) {
        if (tag == t.tag) {
            // The member pointer picks the field, so adding a text tag only needs a new table
            // entry.
            setting.*t.field = FitFixedText(value, t.maxBytes);
            return;
        }
    }
    for (const NumberTag& t : kNumberTags) {
        if (tag == t.tag) {
            // "SCN:12" gives 12, "SCN: -1" gives -1, and "SCN:x" gives 0.
            setting.*t.field = SettingNumber(value);
            return;
        }
    }
    // "VER:" and any other tag: nothing to keep.
}

bool HasSettingExtension(const fs::path& path) {
    // The extension is lower-cased byte by byte (through unsigned char for tolower), so ".3DI"
    // matches too.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".3di";
}

// The "*.3di" regular files of a folder, sorted by name; none when it cannot be listed.
std::vector<fs::path> SettingFilesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error_code overloads, a folder that cannot be listed, or a step that fails, ends
    // the loop instead of throwing; files found so far are kept.
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // A file whose type cannot be read counts as not regular and is left out.
        std::error_code typeError;
        if (HasSettingExtension(it->path()) && it->is_regular_file(typeError)) {
            files.push_back(it->path());
        }
    }
    // Names compare byte by byte, so "B.3di" sorts before "a.3di".
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return files;
}

}  // namespace

void ParseModelSetting(std::string_view text, tagMODELSETTINGDATA& setting) {
    // CR and LF both end a line: "\r\n" leaves an empty line between, which is ignored.
    LineSplitter lines(text, LineSplitter::Endings::CrOrLf);
    while (const std::optional<std::string_view> line = lines.Next()) {
        // Each line is cut to kModelSettingLineMax characters before it is parsed.
        ParseSettingLine(line->substr(0, kModelSettingLineMax), setting);
    }
}

int ReadModelSetting(const fs::path& path, tagMODELSETTINGDATA& setting) {
    // Clearing first means a failed read leaves an empty setting, with no field kept from an
    // earlier one.
    setting = tagMODELSETTINGDATA{};
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return 0;
    }
    ParseModelSetting(*bytes, setting);
    // FileName is the key FindModelSetting compares against.
    setting.FileName = path.filename().string();
    return 1;
}

int ServoLineId(std::string_view line) {
    // Only a '+' line names a servo; it is also the only kind listed with a number.
    if (line.empty() || line[0] != '+') {
        return 0;
    }
    // "+12 arm" gives 12, "+-3" is raised to 0, and "+" gives 0.
    return std::max<std::int32_t>(0, ParseLeadingDecimal(line.substr(1)));
}

std::vector<ServoLineRow> ListedServoLines(const tagMODELSETTINGDATA& setting) {
    std::vector<ServoLineRow> rows;
    // A negative SCN lists no rows, and one above 47 lists 47.
    const int count = std::clamp<int>(setting.SCN, 0, kModelServoLines);
    for (int n = 1; n <= count; ++n) {
        const std::string& line = setting.ServoLines[static_cast<std::size_t>(n - 1)];
        if (line.empty() || (line[0] != '+' && line[0] != '!')) {
            continue;
        }
        rows.push_back(ServoLineRow{n, line[0] == '+', line.substr(1)});
    }
    return rows;
}

std::vector<fs::path> Model3DFolders() {
    const FileFolders folders = ProgramFileFolders();
    const fs::path writable = AppendWindowsPath(folders.writableData, k3DSubFolder);
    const fs::path readOnly = AppendWindowsPath(folders.readOnlyData, k3DSubFolder);
    // The folders are compared lexically, without touching the disk; equal folders are looked in
    // only once.
    if (writable.lexically_normal() == readOnly.lexically_normal()) {
        return {writable};
    }
    return {writable, readOnly};
}

fs::path ResolveModelFile(const std::vector<fs::path>& folders, std::string_view fileName) {
    if (folders.empty()) {
        return {};
    }
    // Every component must name something inside the folder: no "..", no "." and not empty.
    bool named = false;
    std::string_view rest = fileName;
    while (!rest.empty()) {
        // Either separator ends a component; "sub/../x" is refused at "..", "./" names nothing,
        // and "./robot.x" is accepted.
        const std::size_t sep = rest.find_first_of("\\/");
        const std::string_view part = rest.substr(0, sep);
        if (part == "..") {
            return {};
        }
        named = named || (!part.empty() && part != ".");
        if (sep == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(sep + 1);
    }
    if (!named) {
        return {};
    }
    for (const fs::path& folder : folders) {
        const fs::path candidate = AppendWindowsPath(folder, fileName);
        std::error_code ec;
        // A probe that fails counts as no file there.
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    // The first folder's path is returned even though no file is there.
    return AppendWindowsPath(folders.front(), fileName);
}

std::vector<tagMODELSETTINGDATA> ListModelSettings(const std::vector<fs::path>& folders) {
    std::vector<tagMODELSETTINGDATA> settings;
    std::set<std::string> listed;
    for (const fs::path& folder : folders) {
        for (const fs::path& file : SettingFilesOf(folder)) {
            // The cap is checked before each file, so once 32 settings are read, no further file
            // or folder is read.
            if (settings.size() >= static_cast<std::size_t>(kMaxModelSettings)) {
                return settings;
            }
            const std::string name = file.filename().string();
            // An earlier folder's file of the same name wins, and a name is recorded only after a
            // successful read.
            if (listed.count(name) != 0) {
                continue;
            }
            tagMODELSETTINGDATA setting;
            if (ReadModelSetting(file, setting) == 1) {
                listed.insert(name);
                settings.push_back(std::move(setting));
            }
        }
    }
    return settings;
}

int FindModelSetting(const std::vector<tagMODELSETTINGDATA>& settings, std::string_view fileName) {
    // An empty name never matches, even against a setting whose FileName is empty.
    if (fileName.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // The first exact, case-sensitive match is returned.
        if (settings[i].FileName == fileName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace zqx
