/*
 * Keeps a global variable's size, type and elements in step with the drive or project, and its
 * element descriptions in step with a child file. Size and type come first, since they decide
 * which elements MakeElements builds; descriptions come after, because LoadDescriptions can only
 * hand text to elements that exist. On line, Create and Copy also run the allocation command
 * before the values are written. Values go through the elements themselves, while descriptions are
 * gathered into one file by SaveDescriptions.
 */
#include "quorvance/merrix/programming/ZRVariable.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRValUniqueName.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRVarValue.h"

#include <cstdlib>
#include <istream>
#include <ostream>

using namespace merrix;
using platform::core::Format;
using platform::core::ReadLine;

namespace {

constexpr uint32_t kVariableRevision = 1;
constexpr int kFloatIndex = 1;
// Above this many elements, SaveAll and Copy can step the progress per element, and
// DoGetTransCount doubles its count.
constexpr int32_t kManyElements = 1000;
constexpr uint8_t kRecordEnd = 10;
// As a count byte this value announces a four-byte count, so the short form ends at 254.
constexpr uint8_t kLongCountMark = 255;
const char* const kVariableCorruptedImport = "Import file is corrupted. Unable to complete import.";
const char* const kCorruptedProject = "Corrupted project database. Data may have been lost.";

void VariableShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

bool VariableIsOnLine(ZRDevice* device) {
    return device && !device->IsOffLine();
}

// "Key:value" lines: the value after the key, false when the key differs.
bool ValueOf(const std::string& line, const char* key, std::string& value) {
    // The first colon splits the line, so the value may hold colons itself. The key must match
    // whole: "Size:12" gives "12" for "Size", while "Siz:12" is refused.
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(0, colon, key) != 0)
        return false;
    value = line.substr(colon + 1);
    return true;
}

} // namespace

ZRVariable::ZRVariable()
    : m_pSize(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pTypeSel(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pAlloc(std::make_unique<ZRCommand>(GetDevice())) {
    SetClass(kVariableType);
    SetVersion(kVariableRevision);
}

ZRVariable::~ZRVariable() {
    // Elements tell their rows they go while the variable is still whole.
    m_Elements.clear();
}

void ZRVariable::Init() {
    ZRObject::Init();
    SetClass(kVariableType);
    SetVersion(kVariableRevision);
    ZRStringAttribute& name = GetName();
    name.Define(attr::kName);
    name.SetName("Name");
    name.AddValidation(std::make_unique<ZRValUniqueName>());

    m_pAlloc->SetObject(this);
    m_pAlloc->Define(variable::svc::kAllocate);
    AddCommand(m_pAlloc.get());

    block::Bind(*m_pSize, this, variable::kSize, "Size");
    m_pSize->SetUnits("");
    AddStatus(m_pSize.get());

    block::Bind(*m_pTypeSel, this, variable::kType, "Type");
    m_pTypeSel->SetUnits("");
    auto options = std::make_unique<ZRLongOptions>(this, 4);
    options->Add(variable::kLongType, "Long");
    options->Add(variable::kFloatType, "Float");
    m_pTypeSel->SetOptions(std::move(options));
    // This is a position in the option list, not a type code: Float is added second and so has
    // index 1. Changing the order of the Add calls changes the default.
    m_pTypeSel->SetValue(kFloatIndex);
    AddStatus(m_pTypeSel.get());

    auto file = std::make_unique<ZRFile>();
    file->SetClass(kGenericFolderFileType);
    // The plain pointer is taken before AddChild receives the ownership; m_pDescFile never deletes
    // the file.
    m_pDescFile = file.get();
    file->Init();
    AddChild(std::move(file), true);
}

int32_t ZRVariable::GetSize() const {
    return static_cast<int32_t>(m_pSize->GetValue());
}

// Without options the type is float; with them, a code other than float counts as long. Callers
// therefore get one of two values.
int32_t ZRVariable::GetElementType() const {
    auto* options = dynamic_cast<ZRLongOptions*>(m_pTypeSel->GetOptions());
    const int32_t type = options ? options->GetData(m_pTypeSel->GetValue()) : variable::kFloatType;
    return type == variable::kFloatType ? variable::kFloatType : variable::kLongType;
}

ZRVarValue* ZRVariable::GetElement(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Elements.size())
        return nullptr;
    return m_Elements[static_cast<size_t>(index)].get();
}

std::string ZRVariable::GetPath() {
    ZRObject* parent = GetParent();
    return parent ? parent->GetPath() : std::string();
}

ZRObject* ZRVariable::GetChild(int32_t) {
    return m_pDescFile;
}

// Destroys the old elements first, so pointers obtained from GetElement earlier are no longer
// valid. A count outside 0 to kMaxElements leaves the variable with no elements.
void ZRVariable::MakeElements(int32_t type, int32_t count, const std::string& single) {
    m_Elements.clear();
    if (count < 0 || count > kMaxElements)
        count = 0;
    m_Elements.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto element = std::make_unique<ZRVarValue>(GetDevice(), type, i);
        element->SetObject(this);
        element->SetName(count == 1 ? single : Format("%d", i));
        element->Define(variable::kElement);
        m_Elements.push_back(std::move(element));
    }
}

