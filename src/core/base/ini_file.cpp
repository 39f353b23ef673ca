/*
 * Holds the text as Line records, each a body plus its own line end, built by SetText and joined
 * back by Text. Queries keep no index and re-parse lines on demand through Classify. FindSection
 * and FindKey scan in order, so the first matching header wins, and so does the first matching key
 * before the next header. SetString either rewrites the value part of an existing line or adds
 * lines through InsertLine, which uses the file's most common line end. Save writes Text to a
 * temporary file beside the target and renames it over the target.
 */
#include "core/base/ini_file.h"

#include "core/base/decimal_text.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

namespace zqx {

namespace {

// The UTF-8 byte order mark. SetText strips it and remembers it in m_bom, and Text puts it back,
// so it survives a load and save.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed. CR is not, but SetText has already moved a CR before LF into
// the line end.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Only ASCII letters are folded, so names holding other bytes (UTF-8 text, for example) match only
// when byte-identical.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

enum class LineKind { Other, Blank, Comment, Section, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name;       // section or key name, trimmed
    std::string_view value;      // key value, trimmed
    std::size_t valueStart = 0;  // offset of the value in the line (after '=' and blanks)
};

// The checks run in order: blank, then comment, then section, then key. So "[a=b]" is a section
// and ";x=1" is a comment. A header without ']' takes the rest of the line, so "[Main" names
// "Main". A key splits at the first '=', so "a=b=c" has key "a" and value "b=c".
LineInfo Classify(std::string_view text) {
    LineInfo info;
    const std::string_view body = Trim(text);
    if (body.empty()) {
        info.kind = LineKind::Blank;
        return info;
    }
    if (body.front() == ';') {
        info.kind = LineKind::Comment;
        return info;
    }
    if (body.front() == '[') {
        std::string_view name = body.substr(1);
        const std::size_t close = name.find(']');
        if (close != std::string_view::npos) {
            name = name.substr(0, close);
        }
        info.kind = LineKind::Section;
        info.name = Trim(name);
        return info;
    }
    // The '=' is searched in the untrimmed line, so valueStart is an offset into the full line:
    // for "  Speed = 5", eq is 8 and start is 10. SetString keeps everything before that offset.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        return info;
    }
    const std::string_view key = Trim(text.substr(0, eq));
    if (key.empty()) {
        return info;
    }
    std::size_t start = eq + 1;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    info.kind = LineKind::Key;
    info.name = key;
    info.valueStart = start;
    info.value = Trim(text.substr(start));
    return info;
}

// The explicit length 3 puts the embedded NUL into the set; a plain literal would end before it.
bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Classify trims names, so a name with outer blanks could be written but never found again, and a
// ']' would end the header early.
bool ValidSectionName(std::string_view s) {
    return !Trim(s).empty() && Trim(s) == s && !HasLineBreakOrNul(s) &&
           s.find(']') == std::string_view::npos;
}

// An '=' would split the key, and a leading ';' or '[' would make the line a comment or a header.
bool ValidKeyName(std::string_view s) {
    return !Trim(s).empty() && Trim(s) == s && !HasLineBreakOrNul(s) &&
           s.find('=') == std::string_view::npos && s.front() != ';' && s.front() != '[';
}

// The temporary file sits in the target's own folder, so the final rename does not cross file
// systems. Two random draws in hex make the name unlikely to collide.
std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
    std::random_device rd;
    std::ostringstream name;
    name << '.' << target.filename().string() << ".tmp-" << std::hex << rd() << rd();
    return target.parent_path() / name.str();
}

}  // namespace

