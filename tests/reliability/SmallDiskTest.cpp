// The store on a real, nearly full filesystem: a small tmpfs the test mounts itself. Where the
// machine does not allow mounting (no root, no CAP_SYS_ADMIN) the tests skip and say why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/PrefStore.h"

namespace pw {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SmallDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "parkway-small-disk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        mountPoint_ = name;
        if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m,mode=0700") != 0) {
            const std::string why = std::strerror(errno);
            fs::remove(mountPoint_);
            mountPoint_.clear();
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << why << "; needs root or CAP_SYS_ADMIN)";
        }
    }
    void TearDown() override {
        if (mountPoint_.empty()) return;
        ::umount2(mountPoint_.c_str(), MNT_DETACH);
        fs::remove(mountPoint_);
    }

    // Fills the filesystem until at most `leave` bytes are free.
    void fill(uint64_t leave) {
        std::ofstream out(mountPoint_ / "filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'f');
        while (freeBytes() > leave + block.size()) out.write(block.data(), block.size()), out.flush();
        while (freeBytes() > leave && out.write("f", 1) && out.flush()) {
        }
    }
    uint64_t freeBytes() const {
        struct statvfs s{};
        ::statvfs(mountPoint_.c_str(), &s);
        return uint64_t(s.f_bavail) * s.f_frsize;
    }

    fs::path mountPoint_;
};

// With little room left, the log must not eat it: thousands of frames keep committing.
TEST_F(SmallDiskTest, NearlyFullDiskKeepsCommittingFrameAfterFrame) {
    auto store = PrefStore::open(mountPoint_ / "prefs.sqlite");
    for (int k = 0; k < 50; ++k) store->setInt("key-" + std::to_string(k), 0);
    ASSERT_TRUE(store->save());
    fill(256 * 1024);
    int failed = 0;
    for (int frame = 1; frame <= 4000; ++frame) {
        store->setInt("key-" + std::to_string(frame % 50), frame);
        store->setInt("frame", frame);
        failed += !store->commit();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(store->save());
    store.reset();
    EXPECT_EQ(PrefStore::open(mountPoint_ / "prefs.sqlite")->getInt("frame"), 4000);
}

TEST_F(SmallDiskTest, FullDiskAtOpenSaysTheDiskIsFull) {
    fill(0);
    try {
        PrefStore::open(mountPoint_ / "prefs.sqlite");
        ADD_FAILURE() << "opened a new store on a full disk";
    } catch (const PrefStoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("the disk is full"));
    }
    // Nothing half-made is left behind.
    for (const auto& entry : fs::directory_iterator(mountPoint_))
        EXPECT_EQ(entry.path().filename(), "filler");
}

}  // namespace
}  // namespace pw
