/*
 * Runs FileSystem against real files in temporary folders: making, removing, copying, renaming,
 * listing, splitting paths, following links and saving. Names given to FileSystem are in the
 * model's code page, while WriteText, ReadText and std::filesystem use the bytes on disk, so each
 * side can check the other. The saving tests switch a write failure on with SetWriteFault, clear
 * it with an empty path and 0, and then compare content, mode, links and folder listing. The test
 * of owners prepares files as root and saves through RunAs as another user; it skips what the
 * machine cannot do, such as changing users or storing extended attributes.
 */
#include "platform/core/FileSystem.h"
#include "platform/core/FileStream.h"
#include "platform/core/SystemError.h"

#include "support/ExtendedAttributes.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace unit_FileSystemTest {

using platform::core::FileSystem;
using platform::core::SystemError;

namespace {
// Goes around FileSystem, so the path is taken byte for byte as the name on disk. The stream is a
// temporary that closes at the end of the statement, so the next call sees the whole text. A
// failed open goes unreported here.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so equality with a non-empty text also
// shows that the file exists.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(FileSystem, MakesRemovesAndTellsFilesFromDirectories) {
    TempDir dir;
    std::string deep = dir.File("a/b/c");
    FileSystem::MakeDirectories(deep);
    FileSystem::MakeDirectories(deep); // already there
    EXPECT_TRUE(FileSystem::IsDirectory(deep));
    WriteText(dir.File("a/b/c/f.txt"), "x");
    EXPECT_TRUE(FileSystem::Exists(dir.File("a/b/c/f.txt")));
    EXPECT_FALSE(FileSystem::IsDirectory(dir.File("a/b/c/f.txt")));
    // f.txt is a file, so no directory can be made below it.
    EXPECT_THROW(FileSystem::MakeDirectories(dir.File("a/b/c/f.txt/d")), SystemError);
    EXPECT_THROW(FileSystem::Remove(dir.File("a")), SystemError); // not empty
    FileSystem::RemoveTree(dir.File("a"));
    EXPECT_FALSE(FileSystem::Exists(dir.File("a")));
    FileSystem::RemoveTree(dir.File("a")); // nothing left is fine
    // The empty path is answered with false and not with an exception.
    EXPECT_FALSE(FileSystem::Exists(""));
}

