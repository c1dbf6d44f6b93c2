#pragma once
// The content folder: files are named relative to it ("scenes/menu.json") and never leave it.
#include <filesystem>
#include <string>
#include <string_view>

namespace pw {

class ContentFiles {
public:
    // Throws SceneLoadError when root is not a folder.
    explicit ContentFiles(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }

    // The normal form of a content file name ("a/./b.json" -> "a/b.json"). Returns "" and says
    // why when the name is absolute, leaves the folder or is not a plain file name.
    static std::string normalName(std::string_view name, std::string& why);

    // "" for a regular file inside the folder, else what it is instead ("does not exist", "is a
    // named pipe (FIFO), not a file", "leads outside the content folder (a symbolic link)").
    std::string problem(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The whole file, at most JsonReader::kMaxBytes. Throws SceneLoadError naming the file.
    std::string read(const std::string& name) const;

private:
    std::filesystem::path root_;
};

}  // namespace pw
