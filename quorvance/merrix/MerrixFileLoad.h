#pragma once

#include <functional>
#include <string>

class ZRFile;
class ZRObject;

// Loads a disk file into a folder of a Merrix drive: a driver into its programs or drivers folder,
// any other file into its file system. The Drivers dialog and the command-line loads share it.
// On line the bytes go to a side file first and take the file's name only when the drive holds all
// of them, so a load cut off part way never leaves part of a file under that name; the next load
// into the folder takes a side file left behind away, unless it was whole when the link was given up:
// that one is owed the name. Whatever a failed load made is taken away again as far as the drive
// still answers.
class MerrixFileLoad {
public:
    enum class Outcome { Added, Replaced, Stopped };

    struct Options {
        // Asks for a name of the drive's 8.3 form while the file's own does not fit.
        bool askName = false;
        // Asked before a namesake's contents are replaced; none: replaced without asking.
        std::function<bool()> replace;
        // A long transfer shows its progress, which the user may cancel.
        bool showProgress = false;
        // A replaced driver also makes the drive keep its power-up values (a new one always does).
        bool saveAfterReplace = false;
    };

    // The side file of a directory; a name the drive's files never take, as users' names hold no "~".
    static constexpr const char* kSideName = "~LOADING.TMP";

    // The folder is not owned.
    MerrixFileLoad(ZRObject* folder, Options options);

    // Loads the file at path under its own name. Stopped: the user refused or cancelled and nothing
    // changed, or gave up the link once the drive held the new file whole, and a box told where it
    // is. A refusal of the drive throws ZRError, a disk error platform::core::SystemError.
    Outcome Load(const std::string& path);
    // The child a load added, else null.
    ZRObject* GetAdded() const { return m_pAdded; }

    // Add... of the Drivers dialog: asks for a valid name and before it overwrites a namesake, shows
    // the progress, and makes the drive keep its power-up values. The child added, else null.
    static ZRObject* AddDriver(ZRObject* folder, const std::string& path);

private:
    bool IsDriverFolder() const;
    // Puts the bytes under the file's name through the side file; false when cancelled, or when the
    // link was given up while the side file took the name (the drive is owed the rest).
    bool StoreWhole(ZRFile& file, bool dropOldFirst);
    // Programs of one name run one file; a load cut off by an older version may have left a second.
    void DropTwins(ZRObject& kept);
    void SavePowerUpValues();

    ZRObject* m_pFolder; // not owned
    Options m_Options;
    ZRObject* m_pAdded = nullptr;
};
