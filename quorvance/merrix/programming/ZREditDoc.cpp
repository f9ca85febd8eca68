/*
 * Carries a source text between the disk, the view's buffer and the project's file object. Opening
 * fills the buffer from a path; saving writes the buffer to disk first, then lets the file object
 * take it in, and the modified mark goes only when both have worked. The document also watches the
 * file object and destroys its frame when that object goes. SetView has to come before
 * OnOpenDocument, which fails without a view.
 */
#include "quorvance/merrix/programming/ZREditDoc.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRFile.h"

namespace {

// Cuts at the last dot only: "a.b.c" gives "a.b", and a name without a dot stays whole.
std::string BaseName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A file whose place cannot be written at all (a directory in its way) is no read-only file: its
// save fails with the save's own message.
bool IsReadOnly(const std::string& path) {
    using platform::core::FileSystem;
    return !FileSystem::IsDirectory(path) && FileSystem::IsReadOnly(path);
}

} // namespace

ZREditDoc::~ZREditDoc() {
    SetFile(nullptr);
}

// Detaching comes before attaching, so setting the same file again leaves one registration, not
// two; null only detaches.
void ZREditDoc::SetFile(ZRFile* file) {
    if (m_pFile)
        static_cast<ZRMvcModel*>(m_pFile)->RemoveObserver(this);
    m_pFile = file;
    if (m_pFile)
        static_cast<ZRMvcModel*>(m_pFile)->AddObserver(this);
}

void ZREditDoc::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!m_pFile || subject != static_cast<ZRMvcModel*>(m_pFile) || ReasonOf(message) != ZRUpdate::Destroying)
        return;
    // Cleared before the frame goes, since the destructor's SetFile(nullptr) would otherwise call
    // RemoveObserver on an object already being destroyed.
    m_pFile = nullptr;
    if (platform::ui::ChildFrame* frame = m_pView ? platform::ui::ChildFrame::FrameOf(m_pView) : nullptr)
        frame->Destroy();
}

bool ZREditDoc::OnOpenDocument(const std::string& path) {
    m_Path = path;
    if (!m_pView)
        return false;
    try {
        const std::vector<uint8_t> bytes = platform::core::FileSystem::ReadAll(path);
        m_pView->SetLanguage(platform::ui::SourceEditor::kLanguageC);
        m_pView->SetText(std::string(bytes.begin(), bytes.end()));
        // Without this the text just loaded could count as an edit, and SaveModified would ask
        // about it.
        m_pView->setModified(false);
        return true;
    } catch (const platform::core::SystemError& error) {
        platform::core::MessageBox(error.what());
        return false;
    }
}

bool ZREditDoc::OnSaveDocument(const std::string& path, std::string& problem) {
    if (!m_pView)
        return false;
    try {
        const std::string text = m_pView->Text();
        platform::core::FileSystem::WriteAll(path, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const platform::core::SystemError& error) {
        problem = error.what();
        return false;
    }
    // A loose file is done with the disk write. When the store fails, the disk already has the new
    // text, but the caller still sees a failed save.
    return !m_pFile || m_pFile->StoreTempFile(problem);
}

bool ZREditDoc::DoFileSave() {
    if (IsReadOnly(m_Path)) {
        platform::core::MessageBox(
            platform::core::Format("File %s is read only. Unable to save.", m_Path.c_str()));
        return false;
    }
    std::string problem;
    if (!OnSaveDocument(m_Path, problem)) {
        std::string text = platform::core::Format("Error saving the file %s.", m_Path.c_str());
        if (!problem.empty())
            text += "\n" + problem;
        platform::core::MessageBox(text);
        return false;
    }
    if (m_pView)
        m_pView->setModified(false);
    return true;
}

bool ZREditDoc::IsModified() const {
    return m_pView && m_pView->isModified();
}

bool ZREditDoc::SaveModified() {
    if (!IsModified())
        return true;
    const int answer =
        platform::core::MessageBox(platform::core::Format("Save changes to %s?", DisplayPath().c_str()), {},
                                   platform::core::MB_YESNOCANCEL);
    if (answer == platform::core::IDCANCEL)
        return false;
    // A failed save has been told; the edits exist nowhere else, so the window stays.
    if (answer == platform::core::IDYES && !DoFileSave())
        return false;
    return true;
}

std::string ZREditDoc::DisplayPath() const {
    if (!m_pFile)
        return m_Path;
    std::string path = m_pFile->GetName().GetValue();
    // Each step up puts one more ancestor in front: main.c in Src in Demo.prj gives
    // Demo/Src/main.c. Only the ancestors lose their extension.
    for (ZRObject* parent = m_pFile->GetParent(); parent; parent = parent->GetParent())
        path = BaseName(parent->GetName().GetValue()) + "/" + path;
    return path;
}