TEST(FileSystem, CopyKeepsBytesAndReportsTheSystemText) {
    TempDir dir;
    std::string big(200000, '\0');
    // 7 shares no factor with 256, so the bytes run through all 256 values before they repeat,
    // zeros and line ends among them. A copy that stopped at a zero or translated line ends would
    // differ.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    WriteText(dir.File("src"), big);
    FileSystem::Copy(dir.File("src"), dir.File("dst"));
    EXPECT_EQ(ReadText(dir.File("dst")), big);

    // With false as the third argument an existing target is an error; dst is there from the copy
    // above.
    EXPECT_THROW(FileSystem::Copy(dir.File("src"), dir.File("dst"), false), SystemError);
    EXPECT_THROW(FileSystem::Copy(dir.File("src"), dir.File("src")), SystemError); // would truncate itself
    EXPECT_EQ(ReadText(dir.File("src")), big);
    try {
        FileSystem::Copy(dir.File("missing"), dir.File("x"));
        FAIL();
    } catch (const SystemError& e) {
        // The message has to carry the C library's text for ENOENT, not only the fact that the
        // copy failed.
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    // Copy does not make the missing folders of its target.
    EXPECT_THROW(FileSystem::Copy(dir.File("src"), dir.File("no/dir/x")), SystemError);
}

TEST(FileSystem, RenameReplacesAnExistingFile) {
    TempDir dir;
    WriteText(dir.File("a"), "new");
    WriteText(dir.File("b"), "old");
    FileSystem::Rename(dir.File("a"), dir.File("b"));
    EXPECT_FALSE(FileSystem::Exists(dir.File("a")));
    EXPECT_EQ(ReadText(dir.File("b")), "new");
    // The first rename took a away, so this one has no source.
    EXPECT_THROW(FileSystem::Rename(dir.File("a"), dir.File("c")), SystemError);
}

TEST(FileSystem, ListsByWildcardAndKind) {
    TempDir dir;
    WriteText(dir.File("b.C"), "");
    WriteText(dir.File("a.c"), "");
    WriteText(dir.File("readme"), "");
    FileSystem::MakeDirectories(dir.File("sub.c"));
    using K = FileSystem::ListKind;
    // Matching ignores letter case, so *.c takes b.C too. The directory sub.c fits the pattern but
    // is not of the asked kind. b.C was written before a.c, so the expected order shows that the
    // listing is sorted.
    EXPECT_EQ(FileSystem::List(dir.Path().string(), "*.c", K::Files),
              (std::vector<std::string>{"a.c", "b.C"}));
    // The pattern *.* also takes a name without a dot, as readme shows.
    EXPECT_EQ(FileSystem::List(dir.Path().string(), "*.*", K::Files),
              (std::vector<std::string>{"a.c", "b.C", "readme"}));
    EXPECT_EQ(FileSystem::List(dir.Path().string(), "*", K::Directories),
              (std::vector<std::string>{"sub.c"}));
    // A question mark stands for exactly one character: a.c and b.C fit, while sub.c has three
    // characters before its dot.
    EXPECT_EQ(FileSystem::List(dir.Path().string(), "?.c", K::All).size(), 2u);
    // A folder that does not exist gives an empty listing and no exception.
    EXPECT_TRUE(FileSystem::List(dir.File("missing")).empty());

    // The first star takes xx, the second YY, and the question mark Z. Without the Z, as in the
    // next line, nothing is left for the question mark and the match fails.
    EXPECT_TRUE(FileSystem::MatchWildcard("*a*b?", "xxaYYbZ"));
    EXPECT_FALSE(FileSystem::MatchWildcard("*a*b?", "xxaYYb"));
    EXPECT_TRUE(FileSystem::MatchWildcard("Temp*", "TEMP12"));
}

TEST(FileSystem, PathParts) {
    EXPECT_EQ(FileSystem::FileName("/x/y/Proj.qdb"), "Proj.qdb");
    EXPECT_EQ(FileSystem::BaseName("/x/y/Proj.qdb"), "Proj");
    EXPECT_EQ(FileSystem::Extension("/x/y/Proj.qdb"), "qdb");
    // The dot belongs to the folder y.d, so the file itself has no extension.
    EXPECT_EQ(FileSystem::Extension("/x/y.d/Proj"), "");
    EXPECT_EQ(FileSystem::Directory("/x/y/Proj.qdb"), "/x/y");
    // The single dot goes, y is cancelled by the two dots after it, and the closing slash is
    // dropped.
    EXPECT_EQ(FileSystem::FullPath("/x/./y/../z/"), "/x/z");
    EXPECT_EQ(FileSystem::FullPath("rel/f"), FileSystem::CurrentDirectory() + "/rel/f");
}

TEST(FileSystem, ResolvedPathFollowsLinksToTheFileTheyLeadTo) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir.Path() / "real");
    FileSystem::WriteAll(dir.File("real/Plant.qdb"), {'d', 'b'});
    // A relative target counts from the folder that holds the link, not from the current
    // directory.
    fs::create_symlink("real/Plant.qdb", dir.Path() / "relative.qdb");
    fs::create_symlink(dir.Path() / "relative.qdb", dir.Path() / "chain.qdb");
    fs::create_symlink("missing.qdb", dir.Path() / "dangling.qdb");
    fs::create_symlink("loop2.qdb", dir.Path() / "loop1.qdb");
    fs::create_symlink("loop1.qdb", dir.Path() / "loop2.qdb");
    // A link named in the model's form, leading to a name outside ASCII.
    FileSystem::WriteAll(dir.File("Müller.qdb"), {'d', 'b'});
    // FileSystem took the name above as code page 1252, where the UTF-8 bytes C3 and BC of ü are
    // the two letters Ã and ¼. The name on disk spells those two letters in UTF-8, and this link,
    // made without FileSystem, has to spell its target the same way.
    fs::create_symlink("MÃ¼ller.qdb", dir.Path() / "umlaut.qdb");

    // Resolving never fails in these cases: a dangling link gives the name it points to, a loop
    // gives back the path it was asked for, and a file that does not exist yet still gets its
    // cleaned path.
    const struct {
        const char* path;
        std::string resolved;
    } cases[] = {
        {"relative.qdb", dir.File("real/Plant.qdb")},   {"chain.qdb", dir.File("real/Plant.qdb")},
        {"dangling.qdb", dir.File("missing.qdb")},      {"loop1.qdb", dir.File("loop1.qdb")},
        {"real/Plant.qdb", dir.File("real/Plant.qdb")}, {"real/../new.qdb", dir.File("new.qdb")},
        {"umlaut.qdb", dir.File("Müller.qdb")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::ResolvedPath(dir.File(c.path)), c.resolved) << c.path;
}