std::vector<uint8_t> ZRVariable::AllocateData(int32_t type, int32_t count) {
    std::vector<uint8_t> data{static_cast<uint8_t>(type)};
    // Count 200 is sent as type, 200. Count 300 is sent as type, 255, 44, 1, 0, 0, lowest byte
    // first. Count 255 needs the long form too, since its byte would read as the mark.
    if (count >= 0 && count < kLongCountMark) {
        data.push_back(static_cast<uint8_t>(count));
    } else {
        data.push_back(kLongCountMark);
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i)));
    }
    return data;
}

bool ZRVariable::Allocate() {
    if (m_pAlloc->Execute(AllocateData(GetElementType(), GetSize()), true))
        return true;
    VariableShow(Format("Failed to allocate memory for Global Variable: %s", GetName().GetValue().c_str()));
    m_Elements.clear();
    m_pSize->Refresh(false);
    return false;
}

void ZRVariable::NameDescriptionFile() {
    // Needs the instance to be set already: instance 7 gives "7.dsc". A name that is already right
    // is not set again.
    const std::string name = Format("%d.dsc", GetInstance());
    if (m_pDescFile->GetName().GetValue() != name)
        m_pDescFile->GetName().SetValue(name);
}

void ZRVariable::Create(ZRDevice* device) {
    SetDevice(device);
    int32_t instance = 0;
    // Storage fills in the instance, which the version record, the file name and the element
    // writes below depend on.
    device->GetStorage()->Create(GetClass(), instance);
    SetInstance(instance);
    // Stored with its version, as every object is, or opening the project would write it.
    if (device->IsOffLine())
        device->GetStorage()->WriteUlong(GetClass(), instance, kVersionAttribute, GetVersion(), 4);
    if (VariableIsOnLine(device)) {
        m_pAlloc->SetEnabled(true);
        // A failed allocation ends the creation before the description file is stored or a value
        // is saved.
        if (!Allocate())
            return;
    }
    // Elements that Copy or Import made before this call are kept with their values; otherwise new
    // ones are made.
    if (m_Elements.empty())
        MakeElements(GetElementType(), GetSize(), GetName().GetValue());
    NameDescriptionFile();
    StoreChild(m_pDescFile);
    SaveAll();
}

void ZRVariable::Attach(ZRDevice* device, int32_t instance) {
    ZRObject::Attach(device, instance);
    m_pAlloc->SetEnabled(VariableIsOnLine(device));
    // Type and size are read before MakeElements, which builds from both. The descriptions follow
    // last, as they need the elements.
    m_pTypeSel->Refresh(false);
    m_pSize->Refresh(false);
    const int32_t type = m_pTypeSel->GetAsString() == "Long" ? variable::kLongType : variable::kFloatType;
    MakeElements(type, GetSize(), "Value");
    LoadDescriptions();
}

void ZRVariable::AttachOnLineChildren() {
    // The file needs its name first, because the existence check below asks for its path.
    NameDescriptionFile();
    ZRStorage* storage = GetDevice()->GetStorage();
    bool exists = false;
    try {
        exists = storage->FileExists(m_pDescFile->GetPath());
    } catch (const ZRError& error) {
        VariableShow(error.GetComboMessage());
        return;
    }
    if (exists)
        m_pDescFile->Attach(GetDevice(), -1);
    else
        m_pDescFile->Create(GetDevice());
}

