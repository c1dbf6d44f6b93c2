#pragma once
// The files the programs write besides their messages: pictures, state traces, recordings and
// generated scenes. None may land on a file the run reads or keeps (the store, the script),
// every write and the close are checked, and a whole file replaces its target only once it is
// complete.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pw::output {

// A file no output may name, and what to call it in the refusal ("the preference store").
struct KeptFile {
    std::filesystem::path path;
    std::string what;
};

// The same file: one inode when both exist (through links too), else the same absolute name.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// Why output may not be written ("--record names the preference store prefs.sqlite"), or
// nullopt. option is how the message names the output ("--record").
std::optional<std::string> clash(const std::string& option, const std::filesystem::path& output,
                                 const std::vector<KeptFile>& kept);
// The store and the files SQLite keeps beside it.
std::vector<KeptFile> storeFiles(const std::filesystem::path& store);

// Writes bytes as the whole file at path: into a temporary beside it, synced, closed and
// renamed over the target, so the target is either as it was or complete. Only a regular
// file (or a new name) is replaced; a link is followed to its file. On failure the temporary
// is removed and the error returned ("PATH: No space left on device").
std::optional<std::string> writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

// A file written as it goes (a trace, a recording); a device or a pipe is written as given
// (/dev/stdout). The first failed write is kept and reported by close().
class OutputStream {
public:
    OutputStream();
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // The error when the file cannot be opened for writing.
    std::optional<std::string> open(const std::filesystem::path& path);
    bool isOpen() const;
    std::ostream& stream();
    // A write has failed (the run need not go on writing into nothing).
    bool failed() const;
    // Flushes and closes: the first error of any write or of the close itself.
    std::optional<std::string> close();

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
    std::filesystem::path path_;
};

}  // namespace pw::output
