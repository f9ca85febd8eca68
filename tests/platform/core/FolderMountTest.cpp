// Where a folder lies, as the system says: the file system, by what names it beyond its device
// number, and the folder's place in it.
#include "platform/core/FolderMount.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace unit_FolderMountTest {

namespace fs = std::filesystem;
using namespace platform::core;

// A folder with a space and letters beyond ASCII in its name (which the mount table would escape)
// lies on its parent's file system, one step further in; the root of the kernel's process file
// system is another one's root.
TEST(FolderMount, ReadsTheFileSystemOfAFolderAndItsPlaceInIt) {
    TempDir root;
    const fs::path folder = root.Path() / "M\xC3\xBCller" /
                            "Pr\xC3\xBC"
                            "fstand 2";
    fs::create_directories(folder);
    FolderMount parent, inner, proc, none;
    ASSERT_EQ(ReadFolderMount(root.Path().string(), parent), 0);
    ASSERT_EQ(ReadFolderMount(folder.string(), inner), 0);
    ASSERT_TRUE(parent.Named());
    EXPECT_EQ(inner.kind, FolderMount::kPlain);
    EXPECT_EQ(inner.device, parent.device);
    EXPECT_EQ(inner.type, parent.type);
    EXPECT_EQ(inner.serial, parent.serial);
    EXPECT_EQ(inner.path, (parent.path == "/" ? "" : parent.path) + "/M\xC3\xBCller/Pr\xC3\xBC"
                                                                    "fstand 2");

    ASSERT_EQ(ReadFolderMount("/proc", proc), 0);
    EXPECT_EQ(proc.kind, FolderMount::kMountRoot);
    EXPECT_EQ(proc.type, "proc");
    EXPECT_EQ(proc.path, "/");
    EXPECT_FALSE(proc.serial.empty());
    EXPECT_NE(proc.serial, parent.serial);

    EXPECT_EQ(ReadFolderMount((root.Path() / "none").string(), none), ENOENT);
}

} // namespace unit_FolderMountTest
