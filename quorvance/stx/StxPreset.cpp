/*
 * Builds a block of seven long attributes with consecutive ids and a stored range of -5000 to
 * 5000. The constructor allocates them; Init names them, ties them to the drive's velocity scale
 * and units, and registers them as properties.
 */
#include "quorvance/stx/StxPreset.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/stx/StxBlockSetup.h"

StxPreset::StxPreset(int32_t type, uint32_t version, int32_t firstId)
    : m_Version(version), m_FirstId(firstId) {
    SetClass(type);
    SetVersion(version);
    for (auto& preset : m_Presets)
        preset = std::make_unique<ZRLongAttribute>(GetDevice(), 4);
}

StxPreset::~StxPreset() = default;

void StxPreset::Init() {
    ZRObject::Init();
    block::Init(*this, GetClass(), m_Version, "Preset");
    // Every preset shows its value in the drive's velocity scale and units.
    const block::ScaleUnits models = stx::ModelsOf(this, stx::Model::Velocity);
    for (int i = 0; i < kPresetCount; ++i) {
        ZRLongAttribute& preset = *m_Presets[i];
        preset.SetObject(this);
        // With a first id of 100, i = 6 gives id 106 and the name "Preset Velocity 7".
        preset.Define(m_FirstId + i);
        preset.SetName(platform::core::Format("Preset Velocity %d", i + 1));
        preset.SetValue(0);
        block::StoredRange(preset, -5000, 5000);
        if (models.scale)
            preset.SetScaleObject(models.scale);
        if (models.units)
            preset.SetUnitsObject(models.units);
        // The block stays the owner through m_Presets; only the bare pointer is passed on.
        AddProperty(&preset);
    }
}

ZRLongAttribute* StxPreset::GetPresetAttribute(int index) const {
    return index >= 0 && index < kPresetCount ? m_Presets[static_cast<size_t>(index)].get() : nullptr;
}