void ZRVariable::AttachDBChildren() {
    auto* db = dynamic_cast<DBStorage*>(GetDevice()->GetStorage());
    // An instance below 1 has no project record whose children could be looked up.
    if (!db || GetInstance() < 1)
        return;
    ZRStorage::Ids links;
    db->GetChildren(GetClass(), GetInstance(), links);
    if (links.empty()) {
        NameDescriptionFile();
        return;
    }
    // Only the first link is followed, as a variable has a single child, its description file.
    const auto id = static_cast<int32_t>(links.front());
    int32_t type = 0;
    int32_t instance = 0;
    try {
        db->FindObject(id, type, instance);
    } catch (const ZRError&) {
        // The link points to an object the project cannot find. It is removed after the message,
        // so the next opening does not meet it again.
        VariableShow(kCorruptedProject);
        try {
            db->RemoveChild(GetClass(), GetInstance(), id);
        } catch (const ZRError&) {
            // Gone already.
        }
        return;
    }
    m_pDescFile->Attach(GetDevice(), instance);
}

void ZRVariable::LoadDescriptions() {
    m_pDescFile->Refresh();
    const ZRFile::Bytes& bytes = m_pDescFile->GetContents();
    size_t at = 0;
    // A record is a two-byte index, high byte first, then the text up to a line feed. The bytes 1,
    // 2, 65, 10 give element 258 the text "A". Fewer than two bytes left at the end are ignored.
    while (at + 2 <= bytes.size()) {
        const int32_t index = bytes[at] << 8 | bytes[at + 1];
        at += 2;
        std::string text;
        // The size check lets the last record end with the file instead of a line feed.
        while (at < bytes.size() && bytes[at] != kRecordEnd)
            text.push_back(static_cast<char>(bytes[at++]));
        ++at;
        // A record of an element this variable does not have has no one to take its text.
        if (ZRVarValue* element = GetElement(index))
            element->SetDescription(text);
    }
}