std::string_view IniStatusText(IniStatus status) {
    switch (status) {
        case IniStatus::Ok:
            return "ok";
        case IniStatus::FileMissing:
            return "file not found";
        case IniStatus::ReadFailed:
            return "file could not be read";
        case IniStatus::NotText:
            return "not a text file (holds NUL bytes)";
        case IniStatus::WriteFailed:
            return "file could not be written";
        case IniStatus::BadName:
            return "section or key name cannot be stored";
        case IniStatus::BadValue:
            return "value holds a line break or NUL byte";
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to
    // IniStatus.
    return "unknown status";
}

std::int32_t ParseIniInt(std::string_view text) {
    return ParseLeadingDecimal(text);
}

// The lines are cleared first, so every failure leaves the object empty. The not_found test comes
// before the error-code test, because status reports an error for a missing path as well, and it
// must still read as FileMissing.
IniStatus IniFile::Load(const std::filesystem::path& path) {
    m_lines.clear();
    m_bom = false;

    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) {
        return IniStatus::FileMissing;
    }
    if (ec || std::filesystem::is_directory(st)) {
        return IniStatus::ReadFailed;
    }
    // Binary mode keeps CR bytes, so SetText sees the real line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return IniStatus::ReadFailed;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return IniStatus::ReadFailed;
    }
    // One NUL byte anywhere rejects the whole file.
    if (content.find('\0') != std::string::npos) {
        return IniStatus::NotText;
    }
    SetText(content);
    return IniStatus::Ok;
}

IniStatus IniFile::Save(const std::filesystem::path& path) const {
    std::error_code ec;
    // Replace the file a link points to, not the link.
    std::filesystem::path target = path;
    // If the link cannot be resolved, target stays the link path itself.
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) {
            target = resolved;
        }
    }
    // The inner block closes the stream before the permissions copy and the rename.
    const std::filesystem::path temp = TempPathBeside(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return IniStatus::WriteFailed;
        }
        const std::string text = Text();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return IniStatus::WriteFailed;
        }
    }
    // Keep the permissions of the file being replaced (best effort).
    const std::filesystem::file_status old = std::filesystem::status(target, ec);
    // For a target that does not exist yet, the temporary file keeps its default permissions.
    if (!ec && std::filesystem::exists(old)) {
        std::filesystem::permissions(temp, old.permissions(), ec);
    }
    // If the rename fails, only the temporary file is removed; the target is not touched.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return IniStatus::WriteFailed;
    }
    return IniStatus::Ok;
}

// The text is split at each LF, and a CR right before it goes into the line end. So "a\r\nb" gives
// {"a","\r\n"} and {"b",""}. A text ending in LF adds no empty last Line, and an empty text gives
// no lines. A CR elsewhere in a line stays in its text.
void IniFile::SetText(std::string_view text) {
    m_lines.clear();
    m_bom = text.substr(0, kBom.size()) == kBom;
    if (m_bom) {
        text.remove_prefix(kBom.size());
    }
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            // Last line without LF; a lone CR at its end still counts as its line end.
            if (text.back() == '\r') {
                line.text = std::string(text.substr(0, text.size() - 1));
                line.eol = "\r";
            } else {
                line.text = std::string(text);
            }
            text = {};
        } else {
            const bool cr = nl > 0 && text[nl - 1] == '\r';
            line.text = std::string(text.substr(0, cr ? nl - 1 : nl));
            line.eol = cr ? "\r\n" : "\n";
            text.remove_prefix(nl + 1);
        }
        m_lines.push_back(std::move(line));
    }
}

