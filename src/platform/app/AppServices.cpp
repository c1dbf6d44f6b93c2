/*
 * Takes requests to quit, open an address or save a screenshot, and records them for the host to
 * read back. The checks come before the record, so a refused request leaves only a log line. After
 * them an installed opener or writer does the real work, and its failure changes the return value
 * but not the record. With none installed, an accepted request counts as a success. quit only sets
 * a flag, which the host has to read through quitRequested.
 */
#include "platform/app/AppServices.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace pw {

namespace fs = std::filesystem;

namespace {
// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61, compare below 0x20 and
// be taken for a control character.
bool hasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f;
    });
}

// Shows an offending name safely in the log.
std::string printable(std::string_view s) {
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            // A newline, 0x0a, becomes the four characters \x0a: its high half 0 and low half 10
            // each index the digit table.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}
}  // namespace

void AppServices::quit() {
    quit_ = true;
}

bool AppServices::openURL(const std::string& address) {
    if (address.empty()) {
        Log::warning("open address: empty address, nothing opened");
        return false;
    }
    if (hasControlCharacter(address)) {
        Log::warning("open address: refused an address with control characters: " + printable(address));
        return false;
    }
    opened_.push_back(address);
    Log::info("open address: " + address);
    if (opener_ && !opener_(address)) {
        Log::warning("open address: the link opener could not open " + address);
        return false;
    }
    return true;
}

std::optional<std::string> AppServices::screenshotNameProblem(std::string_view file) {
    if (file.empty()) return "the file name is empty";
    if (file.size() > 255) return "the file name is longer than 255 bytes";
    if (hasControlCharacter(file)) return "the file name has control characters";
    if (file.find('/') != std::string_view::npos || file.find('\\') != std::string_view::npos)
        return "the file name has a path separator";
    // Refuses two dots in a row anywhere, so a name such as a..b.png is turned down as well.
    if (file.find("..") != std::string_view::npos) return "the file name has \"..\"";
    if (file == ".") return "\".\" is not a file name";
    return std::nullopt;
}

std::optional<fs::path> AppServices::dataFolder() const {
    if (dataFolder_) return dataFolder_;
    try {
        // The same folder as the preference store.
        return PrefStore::defaultPath().parent_path();
    } catch (const PrefStoreError&) {
        return std::nullopt;
    }
}

bool AppServices::captureScreenshot(const std::string& file, int scale) {
    // The name is tested first, and only here logged through printable: past this point it has no
    // control characters and can be logged as it is. With no separator in it either, it lands
    // directly inside the data folder when joined.
    if (auto why = screenshotNameProblem(file)) {
        Log::error("screenshot \"" + printable(file) + "\" refused: " + *why);
        return false;
    }
    if (scale < 1 || scale > kMaxScale) {
        Log::error("screenshot \"" + file + "\" refused: scale " + std::to_string(scale) + " is outside 1 ... " +
                   std::to_string(kMaxScale));
        return false;
    }
    const auto folder = dataFolder();
    if (!folder) {
        Log::error("screenshot \"" + file + "\" refused: no data folder (XDG_DATA_HOME and HOME are unset)");
        return false;
    }
    Screenshot shot{file, *folder / file, scale, false};
    if (writer_) {
        // A folder that already exists is no error, so ec is set only when the folder could not be
        // provided, and the writer is then not called.
        std::error_code ec;
        fs::create_directories(*folder, ec);
        if (ec)
            Log::error("screenshot: cannot create " + folder->string() + ": " + ec.message());
        else
            shot.written = writer_(shot.path, scale);
        if (!ec && !shot.written) Log::error("screenshot: could not write " + shot.path.string());
    }
    Log::info("screenshot: " + shot.path.string() + " at scale " + std::to_string(scale));
    const bool ok = !writer_ || shot.written;
    screenshots_.push_back(std::move(shot));
    return ok;
}

AppServices::ScreenshotWriter AppServices::placeholderWriter() {
    return [](const fs::path& path, int) {
        // Written beside the target and renamed over it, so a failed write leaves no half file.
        fs::path temp = path;
        temp += ".part";
        {
            // The stream lives only in this block and is closed at its end, so the rename below
            // works on a finished file.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            // 2 x 2 grey pixels: a valid picture that says "no renderer here".
            out << "P6\n2 2\n255\n";
            for (int i = 0; i < 4 * 3; ++i) out.put(static_cast<char>(0x80));
            // Output is buffered, so a full disk may show only at the flush; the stream is tested
            // after it for that reason.
            out.flush();
            if (!out) {
                std::error_code ignore;
                fs::remove(temp, ignore);
                return false;
            }
        }
        std::error_code ec;
        fs::rename(temp, path, ec);
        if (ec) {
            std::error_code ignore;
            fs::remove(temp, ignore);
            return false;
        }
        return true;
    };
}

}  // namespace pw
