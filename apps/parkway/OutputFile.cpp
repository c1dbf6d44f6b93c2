/*
 * Writes output files in two ways and checks for clashes with files that must be kept.
 * writeWholeFile puts all the bytes in a temporary file beside the target and renames it into
 * place, so a failed write leaves the old contents. OutputStream instead truncates the file at
 * open and writes as its buffer fills, keeping the first error until close reports it. clash
 * returns a message when an output path and a kept file are the same file.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

namespace pw::output {
namespace fs = std::filesystem;

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

fs::path absoluteName(const fs::path& p) {
    // weakly_canonical resolves the part that exists and tidies the rest, so a file not yet made
    // still gets a comparable name.
    std::error_code ec;
    fs::path a = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p).lexically_normal() : a;
}

// Writes all of it, through interruptions and short writes; the errno of a failure, or 0.
int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 makes no progress and could loop forever, so it counts as EIO.
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

const char* kindOf(const fs::file_status& s) {
    switch (s.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::fifo:
            return "a pipe";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    // Device and inode also match hard links, which names can't show. If either file can't be
    // examined the names decide: ./a.db equals a.db.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return absoluteName(a) == absoluteName(b);
}

std::optional<std::string> clash(const std::string& option, const fs::path& output, const std::vector<KeptFile>& kept) {
    for (const KeptFile& k : kept)
        if (!k.path.empty() && sameFile(output, k.path))
            return option + " " + output.string() + " names " + k.what + " " + k.path.string() +
                   "; writing it would destroy it, give another file";
    return std::nullopt;
}

std::vector<KeptFile> storeFiles(const fs::path& store) {
    // For game.db the list is game.db, game.db-wal, game.db-shm, game.db-journal and game.db.lock.
    std::vector<KeptFile> files{{store, "the preference store"}};
    for (const char* suffix : {"-wal", "-shm", "-journal", ".lock"})
        files.push_back({fs::path(store.string() + suffix), "a file of the preference store"});
    return files;
}

std::optional<std::string> writeWholeFile(const fs::path& given, std::string_view bytes) {
    if (given.empty()) return std::string("the file name is empty");
    std::error_code ec;
    fs::path target = given;
    // A link keeps pointing at the file: the new contents go where it leads.
    if (fs::is_symlink(fs::symlink_status(given, ec))) {
        target = fs::canonical(given, ec);
        if (ec) return given.string() + ": a link to nothing (" + ec.message() + ")";
    }
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return given.string() + ": " + kindOf(status) + ", not a file to write";
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
        return given.string() + ": names a folder, not a file";
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(folder, ec)) return given.string() + ": the folder " + folder.string() + " does not exist";

    // The temporary file shares the target's folder because rename can't cross file systems.
    // mkstemp replaces the X's in name itself, so temp is copied from it afterwards.
    std::string name = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return given.string() + ": cannot create a file beside it: " + reason(errno);
    const fs::path temp = name;
    auto failWith = [&](const std::string& what, int err) -> std::optional<std::string> {
        ::unlink(temp.c_str());
        return given.string() + ": " + what + ": " + reason(err);
    };
    // mkstemp makes 0600; the file gets the mode a plain create would (or the old file's).
    mode_t mode = 0;
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. With mask 022 a new
        // file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (!err) err = writeAll(fd, bytes.data(), bytes.size());
    // The data is synced before the rename, so the new name isn't given to contents that have yet
    // to reach the disk.
    if (!err && ::fsync(fd) != 0) err = errno;
    // close runs even after an error, so the descriptor isn't leaked, but its errno doesn't
    // replace an earlier one.
    if (::close(fd) != 0 && !err) err = errno;
    if (err) return failWith("cannot write", err);
    if (::rename(temp.c_str(), target.c_str()) != 0) return failWith("cannot replace it", errno);
    return std::nullopt;
}

// A stream buffer over a file descriptor that keeps the first error.
class OutputStream::Buffer : public std::streambuf {
public:
    explicit Buffer(int fd) : fd_(fd) { setp(data_, data_ + sizeof data_); }
    ~Buffer() override {
        if (fd_ >= 0) ::close(fd_);
    }
    int error() const { return error_; }
    // Flushes and closes; the first error.
    int close() {
        drain();
        if (fd_ >= 0 && ::close(fd_) != 0 && !error_) error_ = errno;
        // -1 keeps the destructor from closing the descriptor again and makes later drains fail.
        fd_ = -1;
        return error_;
    }

protected:
    int_type overflow(int_type c) override {
        // The buffer is full here: it is emptied first, then the character that didn't fit is
        // stored.
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const size_t n = static_cast<size_t>(pptr() - pbase());
        // The put area is reset even when the write fails or is skipped, so after an error further
        // data is dropped; n has to be taken before this.
        setp(data_, data_ + sizeof data_);
        if (error_ || fd_ < 0) return false;
        if (n > 0) error_ = writeAll(fd_, data_, n);
        return !error_;
    }

    int fd_;
    int error_ = 0;
    char data_[1 << 16];
};

OutputStream::OutputStream() = default;
OutputStream::~OutputStream() {
    // The stream holds a raw pointer to the buffer, so it goes first.
    stream_.reset();
    buffer_.reset();
}

std::optional<std::string> OutputStream::open(const fs::path& path) {
    path_ = path;
    if (path.empty()) return std::string("the file name is empty");
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return path.string() + ": a folder, not a file to write";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return path.string() + ": " + reason(errno);
    buffer_ = std::make_unique<Buffer>(fd);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    return std::nullopt;
}

bool OutputStream::isOpen() const {
    return buffer_ != nullptr;
}

std::ostream& OutputStream::stream() {
    return *stream_;
}

bool OutputStream::failed() const {
    return buffer_ && buffer_->error() != 0;
}

std::optional<std::string> OutputStream::close() {
    if (!buffer_) return std::nullopt;
    stream_->flush();
    // The flush has already drained the buffer; this closes the descriptor and gives the first
    // error, even one from a much earlier write. buffer_ stays, so failed() still answers
    // afterwards.
    const int err = buffer_->close();
    if (err) return path_.string() + ": " + reason(err);
    return std::nullopt;
}

}  // namespace pw::output
