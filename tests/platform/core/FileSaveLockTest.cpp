#include "platform/core/FileSave.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace unit_FileSaveLockTest {

using platform::core::FileSave;
using platform::core::FileSystem;
using platform::core::SystemError;

namespace {
constexpr off_t kByte = 0x40000001;

// Whether another process finds the byte of the file locked for writing, asked in a child.
bool LockedForOthers(const std::string& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kByte;
        lock.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

// The locks hold until the save is over on both roads, the one writing into the file included: it
// writes through the descriptor that holds them, whose closing alone would let them go.
TEST(FileSave, HoldsTheLockedBytesUntilTheSaveIsOver) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "into the file" : "replacing the file");
        TempDir dir;
        const std::string path = dir.File("MAIN.c");
        FileSystem::WriteAll(path, {'o', 'l', 'd'});
        if (linked)
            std::filesystem::create_hard_link(path, dir.File("other.c"));
        {
            FileSave save(path);
            EXPECT_EQ(save.InPlace(), linked);
            save.LockRanges({{static_cast<uint64_t>(kByte), 1}});
            EXPECT_TRUE(LockedForOthers(path));
            save.Write({'n', 'e', 'w'});
            // After the rename the name leads to the new file, which nobody locked.
            EXPECT_EQ(LockedForOthers(path), linked);
        }
        EXPECT_FALSE(LockedForOthers(path));
        EXPECT_EQ(FileSystem::ReadAll(path), (std::vector<uint8_t>{'n', 'e', 'w'}));
    }
}

} // namespace unit_FileSaveLockTest
