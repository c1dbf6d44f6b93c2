/*
 * Resolves content names against one canonical root in separate stages. normalName judges only the
 * text of a name and never touches the disk, problem examines what is on the disk and follows
 * links, and read calls problem before loading the bytes. Neither problem nor read normalises, so
 * names should go through normalName first. The root is made canonical once because problem
 * compares resolved paths with it.
 */
#include "platform/scene/ContentFiles.h"

#include <fstream>

#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneLoadError.h"

namespace pw {

ContentFiles::ContentFiles(const std::filesystem::path& root) {
    std::error_code ec;
    // weakly_canonical accepts a path that does not exist, so a missing folder is caught by the
    // is_directory test below.
    root_ = std::filesystem::weakly_canonical(root, ec);
    if (ec || !std::filesystem::is_directory(root_, ec))
        throw SceneLoadError(root.string(), "", "the content folder does not exist");
}

std::string ContentFiles::normalName(std::string_view name, std::string& why) {
    if (name.empty()) {
        why = "a file name is empty";
        return {};
    }
    // Content names are portable: forward slashes, no drive letters, no escapes upward.
    for (char c : name)
        if (c == '\\' || c == ':' || c == '\0') {
            why = "file name \"" + std::string(name) + "\" contains '\\', ':' or a NUL";
            return {};
        }
    const std::filesystem::path p(std::string{name});
    if (p.is_absolute()) {
        why = "file name \"" + std::string(name) + "\" must be relative to the content folder";
        return {};
    }
    // Normalising before the search lets inner steps cancel out: "a/../b.json" becomes "b.json",
    // while "../b.json" keeps its ".." and is refused.
    const std::filesystem::path normal = p.lexically_normal();
    for (const auto& part : normal)
        if (part == "..") {
            why = "file name \"" + std::string(name) + "\" leaves the content folder";
            return {};
        }
    std::string out = normal.generic_string();
    // Catches names that come down to a folder: "a/.." normalises to "." and "a/" keeps its slash.
    if (out.empty() || out == "." || out.back() == '/') {
        why = "\"" + std::string(name) + "\" is not a file name";
        return {};
    }
    return out;
}

std::string ContentFiles::problem(const std::string& name) const {
    namespace fs = std::filesystem;
    const fs::path path = root_ / name;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    switch (status.type()) {
        case fs::file_type::regular: break;
        case fs::file_type::directory: return "is a folder, not a file";
        case fs::file_type::fifo: return "is a named pipe (FIFO), not a file";
        case fs::file_type::block:
        case fs::file_type::character: return "is a device, not a file";
        case fs::file_type::socket: return "is a socket, not a file";
        case fs::file_type::not_found:
            // status follows links, so a dangling one also reports not_found; symlink_status looks
            // at the link itself to tell the two apart.
            return fs::is_symlink(fs::symlink_status(path, ec)) ? "is a broken symbolic link" : "does not exist";
        default: return ec ? "cannot be read: " + ec.message() : "is not a regular file";
    }
    // Names with ".." are refused before they get here; a symbolic link could still lead out.
    const fs::path real = fs::canonical(path, ec);
    if (ec) return "cannot be read: " + ec.message();
    // With the root /content, a link resolving to /data/x gives "../data/x", whose first part
    // shows that it lies outside.
    const fs::path inside = real.lexically_relative(root_);
    if (inside.empty() || *inside.begin() == "..") return "leads outside the content folder (a symbolic link)";
    return {};
}

bool ContentFiles::exists(const std::string& name) const { return problem(name).empty(); }

std::string ContentFiles::read(const std::string& name) const {
    const std::filesystem::path path = root_ / name;
    std::error_code ec;
    // Has to come before the open, since opening a FIFO for reading can block until something
    // writes to it.
    if (const std::string why = problem(name); !why.empty()) throw SceneLoadError(name, "", "the file " + why);
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw SceneLoadError(name, "", "the file cannot be read");
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > JsonReader::kMaxBytes)
        throw SceneLoadError(name, "", "file is larger than " + std::to_string(JsonReader::kMaxBytes >> 20) + " MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError(name, "", "the file cannot be opened");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw SceneLoadError(name, "", "the file cannot be read");
    // A file that shrank after its size was taken ends early without setting bad; trimming drops
    // the unread zero bytes.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

}  // namespace pw