void ZRVariable::SaveDescriptions() {
    bool changed = false;
    for (const auto& element : m_Elements)
        changed = changed || element->IsDescriptionChanged();
    // One changed description is enough to rewrite the whole file; with none changed the file is
    // not touched.
    if (!changed)
        return;
    ZRFile::Bytes& bytes = m_pDescFile->GetContents();
    bytes.clear();
    for (const auto& element : m_Elements) {
        // The mark is cleared before the empty-text check, so an emptied description stops
        // counting as changed too. It has no record in the new file, which is how its old text
        // disappears.
        element->ClearDescriptionChanged();
        const std::string& text = element->GetDescription();
        if (text.empty())
            continue;
        bytes.push_back(static_cast<uint8_t>(element->GetIndex() >> 8));
        bytes.push_back(static_cast<uint8_t>(element->GetIndex()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(kRecordEnd);
    }
    m_pDescFile->SaveAll();
}

void ZRVariable::Refresh() {
    ZRObject::Refresh();
    if (GetInstance() < 1)
        return;
    ZRProgress* progress = ZRProgress::Instance();
    for (const auto& element : m_Elements) {
        // Cancelling leaves the remaining elements with the values they had.
        if (progress->IsCancelled())
            return;
        element->Refresh(false);
    }
}

void ZRVariable::SaveAll() {
    // Runs before the instance check, so changed descriptions are written even when the values
    // below are not.
    SaveDescriptions();
    ZRObject::SaveAll();
    if (GetInstance() < 1)
        return;
    const bool offLine = GetDevice() && GetDevice()->IsOffLine();
    // Size and type are saved here only off line; on line the allocation request carries them to
    // the drive.
    if (offLine) {
        m_pSize->Save();
        m_pTypeSel->Save();
    }
    ZRProgress* progress = ZRProgress::Instance();
    const bool stepped = offLine && m_Elements.size() > static_cast<size_t>(kManyElements);
    for (const auto& element : m_Elements) {
        if (progress->IsCancelled())
            return;
        element->Save();
        if (stepped)
            progress->Increment(1);
    }
}

bool ZRVariable::GetTransCount(int32_t& count) {
    // Ten elements and three properties give 10 + 3 + 2 = 15.
    count = GetSize() + static_cast<int32_t>(GetProperties().size()) + 2;
    return true;
}

bool ZRVariable::DoGetTransCount(int32_t& count) {
    if (!ZRObject::DoGetTransCount(count))
        return false;
    // The limit itself is not doubled: size 1000 keeps the base count, size 1001 gets twice as
    // much.
    if (GetSize() > kManyElements)
        count *= 2;
    return true;
}

void ZRVariable::Copy(ZRObject* source, bool) {
    auto* from = dynamic_cast<ZRVariable*>(source);
    if (!from || from == this)
        return;
    ZRObject::Copy(source, false);
    m_Elements.clear();
    // The source's size and type are read anew before they are taken over, since they decide the
    // allocation and the number of elements here.
    from->m_pSize->Refresh(false);
    from->m_pTypeSel->Refresh(false);
    m_pSize->SetAsString(from->m_pSize->GetAsString());
    m_pTypeSel->SetAsString(from->m_pTypeSel->GetAsString());
    // A variable already on the drive is allocated again for the new size. One without an instance
    // is left for Create to allocate.
    if (VariableIsOnLine(GetDevice()) && GetInstance() > 0) {
        m_pAlloc->SetEnabled(true);
        if (!Allocate()) {
            // Keeps the size in line with the element list, which is empty after the failure.
            m_pSize->SetValue(0);
            return;
        }
    }
    MakeElements(GetElementType(), GetSize(), GetName().GetValue());
    ZRProgress* progress = ZRProgress::Instance();
    const bool stepped = from->GetDevice() && from->GetDevice()->IsOffLine() &&
                         m_Elements.size() > static_cast<size_t>(kManyElements);
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        // Leaves the loop but not the method, so descriptions copied so far still reach the file.
        // Elements not reached keep the value they were made with.
        if (progress->IsCancelled())
            break;
        ZRVarValue* theirs = from->GetElement(static_cast<int32_t>(i));
        if (!theirs)
            break;
        theirs->Refresh(false);
        m_Elements[i]->SetValue(theirs->GetValue());
        m_Elements[i]->SetDescription(theirs->GetDescription());
        if (stepped)
            progress->Increment(1);
    }
    // The descriptions came with the elements: the file is written from them, under its own name.
    SaveDescriptions();
}

void ZRVariable::Export(std::ostream& out) {
    // The lines below carry values but no descriptions, so changed descriptions go into the file
    // before the export.
    SaveDescriptions();
    ZRObject::Export(out);
    out << "BeginVariableData:\n";
    out << "Size:" << m_pSize->GetInternalAsString() << "\n";
    out << "Type:" << m_pTypeSel->GetInternalAsString() << "\n";
    // One line per element, such as "0:1.5", in index order; Import relies on that order.
    for (const auto& element : m_Elements)
        out << element->GetIndex() << ":" << element->GetAsString() << "\n";
    out << "EndVariableData:\n";
}

bool ZRVariable::Import(std::istream& in) {
    // The base class reads its part of the stream first, which leaves the variable's block as the
    // next line.
    ZRObject::Import(in);
    const auto corrupted = [] {
        VariableShow(kVariableCorruptedImport);
        return false;
    };
    std::string line;
    if (!ReadLine(in, line) || line != "BeginVariableData:")
        return corrupted();
    // Import versions above 1.0 hold size and type in internal form, as Export writes them; older
    // ones go through SetAsString.
    const bool internal = GetImportVersion() > 1.0f;
    std::string value;
    if (!ReadLine(in, line) || !ValueOf(line, "Size", value))
        return corrupted();
    // A size no variable can have would be a giant allocation, not a variable.
    char* end = nullptr;
    const long size = std::strtol(value.c_str(), &end, 10);
    // Refuses text without leading digits, negative sizes and sizes above 65536; 65536 itself
    // passes.
    if (end == value.c_str() || size < 0 || size > kMaxElements)
        return corrupted();
    internal ? m_pSize->SetInternalAsString(value) : m_pSize->SetAsString(value);
    if (!ReadLine(in, line) || !ValueOf(line, "Type", value))
        return corrupted();
    internal ? m_pTypeSel->SetInternalAsString(value) : m_pTypeSel->SetAsString(value);
    m_Elements.clear();
    // The type must be settled by now, because the elements are constructed with it.
    const int32_t type = GetElementType();
    for (int32_t i = 0; i < GetSize(); ++i) {
        if (!ReadLine(in, line))
            return corrupted();
        // The number before the colon is not used: an element's index is its position in the
        // block.
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            return corrupted();
        auto element = std::make_unique<ZRVarValue>(GetDevice(), type, i);
        element->SetObject(this);
        element->SetName(Format("%d", i));
        element->Define(variable::kElement);
        element->SetAsString(line.substr(colon + 1));
        m_Elements.push_back(std::move(element));
    }
    // A single element bears the variable's name, as in Create.
    if (m_Elements.size() == 1)
        m_Elements.front()->SetName(GetName().GetValue());
    if (!ReadLine(in, line) || line != "EndVariableData:")
        return corrupted();
    // Has to wait until the elements exist, or their descriptions would find no one to take them.
    LoadDescriptions();
    return true;
}