// Model names are code page 1252; on disk the same names are UTF-8.
// A write goes into a temporary beside the file and replaces it only when whole: a write that fails
// part way (a full disk, switched on and off here) leaves the old file as it was and nothing beside
// it, and the next write once the cause is gone replaces it, keeping its mode and any link to it.
TEST(FileSystem, AWriteThatFailsLeavesTheOldFileWholeAndTheNextOneReplacesIt) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir.Path() / "real");
    const std::string file = dir.File("real/MAIN.c");
    WriteText(file, "old text\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/MAIN.c", dir.Path() / "link.c");
    const std::vector<uint8_t> text(100000, 'n');

    const struct {
        const char* name;
        std::string path;
    } cases[] = {{"the file", file}, {"a link to it", dir.File("link.c")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the new text in the file, so each case starts by putting the old
        // text back. Writing into the existing file leaves its mode alone.
        WriteText(file, "old text\n");
        for (int error : {ENOSPC, EIO}) {
            // The fault is set on the folder real, yet it must also stop the save through link.c,
            // which lies outside it: the bytes go to where the link leads.
            FileSystem::SetWriteFault(dir.File("real"), error);
            try {
                FileSystem::WriteAll(c.path, text);
                ADD_FAILURE() << "the write went through";
            } catch (const SystemError& e) {
                EXPECT_EQ(e.Code(), error);
                // The message names the path as the caller gave it, so for the link it is the
                // link's path and not its target.
                EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            }
            // The fault outlasts the failed call and would also stop the good save below.
            FileSystem::SetWriteFault({}, 0);
            EXPECT_EQ(ReadText(file), "old text\n");
            // A listing with MAIN.c alone shows that no temporary stayed behind in the folder of
            // the real file.
            EXPECT_EQ(FileSystem::List(dir.File("real")), std::vector<std::string>{"MAIN.c"});
        }
        FileSystem::WriteAll(c.path, text);
        EXPECT_EQ(FileSystem::ReadAll(file), text);
        EXPECT_EQ(FileSystem::List(dir.File("real")), std::vector<std::string>{"MAIN.c"});
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Replacing the link itself would have left a plain file here and the old text in
        // real/MAIN.c.
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.c"));
    }

    // A copy that fails leaves no part of the file behind; only the named place fails.
    FileSystem::SetWriteFault(dir.File("copy"), ENOSPC);
    // The fault is set on the path ending in copy, which is no folder here, and it hits copy.c:
    // the beginning of the path is enough.
    EXPECT_THROW(FileSystem::Copy(file, dir.File("copy.c")), SystemError);
    EXPECT_FALSE(FileSystem::Exists(dir.File("copy.c")));
    // The fault is still on, but other.c does not begin with the faulty path, so this write goes
    // through.
    FileSystem::WriteAll(dir.File("other.c"), text);
    FileSystem::SetWriteFault({}, 0);
    FileSystem::Copy(file, dir.File("copy.c"));
    EXPECT_EQ(FileSystem::ReadAll(dir.File("copy.c")), text);
    EXPECT_EQ(FileSystem::ReadAll(dir.File("other.c")), text);
    // A directory in the way is no file to replace.
    EXPECT_THROW(FileSystem::WriteAll(dir.File("real"), text), SystemError);
}

