/*
 * Holds the byte-level file helpers shared by every format. ReadFileBytes and LineSplitter make up
 * the read path: the file is read whole, and the splitter hands out string_views into that buffer,
 * so the buffer must outlive the splitter and every line it returned. WriteFileAtomically is the
 * write path, and DataFileHeader with TodayYYYYMMDD builds the header line a writer puts first.
 */
#include "core/model/file_io.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

namespace zqx {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& path, std::uintmax_t maxSize) {
    std::error_code ec;
    // The error-code overload returns false instead of throwing, so a missing path and a folder
    // both give nullopt.
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > maxSize) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that shrank between file_size and the read gives a short gcount and is refused.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        return std::nullopt;
    }
    return data;
}

LineSplitter::LineSplitter(std::string_view text, Endings endings)
    : m_text(text), m_endings(endings) {}

std::optional<std::string_view> LineSplitter::Next() {
    if (m_pos >= m_text.size()) {
        return std::nullopt;
    }
    const std::size_t end =
        m_endings == Endings::Lf ? m_text.find('\n', m_pos) : m_text.find_first_of("\r\n", m_pos);
    std::string_view line;
    if (end == std::string_view::npos) {
        line = m_text.substr(m_pos);
        m_pos = m_text.size();
    } else {
        line = m_text.substr(m_pos, end - m_pos);
        // Only the one terminator byte is skipped, so under CrOrLf "a\r\nb" yields "a", "", then
        // "b".
        m_pos = end + 1;
    }
    // Only one trailing CR is dropped: "a\r\r\n" gives "a\r".
    if (m_endings == Endings::Lf && !line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    ++m_lineNumber;
    return line;
}

WriteStatus WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // A random number in the name makes it unlikely that two saves into one folder pick the same
    // temporary file.
    std::random_device rd;
    // A short name of its own, so that a target name near the length limit still saves.
    const fs::path temp = folder / (".zqx-save-" + std::to_string(rd()) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return WriteStatus::CannotCreate;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the state check makes a failed buffered write show here, while the
        // temporary file can still be removed.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return WriteStatus::WriteFailed;
        }
    }
    std::error_code ec;
    // rename replaces an existing target in one step, so readers see either the old file or the
    // new one.
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return WriteStatus::WriteFailed;
    }
    return WriteStatus::Ok;
}

std::string TodayYYYYMMDD() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm instead of a shared static one.
    localtime_r(&now, &local);
    char buf[32];
    // The year is taken modulo 10000 so that the result is always eight digits.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", (local.tm_year + 1900) % 10000, local.tm_mon + 1,
                  local.tm_mday);
    return buf;
}

std::string DataFileHeader(std::string_view kind, std::string_view date) {
    std::string header(kDataFileMagic);
    // substr cuts an over-long kind or date but does not pad a short one, so the header is 22
    // characters only for a 4-character kind and an 8-character date.
    header += kind.substr(0, 4);
    header += "TX0001";
    header += date.substr(0, 8);
    return header;
}

std::string FileNameOfPath(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    // "dir/name.txt" gives "name.txt"; a path ending in a slash gives an empty name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace zqx
