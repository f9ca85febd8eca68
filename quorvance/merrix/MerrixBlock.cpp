/*
 * Builds the attributes and commands of a drive object from constant tables. DefineRows and
 * DefineCommands make one item per row, enter it in the owner's lists and hand its ownership back
 * to the caller. MerrixBlock keeps both tables from construction, runs the builders in Init and
 * then answers lookups from the results. AttachStoredChildren stands apart: for an off-line device
 * it walks the child links in the database and calls back for those that can be attached.
 */
#include "quorvance/merrix/MerrixBlock.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZR3232Attribute.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/MerrixKeptEnabled.h"

namespace merrix {

namespace {

// DefineRows uses the result without a null check, so a new AttrKind needs a case here, and one in
// SetInitial for its starting value.
std::unique_ptr<ZRAttribute> MerrixBlockMake(const AttrRow& row, ZRDevice*& device) {
    switch (row.kind) {
    case AttrKind::Float:
        return std::make_unique<ZRFloatAttribute>(device);
    case AttrKind::Long:
        return std::make_unique<ZRLongAttribute>(device, row.dataSize);
    case AttrKind::Ulong:
        return std::make_unique<ZRUlongAttribute>(device, row.dataSize);
    case AttrKind::Bool:
        if (row.flags & kKeptEnable)
            return std::make_unique<MerrixKeptEnabled>(device, row.dataSize);
        return std::make_unique<ZRBoolAttribute>(device, row.dataSize, row.bit);
    case AttrKind::Selection:
        return std::make_unique<ZRIndexSelection>(device);
    case AttrKind::String:
        return std::make_unique<ZRStringAttribute>(device, 0, NoPadding, ' ');
    case AttrKind::Fixed3232:
        return std::make_unique<ZR3232Attribute>(device);
    }
    return nullptr;
}

// The casts are unchecked and rely on MerrixBlockMake having chosen the class from the same
// row.kind; change the two switches together.
void SetInitial(ZRAttribute& a, const AttrRow& row, ZRObject& owner) {
    switch (row.kind) {
    case AttrKind::Float:
        static_cast<ZRFloatAttribute&>(a).SetValue(static_cast<float>(row.initial));
        break;
    case AttrKind::Long:
    case AttrKind::Ulong:
        static_cast<ZRValAttribute&>(a).SetValue(row.initial);
        break;
    case AttrKind::Bool: {
        auto& flag = static_cast<ZRBoolAttribute&>(a);
        if (row.falseText && row.trueText)
            flag.SetStrings(row.falseText, row.trueText);
        flag.SetValue(row.initial != 0);
        break;
    }
    case AttrKind::Selection: {
        auto& selection = static_cast<ZRIndexSelection&>(a);
        // The data size goes to the options, as the selection is made without one; the list is
        // filled and handed over before the value is set.
        auto options = std::make_unique<ZRLongOptions>(&owner, row.dataSize);
        for (const AttrOption& o : row.options)
            options->Add(o.value, o.text, o.firstVersion, o.backup, o.backupValue);
        selection.SetOptions(std::move(options));
        selection.SetValue(static_cast<int32_t>(row.initial));
        break;
    }
    case AttrKind::String:
        break;
    case AttrKind::Fixed3232:
        // Seventeen significant digits bring any double back unchanged from text: 0.1 goes out as
        // 0.10000000000000001.
        a.SetAsString(platform::core::Format("%.17g", row.initial));
        break;
    }
}

} // namespace

// The result holds one attribute per row in row order, which GetAttribute needs to match ids by
// index. The owner's lists get plain pointers, so the caller must keep the vector as long as the
// owner uses them.
std::vector<std::unique_ptr<ZRAttribute>> DefineRows(ZRObject& owner, std::span<const AttrRow> rows) {
    std::vector<std::unique_ptr<ZRAttribute>> made;
    made.reserve(rows.size());
    for (const AttrRow& row : rows) {
        std::unique_ptr<ZRAttribute> owned = MerrixBlockMake(row, owner.GetDevice());
        ZRAttribute& a = *owned;
        block::Bind(a, &owner, row.id, row.name);
        if (row.units)
            a.SetUnits(row.units);
        a.SetFirstVersion(row.firstVersion);
        // Both limits at their DBL_MAX ends mean no validation. One real limit is enough to create
        // it: min 0 with max DBL_MAX gives a range from 0 upwards, without 0 itself if
        // kExclusiveMin is set.
        if (row.min != -DBL_MAX || row.max != DBL_MAX) {
            auto range = std::make_unique<ZRRangeValidation>();
            range->SetMin(row.min);
            range->SetMax(row.max);
            range->SetInclusiveMin(!(row.flags & kExclusiveMin));
            a.SetRangeValidation(std::move(range));
        }
        SetInitial(a, row, owner);
        if (row.flags & kReadOnly)
            a.SetWritable(false);
        if (row.flags & kHidden)
            a.SetHidden(true);
        if (row.flags & kDisabled)
            a.SetEnabled(false);
        switch (row.list) {
        case AttrList::Property:
            owner.AddProperty(&a);
            break;
        case AttrList::Status:
            owner.AddStatus(&a);
            break;
        case AttrList::Other:
            owner.AddMiscAttribute(&a);
            break;
        case AttrList::None:
            break;
        }
        made.push_back(std::move(owned));
    }
    return made;
}

std::vector<std::unique_ptr<ZRCommand>> DefineCommands(ZRObject& owner, std::span<const CommandRow> rows) {
    std::vector<std::unique_ptr<ZRCommand>> made;
    made.reserve(rows.size());
    for (const CommandRow& row : rows) {
        auto command = std::make_unique<ZRCommand>(owner.GetDevice());
        command->SetObject(&owner);
        command->Define(row.service);
        command->SetFirstVersion(row.firstVersion);
        command->SetEnabled(row.enabled);
        owner.AddCommand(command.get());
        made.push_back(std::move(command));
    }
    return made;
}

// Does nothing without a device, for one that is not off line, for an instance of -1 or for a
// storage other than DBStorage. An error from GetChildren goes to the caller, while a link that
// cannot be resolved costs only that child.
void AttachStoredChildren(ZRObject& block,
                          const std::function<void(int32_t type, int32_t instance, size_t position)>& attach,
                          const char* corrupted) {
    ZRDevice* device = block.GetDevice();
    if (!device || !device->IsOffLine() || block.GetInstance() == -1)
        return;
    auto* db = dynamic_cast<DBStorage*>(device->GetStorage());
    if (!db)
        return;
    ZRStorage::Ids links;
    size_t unreadable = 0;
    db->GetChildren(block.GetClass(), block.GetInstance(), links, &unreadable);
    if (unreadable)
        ZRObject::ReportSkippedNow();
    // The position counts skipped links too: of three links with the middle one dangling, attach
    // gets positions 0 and 2.
    for (size_t position = 0; position < links.size(); ++position) {
        const auto id = static_cast<int32_t>(links[position]);
        int32_t type = 0;
        int32_t instance = 0;
        try {
            db->FindObject(id, type, instance);
        } catch (const ZRError&) {
            platform::core::MessageBox(corrupted);
            try {
                db->RemoveChild(block.GetClass(), block.GetInstance(), id);
            } catch (const ZRError&) {
                // The same dangling link twice: gone already.
            }
            continue;
        }
        // Unlike a dangling link, this one stays in the database; only the attachment is skipped.
        if (ZRObject::IsAttachedNow(type, instance)) {
            ZRObject::ReportSkippedNow();
            continue;
        }
        attach(type, instance, position);
    }
}

} // namespace merrix