// A save keeps what the file had: its owner, group, mode, links, access list and extended
// attributes. Where a temporary cannot take its place keeping them (a folder the user may not write,
// a name too long for the temporary's suffix, a second link, an owner or an attribute the user
// cannot give a new file) the bytes go into the file itself, and a write that fails there puts the
// old bytes back. Saved as a user other than root.
TEST(FileSystem, ASaveKeepsTheFilesOwnerGroupModeLinksAndAttributesWhereverItsUserMayWriteIt) {
    namespace fs = std::filesystem;
    {
        // A new file whose name leaves no room for the temporary's suffix is made under its name.
        TempDir dir;
        const std::string fresh = dir.File(std::string(255, 'f'));
        FileSystem::WriteAll(fresh, {'x'});
        EXPECT_EQ(FileSystem::ReadAll(fresh), std::vector<uint8_t>{'x'});
    }
    // The check stands after the first block, so the test of the long new name runs for any user.
    if (!CanRunAsOtherUsers())
        GTEST_SKIP() << "saving as other users needs root";
    constexpr uid_t kOwner = 64101, kSaver = 64102, kColleague = 64103;
    constexpr gid_t kShared = 64110, kSaversOwn = 64120;
    // The saver has a primary group of its own and belongs to kShared besides, which is what lets
    // it write the group-shared file of another owner.
    const OtherUser saver{kSaver, kSaversOwn, {kShared}};
    // The group may only read; one colleague outside it may write.
    const std::string narrowing = AccessList(
        {{kAclUserObj, 6}, {kAclUser, 6, kColleague}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 4}});
    // Each case gives the owner, group and mode of the file and of its folder. Where replaced
    // stays false, the save is expected to write into the file itself, so the file keeps its
    // inode.
    const struct {
        const char* name;
        std::string file;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        uid_t folderUid;
        gid_t folderGid;
        mode_t folderMode;
        size_t size;
        bool linked; // a second name in the folder
        int fault;   // a write failure while saving
        // In the narrowing case the mode alone would mislead. With an access list the group bits
        // of the mode show the mask, 6, while the list gives the group only 4. Keeping mode 0664
        // but losing the list would let the group write.
        std::map<std::string, std::string> attributes = {};
        bool replaced = false; // a temporary takes the file's place
    } cases[] = {
        {"a group-shared file saved by a member", "MAIN.c", kOwner, kShared, 0660, kOwner, kShared, 02770,
         100, false, 0},
        {"another user's group-writable file", "MAIN.c", kOwner, kShared, 0664, kSaver, kSaversOwn, 0755, 100,
         false, 0},
        {"a writable file in a folder that is not", "MAIN.c", kSaver, kSaversOwn, 0640, 0, 0, 0755, 100,
         false, 0},
        {"a name of 250 bytes", std::string(250, 'n'), kSaver, kSaversOwn, 0640, kSaver, kSaversOwn, 0755,
         100, false, 0},
        {"a name of 255 bytes", std::string(255, 'n'), kSaver, kSaversOwn, 0640, kSaver, kSaversOwn, 0755,
         100, false, 0},
        {"a file with a second link", "MAIN.c", kSaver, kSaversOwn, 0644, kSaver, kSaversOwn, 0755, 100, true,
         0},
        {"a write failing in place", "MAIN.c", kSaver, kSaversOwn, 0644, 0, 0, 0755, 100, false, ENOSPC},
        {"a write failing in place, a large file", "MAIN.c", kSaver, kSaversOwn, 0644, 0, 0, 0755, 9u << 20,
         false, EIO},
        {"a file shared through a narrowing access list",
         "MAIN.c",
         kSaver,
         kSaversOwn,
         0664,
         kSaver,
         kSaversOwn,
         0755,
         100,
         false,
         0,
         {{"system.posix_acl_access", narrowing}, {"user.origin", "bench"}},
         true},
        // Only root may set a security attribute; its owner may read it.
        {"an attribute the user cannot give a new file",
         "MAIN.c",
         kSaver,
         kSaversOwn,
         0644,
         kSaver,
         kSaversOwn,
         0755,
         100,
         false,
         0,
         {{"security.quorvance", "kept"}}},
    };
    // Asked once, in a folder of its own that is gone again after this statement.
    const bool attributesWork = FolderTakesAttributes(TempDir().Path().string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        // The saver neither owns this folder nor shares its group, so the rights for others must
        // let it pass through to data and folder.
        fs::permissions(root.Path(), fs::perms(0755));
        const std::string data = root.File("data");
        fs::create_directory(data);
        ASSERT_EQ(::chown(data.c_str(), saver.uid, saver.gid), 0);
        const fs::path folder = root.Path() / "folder";
        fs::create_directory(folder);
        const std::string path = (folder / c.file).string();
        // The new text is shorter than the old, 53 bytes against 100, so a save in place that
        // failed to cut the file would leave old bytes at its end.
        const std::vector<uint8_t> old(c.size, 'o'), text(c.size / 2 + 3, 'n');
        WriteText(path, std::string(old.begin(), old.end()));
        ASSERT_EQ(::chown(path.c_str(), c.uid, c.gid), 0);
        // The mode is set explicitly because the umask may have cut the mode the file was created
        // with.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.linked)
            fs::create_hard_link(path, folder / "other");
        // Only the cases with attributes are left out here; the skip after the loop reports them.
        if (!c.attributes.empty() && !attributesWork)
            continue;
        for (const auto& [name, value] : c.attributes)
            ASSERT_EQ(::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << name;
        // Read back from the file and not taken from the table, so attributes the system adds by
        // itself are part of the comparison.
        const std::map<std::string, std::string> attributes = AttributesOf(path);
        struct stat was {};
        ASSERT_EQ(::stat(path.c_str(), &was), 0);
        // Setting an access list can rewrite the mode. The list in the table has 6 for the owner,
        // mask 6 and 4 for others, which gives the 0664 the case names.
        ASSERT_EQ(was.st_mode & 07777, c.mode);
        ASSERT_EQ(::chown(folder.c_str(), c.folderUid, c.folderGid), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        // The callback sets the environment and the fault itself and hands the outcome back as
        // text, which is empty when the save went through.
        const std::string error = RunAs(saver, [&] {
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            // A fault of 0 means that no write fails.
            FileSystem::SetWriteFault(path, c.fault);
            try {
                FileSystem::WriteAll(path, text);
            } catch (const SystemError& e) {
                return std::string(e.what());
            }
            return std::string();
        });
        if (c.fault) {
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(platform::core::ErrnoText(c.fault)), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "");
        }
        // After a failure the old bytes must be back in full, although the write went into the
        // file itself.
        EXPECT_TRUE(FileSystem::ReadAll(path) == (c.fault ? old : text));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // A replacement made by the saver would belong to the saver, who cannot give a file away
        // without root. This catches it in the cases where someone else owns the file.
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(AttributesOf(path), attributes);
        // A temporary renamed over the file brings its own inode, so a changed number shows a
        // replacement and an equal one a write in place.
        EXPECT_EQ(st.st_ino != was.st_ino, c.replaced);
        std::vector<std::string> names{c.file};
        if (c.linked) {
            // Replacing the file would leave the other name on the old inode, with one link and
            // the old bytes.
            EXPECT_EQ(st.st_nlink, 2u);
            EXPECT_TRUE(FileSystem::ReadAll((folder / "other").string()) == FileSystem::ReadAll(path));
            names.push_back("other");
        }
        // List gives its names sorted, so the expected names are sorted as well. Any temporary
        // left in the folder would be an extra name.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(FileSystem::List(folder.string()), names);
    }
    // Placed after the loop, so the cases without attributes have been checked by then.
    if (!attributesWork)
        GTEST_SKIP() << "the file system of the temporary folder takes no extended attributes: their cases "
                        "were left out";
}

