#include "platform/scene/ContentFiles.h"

#include <fstream>

#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneLoadError.h"

namespace pw {

ContentFiles::ContentFiles(const std::filesystem::path& root) {
    std::error_code ec;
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
    const std::filesystem::path normal = p.lexically_normal();
    for (const auto& part : normal)
        if (part == "..") {
            why = "file name \"" + std::string(name) + "\" leaves the content folder";
            return {};
        }
    std::string out = normal.generic_string();
    if (out.empty() || out == "." || out.back() == '/') {
        why = "\"" + std::string(name) + "\" is not a file name";
        return {};
    }
    return out;
}

bool ContentFiles::exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / name, ec);
}

std::string ContentFiles::read(const std::string& name) const {
    const std::filesystem::path path = root_ / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw SceneLoadError(name, "", "the file does not exist");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw SceneLoadError(name, "", "the file cannot be read");
    if (size > JsonReader::kMaxBytes)
        throw SceneLoadError(name, "", "file is larger than " + std::to_string(JsonReader::kMaxBytes >> 20) + " MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError(name, "", "the file cannot be opened");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw SceneLoadError(name, "", "the file cannot be read");
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

}  // namespace pw