MerrixBlock::MerrixBlock(int32_t type, uint32_t version, const char* name,
                         std::span<const merrix::AttrRow> rows, std::span<const merrix::CommandRow> commands)
    : m_BlockName(name), m_Rows(rows), m_CommandRows(commands) {
    SetClass(type);
    SetVersion(version);
}

MerrixBlock::~MerrixBlock() = default;

// The lookups find nothing until this has run. A second call would destroy the earlier attributes
// and commands, whose plain pointers the object's lists were given.
void MerrixBlock::Init() {
    ZRObject::Init();
    GetName().Define(merrix::attr::kName);
    block::Init(*this, GetClass(), GetVersion(), m_BlockName);
    m_Commands = merrix::DefineCommands(*this, m_CommandRows);
    m_Attributes = merrix::DefineRows(*this, m_Rows);
}

ZRAttribute* MerrixBlock::Find(const std::string& name) const {
    for (const auto& a : m_Attributes)
        if (a->GetName() == name)
            return a.get();
    return nullptr;
}

// Row i describes attribute i, as DefineRows made them. The second bound covers a call before
// Init, when the rows are there but the attributes are not, and the answer is null.
ZRAttribute* MerrixBlock::GetAttribute(int32_t id) const {
    for (size_t i = 0; i < m_Rows.size() && i < m_Attributes.size(); ++i)
        if (m_Rows[i].id == id)
            return m_Attributes[i].get();
    return nullptr;
}

// If two rows share a service, the command of the earlier row is found.
ZRCommand* MerrixBlock::FindCommand(int32_t service) const {
    for (const auto& c : m_Commands)
        if (c->GetService() == service)
            return c.get();
    return nullptr;
}