// Each Line carries its own line end, so the join gives back the bytes SetText received.
std::string IniFile::Text() const {
    std::string out;
    if (m_bom) {
        out += kBom;
    }
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

int IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineInfo info = Classify(m_lines[i].text);
        if (info.kind == LineKind::Section && EqualsNoCase(info.name, section)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The scan stops at the next header, so a key that sits only in a later section of the same name
// is not found. sectionLine is a header index from FindSection.
int IniFile::FindKey(int sectionLine, std::string_view key) const {
    for (std::size_t i = static_cast<std::size_t>(sectionLine) + 1; i < m_lines.size(); ++i) {
        const LineInfo info = Classify(m_lines[i].text);
        if (info.kind == LineKind::Section) {
            break;
        }
        if (info.kind == LineKind::Key && EqualsNoCase(info.name, key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) >= 0;
}

std::optional<std::string> IniFile::GetString(std::string_view section,
                                              std::string_view key) const {
    const int s = FindSection(section);
    if (s < 0) {
        return std::nullopt;
    }
    const int k = FindKey(s, key);
    if (k < 0) {
        return std::nullopt;
    }
    return std::string(Classify(m_lines[static_cast<std::size_t>(k)].text).value);
}

std::int32_t IniFile::GetInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const {
    const std::optional<std::string> value = GetString(section, key);
    if (!value || value->empty()) {
        return defaultValue;
    }
    return ParseIniInt(*value);
}

// Ties, and files whose lines end only in CR or nothing, give LF. Two LF lines and two CR LF lines
// give LF.
std::string IniFile::DominantEol() const {
    std::size_t lf = 0;
    std::size_t crlf = 0;
    for (const Line& line : m_lines) {
        if (line.eol == "\n") {
            ++lf;
        } else if (line.eol == "\r\n") {
            ++crlf;
        }
    }
    return crlf > lf ? "\r\n" : "\n";
}

// The line end is chosen before the insert, so the new line does not count toward it. A previous
// line ending in a lone CR keeps it.
void IniFile::InsertLine(std::size_t index, std::string text) {
    const std::string eol = DominantEol();
    // The line before the new one may be a last line without a line end.
    if (index > 0 && m_lines[index - 1].eol.empty()) {
        m_lines[index - 1].eol = eol;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index),
                   Line{std::move(text), eol});
}

IniStatus IniFile::SetString(std::string_view section, std::string_view key,
                             std::string_view value) {
    // All checks come before any change, so a rejected call leaves the lines as they were.
    if (!ValidSectionName(section) || !ValidKeyName(key)) {
        return IniStatus::BadName;
    }
    if (HasLineBreakOrNul(value)) {
        return IniStatus::BadValue;
    }

    const int s = FindSection(section);
    if (s < 0) {
        // A blank separator is added unless the file is empty or already ends with a blank line.
        if (!m_lines.empty() && Classify(m_lines.back().text).kind != LineKind::Blank) {
            InsertLine(m_lines.size(), "");
        }
        InsertLine(m_lines.size(), "[" + std::string(section) + "]");
        InsertLine(m_lines.size(), std::string(key) + "=" + std::string(value));
        return IniStatus::Ok;
    }

    // lastKey starts at the header and moves past each key line. A new key therefore goes after
    // the last key, or straight after the header; comments and blank lines that follow stay below
    // it.
    std::size_t lastKey = static_cast<std::size_t>(s);
    for (std::size_t i = lastKey + 1; i < m_lines.size(); ++i) {
        const LineInfo info = Classify(m_lines[i].text);
        if (info.kind == LineKind::Section) {
            break;
        }
        if (info.kind != LineKind::Key) {
            continue;
        }
        if (EqualsNoCase(info.name, key)) {
            // Values are compared trimmed, so setting " 7 " over "7" changes nothing.
            if (info.value != Trim(value)) {
                std::string& text = m_lines[i].text;
                // The part before valueStart is kept, so key spelling and spacing survive: "
                // Speed = 5" set to "7" becomes "  Speed = 7". The new value is written untrimmed,
                // as given.
                text = text.substr(0, info.valueStart) + std::string(value);
            }
            return IniStatus::Ok;
        }
        lastKey = i;
    }
    InsertLine(lastKey + 1, std::string(key) + "=" + std::string(value));
    return IniStatus::Ok;
}

IniStatus IniFile::SetInt(std::string_view section, std::string_view key, std::int32_t value) {
    // std::to_string writes plain decimal with an optional minus sign, which ParseIniInt reads
    // back.
    return SetString(section, key, std::to_string(value));
}

}  // namespace zqx