// A file without an access list gets none from its folder's default list when a save replaces it.
TEST(FileSystem, ASaveGivesTheFileNoAccessListItDidNotHave) {
    TempDir dir;
    if (!FolderTakesAttributes(dir.Path().string()))
        GTEST_SKIP() << "the file system of the temporary folder takes no extended attributes";
    const std::string path = dir.File("MAIN.c");
    WriteText(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const std::string widening = AccessList(
        {{kAclUserObj, 7}, {kAclUser, 6, 64103}, {kAclGroupObj, 7}, {kAclMask, 7}, {kAclOther, 7}});
    // A default list reaches only files created after it is set. MAIN.c already exists and has
    // none, but a temporary made in this folder during the save would inherit it.
    ASSERT_EQ(::setxattr(dir.Path().c_str(), "system.posix_acl_default", widening.data(), widening.size(), 0),
              0);

    FileSystem::WriteAll(path, {'n', 'e', 'w'});
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(AttributesOf(path).count("system.posix_acl_access"), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The inherited list would also show in the mode, whose group bits would then come from the
    // list's mask.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileSystem, NonAsciiNamesReachTheDiskAsUtf8) {
    TempDir dir;
    // The letter ü is the single byte FC in code page 1252 and the pair C3 BC in UTF-8.
    const std::string folder = dir.File("M\xFCller");     // model form
    const std::string onDisk = dir.File("M\xC3\xBCller"); // system form
    // The literal is split because a hex escape takes every hex digit that follows, and the f of
    // fstand is one.
    const std::string project = folder + "/Pr\xFC"
                                         "fstand \x80.qdb";
    // Byte 80 is the euro sign in code page 1252, E2 82 AC in UTF-8. Treating the name as Latin-1
    // would get ü right but not this sign.
    const std::string projectOnDisk = onDisk + "/Pr\xC3\xBC"
                                               "fstand \xE2\x82\xAC.qdb";

    FileSystem::MakeDirectories(folder);
    EXPECT_TRUE(std::filesystem::is_directory(onDisk));
    FileSystem::WriteAll(project, {'d', 'b'});
    EXPECT_EQ(ReadText(projectOnDisk), "db");
    EXPECT_TRUE(FileSystem::Exists(project));
    EXPECT_FALSE(FileSystem::IsDirectory(project));
    uint64_t size = 0;
    EXPECT_TRUE(FileSystem::FileSize(project, size));
    EXPECT_EQ(size, 2u);
    EXPECT_FALSE(FileSystem::IsReadOnly(project));

    FileSystem::Copy(project, folder + "/copy \x80.qdb");
    FileSystem::Rename(folder + "/copy \x80.qdb", folder + "/moved \x80.qdb");
    EXPECT_EQ(FileSystem::ReadAll(folder + "/moved \x80.qdb"), (std::vector<uint8_t>{'d', 'b'}));
    // The returned stream is a temporary and closes at the end of the statement, so the text can
    // be read back in the next line.
    platform::core::OpenOutputFile(folder + "/set \x80.mnr") << "line";
    EXPECT_EQ(ReadText(onDisk + "/set \xE2\x82\xAC.mnr"), "line");
    std::string line;
    std::ifstream in = platform::core::OpenInputFile(folder + "/set \x80.mnr");
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "line");
    // A name that the code page cannot hold is left out of a listing.
    WriteText(onDisk + "/\xE6\x97\xA5.qdb", "x");
    // The order goes by bytes: P is 50 and m is 6D, so the capital comes first. Sorting without
    // regard to case would put moved in front.
    EXPECT_EQ(FileSystem::List(folder, "*.qdb"), (std::vector<std::string>{"Pr\xFC"
                                                                           "fstand \x80.qdb",
                                                                           "moved \x80.qdb"}));

    // The current directory belongs to the whole process, so it is kept here and put back before
    // the folder is removed.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(onDisk);
    // The system reports the directory in UTF-8; it must come back in the model's form.
    EXPECT_EQ(FileSystem::CurrentDirectory(), FileSystem::FullPath(folder));
    EXPECT_EQ(FileSystem::FullPath("x.qdb"), FileSystem::FullPath(folder) + "/x.qdb");
    std::filesystem::current_path(cwd);

    FileSystem::Remove(folder + "/moved \x80.qdb");
    EXPECT_TRUE(FileSystem::TryRemove(project));
    EXPECT_FALSE(std::filesystem::exists(projectOnDisk));
    // The folder still holds the file whose name the code page cannot express. Listings leave it
    // out, but removing the tree has to take it too.
    FileSystem::RemoveTree(folder);
    EXPECT_FALSE(std::filesystem::exists(onDisk));
}

} // namespace unit_FileSystemTest
