#pragma once

#include "kitbase/ui/ZRModelDoc.h"
#include "platform/core/Observer.h"

#include <string>

class ZREditView;
class ZRFile;

// The program editor's document: a source or header file of a project, edited in its working copy
// on disk and stored back into the project through the file object on every save. A file object
// that goes takes its editor with it: there is nothing left to save into.
class ZREditDoc : public ZRModelDoc, public platform::core::Observer {
public:
    ZREditDoc() = default;
    ~ZREditDoc() override;

    // The file object (not owned, observed), set by whoever opens the editor; null for a loose file.
    void SetFile(ZRFile* file);
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    ZRFile* GetFile() const { return m_pFile; }
    // The view whose buffer holds the text (the first pane); not owned.
    void SetView(ZREditView* view) { m_pView = view; }
    ZREditView* GetView() const { return m_pView; }

    // Reads the disk file into the buffer; false (shown) when it cannot be read.
    bool OnOpenDocument(const std::string& path);
    // Writes the buffer to the path; on success the file object takes the working copy back. False
    // with what failed in `problem`, which the caller shows.
    bool OnSaveDocument(const std::string& path, std::string& problem);
    // Saves to the working copy and the project; false when the disk file is read-only or the save
    // failed, which one box has told. The text stays marked modified until a save succeeds.
    bool DoFileSave();
    // Asks whether to save a modified text: Cancel, or a Yes whose save failed, keep the document
    // open with its edits; No and a saved Yes let it close.
    bool SaveModified() override;
    bool IsModified() const;

    const std::string& GetPathName() const { return m_Path; }
    // The file's name after the base names of its ancestors, joined with "/"; the path without a file.
    std::string DisplayPath() const;

private:
    ZRFile* m_pFile = nullptr;
    ZREditView* m_pView = nullptr;
    std::string m_Path;
};
