#include "quorvance/merrix/programming/ZRCamFile.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ExchangeText.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"
#include "quorvance/shell/ZRValFileNameLength.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

using platform::core::Format;

namespace camfile {

// A cam table in plain values: as read from a ".cam" file before it replaces the object's, or as the
// object holds it when it is written.
struct ParsedTable {
    int32_t order = 0;
    int32_t length = 0;
    bool legacy = false;
    double scale = 1000.0;
    std::vector<double> inputs, positions, velocities;
    std::vector<int32_t> kinds;
    std::vector<std::array<double, ZRCamMath::kLegacyValues>> raw;
};

} // namespace camfile

namespace {

constexpr int32_t kFormatWord = 1;
constexpr int32_t kFileVersion = 1;
constexpr int32_t kLinearOrder = 1;
constexpr int32_t kPolyOrder = 5;
constexpr size_t kHeaderBytes = 24;
constexpr int kCamFileMaxBaseName = 8;
constexpr size_t kCamFileMaxExtension = 3;
constexpr double kNewLength = 1000.0;

const char* const kCamFileCorruptedImport = "Import file is corrupted. Unable to complete import.";
const char* const kSegmentFailed = "Failed to calculate segment %d curve!";

void CamFileShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

// Whole counts for the file: toward zero, held inside the 32-bit range.
int32_t Truncate(double value) {
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Whole counts as the editor rounds them; a value beyond the file's words stays for the writer to refuse.
double RoundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// Little-endian words of the ".cam" file.
void CamFilePutWord(ZRFile::Bytes& out, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

void PutInt(ZRFile::Bytes& out, int32_t value) {
    CamFilePutWord(out, static_cast<uint32_t>(value));
}

void PutFloat(ZRFile::Bytes& out, double value) {
    // A derivative that solves to minus zero is written as the zero it is.
    if (value == 0.0)
        value = 0.0;
    CamFilePutWord(out, std::bit_cast<uint32_t>(static_cast<float>(value)));
}

void PutDouble(ZRFile::Bytes& out, double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    CamFilePutWord(out, static_cast<uint32_t>(bits));
    CamFilePutWord(out, static_cast<uint32_t>(bits >> 32));
}

// Reads the ".cam" bytes in order; running past the end is the file's damage.
class CamReader {
public:
    CamReader(const ZRFile::Bytes& bytes, std::string name) : m_Bytes(bytes), m_Name(std::move(name)) {}

    size_t Size() const { return m_Bytes.size(); }

    uint32_t Word() {
        Need(4);
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<uint32_t>(m_Bytes[m_Pos + static_cast<size_t>(i)]) << (8 * i);
        m_Pos += 4;
        return word;
    }
    int32_t Int() { return static_cast<int32_t>(Word()); }
    // A value that is no finite number would spoil every curve drawn from it.
    double Float() { return Finite(std::bit_cast<float>(Word())); }
    double Double() {
        const uint64_t low = Word();
        const uint64_t high = Word();
        return Finite(std::bit_cast<double>(low | (high << 32)));
    }

    [[noreturn]] void EndOfFile() const {
        throw ZRError(0, Format("Unexpected end of file encountered while reading %s.", m_Name.c_str()));
    }
    [[noreturn]] void Damaged() const {
        throw ZRError(0, Format("A generic error occurred while reading %s.", m_Name.c_str()));
    }

private:
    double Finite(double value) const {
        if (!std::isfinite(value))
            Damaged();
        return value;
    }
    void Need(size_t n) const {
        if (m_Bytes.size() - m_Pos < n)
            EndOfFile();
    }

    const ZRFile::Bytes& m_Bytes;
    std::string m_Name;
    size_t m_Pos = 0;
};

bool OnlyBlanks(const char* text, const char* end) {
    for (; text < end; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// A decimal number filling the column but for white space.
bool CamFileReadNumber(const std::string& column, double& value) {
    const char* begin = column.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    return end != begin && OnlyBlanks(end, begin + column.size());
}

bool CamFileFitsInt(double value) {
    return value >= -2147483648.0 && value <= 2147483647.0;
}

bool FitsFloat(double value) {
    return std::fabs(value) <= std::numeric_limits<float>::max();
}

// A value the file keeps as a float, refused when the float would be no finite number.
bool CamFilePutCheckedFloat(ZRFile::Bytes& out, double value) {
    if (!FitsFloat(value))
        return false;
    PutFloat(out, value);
    return true;
}

// The writer. Every value goes out as the reader takes it back: whole counts that fit their words,
// inputs that still increase once truncated, floats and doubles that are finite. Otherwise false,
// with the segment (from 0) that could not be written.
bool EncodeCamTable(const camfile::ParsedTable& table, const ZRCamMath& math, ZRFile::Bytes& out,
                    int& failed) {
    out.clear();
    const int32_t segments = static_cast<int32_t>(table.inputs.size()) - 1;
    failed = 0;
    if (segments < 1 || table.positions.size() != table.inputs.size() ||
        table.velocities.size() != table.inputs.size() || table.length < 1)
        return false;
    const bool linear = table.order == kLinearOrder;
    const double finalPosition = std::floor(table.positions.back() + 0.5);
    PutInt(out, kFormatWord);
    PutInt(out, kFileVersion);
    PutInt(out, segments);
    PutInt(out, linear ? kLinearOrder : kPolyOrder);
    PutInt(out, table.length);
    PutInt(out, Truncate(finalPosition));
    for (int32_t i = 0; i < segments; ++i) {
        failed = i;
        const auto at = static_cast<size_t>(i);
        const double x0 = table.inputs[at];
        const double x1 = table.inputs[at + 1];
        const double y0 = table.positions[at];
        const double y1 = table.positions[at + 1];
        // The end of the last segment is the length itself.
        const double end = i + 1 == segments ? static_cast<double>(table.length) : std::trunc(x1);
        if (!CamFileFitsInt(x0) || !CamFileFitsInt(y0) || !CamFileFitsInt(y1) || !(std::trunc(x0) < end))
            return false;
        PutInt(out, Truncate(x0));
        PutInt(out, Truncate(y0));
        if (linear) {
            if (!CamFilePutCheckedFloat(out, (y1 - y0) / (x1 - x0)))
                return false;
            continue;
        }
        // The curve is solved from the velocities as the file holds them (a float at each segment's
        // start, the last point's as a double), so that the table read back writes the same bytes.
        const bool lastSegment = i + 1 == segments;
        if (!FitsFloat(table.velocities[at]) || !FitsFloat(table.velocities[at + 1]))
            return false;
        const double v0 = static_cast<float>(table.velocities[at]);
        const double v1 = lastSegment ? table.velocities[at + 1]
                                      : static_cast<double>(static_cast<float>(table.velocities[at + 1]));
        ZRQuintic q;
        if (!math.SolveQuintic(0.0, x1 - x0, y0, y1, v0, v1, 0.0, 0.0, q))
            return false;
        const int32_t kind = at < table.kinds.size() ? table.kinds[at] : ZRCamFile::kPolySegment;
        // A lone segment always reads back as polynomial: when it is a straight line as the file holds
        // it, its higher terms are the zeros a linear segment writes, not the solver's rounding.
        const auto asFloat = [](double value) { return static_cast<float>(value); };
        const bool straight =
            segments == 1 && asFloat(v0) == asFloat(v1) && asFloat(v0) == asFloat((y1 - y0) / (x1 - x0));
        if (kind != ZRCamFile::kPolySegment || straight)
            q.c5 = q.c4 = q.c3 = q.c2 = 0.0;
        // The solved constant and slope are the point's own position and velocity up to rounding, which
        // truncation would turn into a whole count: the point's values go out as they were read.
        for (const double value : {v0, 2 * q.c2, 6 * q.c3, 24 * q.c4, 120 * q.c5})
            if (!CamFilePutCheckedFloat(out, value))
                return false;
    }
    failed = segments - 1;
    if (!CamFileFitsInt(finalPosition) || !std::isfinite(table.scale) || !(table.scale > 0))
        return false;
    PutDouble(out, table.scale);
    if (!linear) {
        if (!FitsFloat(table.velocities.back()))
            return false;
        PutDouble(out, table.velocities.back());
    }
    return true;
}

// The reader. It takes only a table that the writer writes back (a legacy table is never written).
camfile::ParsedTable DecodeCamTable(const ZRFile::Bytes& contents, const std::string& name,
                                    const ZRCamMath& math) {
    CamReader in(contents, name);
    in.Word(); // the format word is not checked
    if (in.Int() != kFileVersion) {
        CamFileShow("Unrecognized cam file version. Unable to open.");
        in.Damaged();
    }
    camfile::ParsedTable table;
    const int32_t segments = in.Int();
    table.order = in.Int();
    table.length = in.Int();
    const int32_t finalPosition = in.Int();
    // Sizes and orders are checked before anything is made from them.
    if (segments < 1 || table.order < 1 || table.length < 1)
        in.Damaged();
    const uint64_t available = contents.size() - kHeaderBytes;
    if (static_cast<uint64_t>(table.order) + 2 > available / 4)
        in.EndOfFile();
    const uint64_t records =
        4ull * static_cast<uint64_t>(segments) * (static_cast<uint64_t>(table.order) + 2);
    if (records > available)
        in.EndOfFile();
    table.legacy = records == available;
    if (table.legacy && table.order >= ZRCamMath::kLegacyValues)
        in.Damaged();

    const auto count = static_cast<size_t>(segments);
    table.inputs.resize(count + 1);
    table.positions.resize(count + 1);
    table.velocities.resize(count + 1);
    table.kinds.resize(count);
    if (table.legacy)
        table.raw.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        table.inputs[i] = in.Int();
        table.positions[i] = in.Int();
        if (table.order == kLinearOrder) {
            const double slope = in.Float();
            table.velocities[i] = 0.0;
            table.kinds[i] = ZRCamFile::kLinearSegment;
            if (table.legacy) {
                table.raw[i][0] = table.positions[i];
                table.raw[i][1] = slope;
            }
            continue;
        }
        bool curved = false;
        for (int32_t k = 1; k <= table.order; ++k) {
            const double value = in.Float();
            if (k == 1)
                table.velocities[i] = value;
            else if (value != 0.0)
                curved = true;
            if (table.legacy)
                table.raw[i][static_cast<size_t>(k)] = value;
        }
        if (table.legacy)
            table.raw[i][0] = table.positions[i];
        table.kinds[i] = curved ? ZRCamFile::kPolySegment : ZRCamFile::kLinearSegment;
    }
    if (count == 1)
        table.kinds[0] = ZRCamFile::kPolySegment;
    table.inputs[count] = table.length;
    table.positions[count] = finalPosition;
    // Inputs that do not increase leave segments without width: nothing to draw, edit or write back.
    for (size_t i = 0; i < count; ++i)
        if (!(table.inputs[i] < table.inputs[i + 1]))
            in.Damaged();
    if (table.legacy) {
        table.scale = 1000.0;
        table.velocities[count] = table.order == kLinearOrder
                                      ? 0.0
                                      : ZRCamMath::LegacyVelocity(table.raw[count - 1].data(),
                                                                  table.length - table.inputs[count - 1]);
        return table;
    }
    table.scale = in.Double();
    table.velocities[count] = table.order == kLinearOrder ? 0.0 : in.Double();
    // The last point's velocity is kept as a double, yet bounded like every other velocity.
    if (!(table.scale > 0) || !FitsFloat(table.velocities[count]))
        in.Damaged();
    // What could not be saved again is not taken: a save would change it.
    ZRFile::Bytes written;
    int failed = 0;
    if (!EncodeCamTable(table, math, written, failed))
        in.Damaged();
    return table;
}

} // namespace

void ZRCamData::InsertValue(int group, int index, double value) {
    auto& values = Group(group);
    values.insert(values.begin() + index, value);
}

void ZRCamData::RemoveValue(int group, int index) {
    auto& values = Group(group);
    values.erase(values.begin() + index);
}

void ZRCamData::Clear() {
    for (auto& group : m_Groups)
        group.clear();
}

ZRCamFile::ZRCamFile() {
    SetClass(merrix::kCamFileType);
    SetVersion(1);
    m_SegmentTypes = {kPolySegment};
    for (ZRCamData* data : {&m_PositionData, &m_VelocityData}) {
        data->Group(kPointInputs) = {0.0, kNewLength};
        data->Group(kPointValues) = {0.0, 0.0};
    }
    InitSamples();
    BuildContents();
}

ZRCamFile::~ZRCamFile() = default;

void ZRCamFile::Init() {
    ZRFile::Init();
    GetName().SetLengthValidation(std::make_unique<ZRValFileNameLength>("cam", kCamFileMaxBaseName, 1));
}

void ZRCamFile::Attach(ZRDevice* device, int32_t instance) {
    ZRFile::Attach(device, instance);
    try {
        ParseContents();
    } catch (const ZRError& error) {
        CamFileShow(error.GetMessage());
    }
}

void ZRCamFile::Refresh() {
    ZRFile::Refresh();
    try {
        ParseContents();
    } catch (const ZRError& error) {
        // The table stays as it was.
        CamFileShow(error.GetMessage());
    }
    if (m_bLegacy) {
        CalcLegacyCurves();
    } else {
        if (m_bLinear)
            CalcLinearSlopes();
        CalcCurves();
    }
    m_bModified = false;
    // An open editor shows the table as read, not the edits it dropped: its save writes what it shows.
    Notify(ZRCamUpdate::TableRead, -1);
}

std::string ZRCamFile::FormerPath(const std::string& path) {
    // Projects kept the tables of all their drives in one cam directory before each drive had its
    // own: a table not yet saved under its drive is read from there.
    ZRObject* folder = GetParent();
    ZRObject* motion = folder ? folder->GetParent() : nullptr;
    const std::string drive = motion ? motion->GetPath() : std::string();
    if (drive.empty() || path.compare(0, drive.size() + 1, drive + "/") != 0)
        return {};
    return path.substr(drive.size() + 1);
}

void ZRCamFile::SaveAll() {
    // Not stored yet: the drive or folder being created above it saves before it stores its children,
    // and the table's own Create writes it.
    if (!GetDevice())
        return;
    std::string problem;
    if (!Store(problem))
        CamFileShow(problem);
}

bool ZRCamFile::Store(std::string& problem) {
    // A write that did not reach the storage (refused, the link lost, no storage left) leaves the edits
    // only in the table, which stays marked. The table goes first: its failure is told in one box, and
    // the properties would only fail after it, each with a box of its own.
    if (!StoreContents(problem))
        return false;
    ZRObject::SaveAll();
    m_bModified = false;
    return true;
}

bool ZRCamFile::Save() {
    std::string problem;
    if (Save(problem))
        return true;
    CamFileShow(problem);
    return false;
}

bool ZRCamFile::Save(std::string& problem) {
    return BuildContents(problem) && Store(problem);
}

void ZRCamFile::Export(std::ostream& out) {
    ZRObject::Export(out);
    out << "BeginCam:\n";
    // What is stored goes out, not the edits of the table.
    // An export in progress fails without the bytes that could not be read.
    if (ZRDevice* device = GetDevice(); device && device->GetStorage()) {
        Bytes stored;
        if (ReadInto(stored, "cam file") != ReadOutcome::Read)
            stored.clear();
        GetContents() = std::move(stored);
    }
    const Bytes& contents = GetContents();
    for (size_t at = 0; at < contents.size(); at += kExportLineBytes) {
        const size_t end = std::min(contents.size(), at + kExportLineBytes);
        for (size_t i = at; i < end; ++i)
            out << Format("%2x", contents[i]);
        out << '\n';
    }
    out << "EndCam:\n";
}

bool ZRCamFile::Import(std::istream& in) {
    // A refused object text has said so already; the block around it is broken.
    if (!ZRObject::Import(in))
        return false;
    std::string line;
    if (!platform::core::ReadLine(in, line) || line != "BeginCam:") {
        CamFileShow(kCamFileCorruptedImport);
        return false;
    }
    Bytes bytes;
    while (platform::core::ReadLine(in, line)) {
        if (line == "EndCam:") {
            GetContents() = std::move(bytes);
            return true;
        }
        for (size_t at = 0; at < line.size(); at += 2) {
            uint8_t byte = 0;
            // A pair that is no number would be a byte made up.
            if (!exchangetext::ParseHexByte(line.substr(at, 2), byte)) {
                CamFileShow(kCamFileCorruptedImport);
                return false;
            }
            bytes.push_back(byte);
        }
    }
    CamFileShow(kCamFileCorruptedImport);
    return false;
}

bool ZRCamFile::ValidateName(std::string& name) {
    std::string base;
    std::string extension;
    exchangetext::SplitName(name, base, extension);
    for (;;) {
        if (base.size() <= static_cast<size_t>(kCamFileMaxBaseName) &&
            extension.size() <= kCamFileMaxExtension) {
            name = base + '.' + extension;
            return true;
        }
        CamFileShow("File name not valid. File name must be 8 characters max with a \".cam\" extension.");
        ZRStringEntry entry("Name:", "File Properties");
        entry.SetHelpTopic(merrix::kHelpTopicFileName);
        entry.m_strValue = base + '.' + extension;
        if (entry.DoModal() != platform::core::IDOK)
            return false;
        exchangetext::SplitName(entry.m_strValue, base, extension);
        // A base without extension just takes ".cam": no empty extension inside the name.
        if (extension != "cam") {
            if (!extension.empty())
                base = base + '.' + extension;
            extension = "cam";
        }
    }
}

// ---- Points

double ZRCamFile::GetInput(int point) const {
    return m_PositionData.GetValue(kPointInputs, point);
}

double ZRCamFile::GetPosition(int point) const {
    return m_PositionData.GetValue(kPointValues, point);
}

double ZRCamFile::GetVelocity(int point) const {
    return m_VelocityData.GetValue(kPointValues, point);
}

void ZRCamFile::SetPointInput(int point, double input) {
    m_PositionData.SetValue(kPointInputs, point, input);
    m_VelocityData.SetValue(kPointInputs, point, input);
}

void ZRCamFile::SetPointPosition(int point, double position) {
    m_PositionData.SetValue(kPointValues, point, position);
}

void ZRCamFile::SetPointVelocity(int point, double velocity) {
    m_VelocityData.SetValue(kPointValues, point, velocity);
}

int32_t ZRCamFile::GetSegmentType(int segment) const {
    if (segment < 0 || static_cast<size_t>(segment) >= m_SegmentTypes.size())
        return kPolySegment;
    return m_SegmentTypes[static_cast<size_t>(segment)];
}

void ZRCamFile::SetSegmentType(int segment, int32_t kind) {
    if (segment >= 0 && static_cast<size_t>(segment) < m_SegmentTypes.size())
        m_SegmentTypes[static_cast<size_t>(segment)] = kind;
}

int ZRCamFile::FindSegment(double input) const {
    if (input < 0)
        return -1;
    for (int point = 1; point < m_PointCount; ++point)
        if (GetInput(point) > input)
            return point - 1;
    return -1;
}

void ZRCamFile::Notify(int32_t change, int32_t value) {
    ZRCamUpdate update(change, value);
    UpdateAllObservers(nullptr, &update);
}

// ---- Edits kept only when the table can be written

struct ZRCamFile::Snapshot {
    camfile::ParsedTable table;
    bool linear = false;
};

ZRCamFile::Snapshot ZRCamFile::TakeSnapshot() const {
    Snapshot snapshot;
    camfile::ParsedTable& table = snapshot.table;
    table.order = m_bLinear ? kLinearOrder : kPolyOrder;
    table.length = m_Length;
    table.scale = m_PositionScale;
    const auto points = static_cast<size_t>(std::max(m_PointCount, 0));
    const auto take = [points](const std::vector<double>& values) {
        return std::vector<double>(values.begin(), values.begin() + std::min(points, values.size()));
    };
    table.inputs = take(m_PositionData.Group(kPointInputs));
    table.positions = take(m_PositionData.Group(kPointValues));
    table.velocities = take(m_VelocityData.Group(kPointValues));
    table.kinds = m_SegmentTypes;
    snapshot.linear = m_bLinear;
    return snapshot;
}

void ZRCamFile::Restore(Snapshot& snapshot) {
    TakePoints(snapshot.table);
    m_bLinear = snapshot.linear;
}

void ZRCamFile::TakePoints(camfile::ParsedTable& table) {
    m_PointCount = static_cast<int32_t>(table.inputs.size());
    m_Length = table.length;
    m_PositionScale = table.scale;
    m_SegmentTypes = std::move(table.kinds);
    m_PositionData.Group(kPointInputs) = table.inputs;
    m_VelocityData.Group(kPointInputs) = std::move(table.inputs);
    m_PositionData.Group(kPointValues) = std::move(table.positions);
    m_VelocityData.Group(kPointValues) = std::move(table.velocities);
}

bool ZRCamFile::IsWritable() const {
    Bytes written;
    int failed = 0;
    if (!EncodeCamTable(TakeSnapshot().table, m_Math, written, failed))
        return false;
    try {
        DecodeCamTable(written, std::string(), m_Math);
    } catch (const ZRError&) {
        return false;
    }
    return true;
}

template <class Change> bool ZRCamFile::Try(Change&& change, bool keep) {
    // A legacy or refused table is not the table's to change.
    if (IsReadOnly())
        return false;
    Snapshot before = TakeSnapshot();
    change();
    const bool writable = IsWritable();
    if (!writable || !keep)
        Restore(before);
    else
        m_bModified = true;
    return writable;
}

void ZRCamFile::ApplyPoint(int index, double input, double position) {
    SetPointInput(index, input);
    SetPointPosition(index, position);
    CalcLinearSlopes();
}

// ---- Editing

bool ZRCamFile::SetPoint(int index, double input, double position) {
    if (index < 0 || index >= m_PointCount)
        return false;
    if (!Try([&] { ApplyPoint(index, input, position); }, true))
        return false;
    Notify(ZRCamUpdate::PointsMoved, index);
    Notify(ZRCamUpdate::VelocitiesChanged, -1);
    return true;
}

bool ZRCamFile::CanSetPoint(int index, double input, double position) {
    if (index < 0 || index >= m_PointCount)
        return false;
    return Try([&] { ApplyPoint(index, input, position); }, false);
}

// Sets the velocity and keeps a linear segment beside the point straight; false when that moved no
// point (moved is then the index).
bool ZRCamFile::ApplyVelocity(int index, double velocity, int& moved) {
    SetPointVelocity(index, velocity);
    const int last = m_PointCount - 1;
    // The position a linear segment from point from reaches at point to with the velocity.
    const auto reach = [this, velocity](int from, int to) {
        return static_cast<double>(Truncate(GetPosition(from) + (GetInput(to) - GetInput(from)) * velocity));
    };
    moved = index;
    if (index == 0) {
        if (GetSegmentType(0) == kPolySegment)
            return false;
        moved = 1;
        SetPointPosition(1, reach(0, 1));
    } else if (index == last) {
        if (GetSegmentType(index - 1) == kPolySegment)
            return false;
        SetPointPosition(index, reach(index - 1, index));
    } else if (GetSegmentType(index) != kPolySegment) {
        moved = index + 1;
        SetPointPosition(index + 1, reach(index, index + 1));
    } else if (GetSegmentType(index - 1) != kPolySegment) {
        SetPointPosition(index, reach(index - 1, index));
    } else {
        return false;
    }
    CalcLinearSlopes();
    return true;
}

bool ZRCamFile::SetVelocity(int index, double velocity) {
    if (index < 0 || index >= m_PointCount)
        return false;
    int moved = index;
    bool straightened = false;
    if (!Try([&] { straightened = ApplyVelocity(index, velocity, moved); }, true))
        return false;
    Notify(ZRCamUpdate::VelocitiesChanged, index);
    if (straightened) {
        Notify(ZRCamUpdate::PointsMoved, moved);
        Notify(ZRCamUpdate::VelocitiesChanged, -1);
    }
    return true;
}

bool ZRCamFile::CanSetVelocity(int index, double velocity) {
    if (index < 0 || index >= m_PointCount)
        return false;
    int moved = index;
    return Try([&] { ApplyVelocity(index, velocity, moved); }, false);
}

bool ZRCamFile::AddPoint(double input, double position) {
    if (!(input > 0) || !(input < m_Length))
        return false;
    int index = 0;
    while (index < m_PointCount && GetInput(index) <= input)
        ++index;
    // A point goes between two points, never after the last (whose input may lie below the length):
    // the segment list has no entry there. Two points at one input would make a segment without width.
    if (index == 0 || index >= m_PointCount || GetInput(index - 1) == input)
        return false;
    const bool taken = Try(
        [&] {
            const int32_t kind = GetSegmentType(index - 1);
            m_PositionData.InsertValue(kPointInputs, index, input);
            m_PositionData.InsertValue(kPointValues, index, position);
            m_VelocityData.InsertValue(kPointInputs, index, input);
            m_VelocityData.InsertValue(kPointValues, index, 0.0);
            m_SegmentTypes.insert(m_SegmentTypes.begin() + index, kind);
            ++m_PointCount;
            if (kind != kPolySegment)
                CalcLinearSlopes();
        },
        true);
    if (!taken)
        return false;
    CalcCurves();
    Notify(ZRCamUpdate::PointAdded, index);
    Notify(ZRCamUpdate::VelocitiesChanged, -1);
    return true;
}

bool ZRCamFile::DeletePoint(int index) {
    if (index <= 0 || index >= m_PointCount - 1)
        return false;
    const bool taken = Try(
        [&] {
            m_PositionData.RemoveValue(kPointInputs, index);
            m_PositionData.RemoveValue(kPointValues, index);
            m_VelocityData.RemoveValue(kPointInputs, index);
            m_VelocityData.RemoveValue(kPointValues, index);
            m_SegmentTypes.erase(m_SegmentTypes.begin() + index);
            --m_PointCount;
            CalcLinearSlopes();
        },
        true);
    if (!taken)
        return false;
    CalcCurves();
    Notify(ZRCamUpdate::PointDeleted, index);
    Notify(ZRCamUpdate::VelocitiesChanged, -1);
    return true;
}

void ZRCamFile::ApplyLength(int32_t length) {
    const double ratio = static_cast<double>(length) / m_Length;
    // The file holds whole counts: the table holds what the file will, so what the editor shows is
    // what a save writes and a second save writes the same.
    for (int point = 0; point < m_PointCount; ++point) {
        SetPointInput(point, RoundHalfUp(GetInput(point) * ratio));
        SetPointVelocity(point, GetVelocity(point) / ratio);
    }
    SetPointInput(m_PointCount - 1, length);
    m_Length = length;
    // Rounded inputs change the slopes of the straight segments.
    CalcLinearSlopes();
}

bool ZRCamFile::SetLength(int32_t length) {
    // A table needs a positive length.
    if (length < 1)
        return false;
    if (length == m_Length)
        return true;
    // Inputs that would meet once written as whole counts, or velocities a float cannot hold, refuse it.
    if (!Try([&] { ApplyLength(length); }, true))
        return false;
    RespaceSamples();
    CalcCurves();
    Notify(ZRCamUpdate::LengthScaled, -1);
    return true;
}

bool ZRCamFile::CanSetLength(int32_t length) {
    if (length < 1)
        return false;
    return length == m_Length || Try([&] { ApplyLength(length); }, false);
}

int32_t ZRCamFile::GetShortestLength() {
    if (CanSetLength(1) || !CanSetLength(m_Length))
        return CanSetLength(1) ? 1 : m_Length;
    // Shorter tables bring the points closer together: the first length taken lies between.
    int32_t refused = 1;
    int32_t taken = m_Length;
    while (taken - refused > 1) {
        const int32_t middle = refused + (taken - refused) / 2;
        (CanSetLength(middle) ? taken : refused) = middle;
    }
    return taken;
}

void ZRCamFile::ApplyPositionScale(double scale) {
    if (m_PositionScale > 0) {
        const double ratio = scale / m_PositionScale;
        for (int point = 0; point < m_PointCount; ++point) {
            SetPointPosition(point, RoundHalfUp(GetPosition(point) * ratio));
            SetPointVelocity(point, GetVelocity(point) * ratio);
        }
    }
    m_PositionScale = scale;
    CalcLinearSlopes();
}

bool ZRCamFile::SetPositionScale(double scale) {
    // A table needs a positive scale.
    if (!(scale > 0) || !std::isfinite(scale))
        return false;
    if (scale == m_PositionScale)
        return true;
    // Positions beyond a whole count's range, or values a float cannot hold, refuse it.
    if (!Try([&] { ApplyPositionScale(scale); }, true))
        return false;
    CalcCurves();
    Notify(ZRCamUpdate::PositionScaled, -1);
    return true;
}

bool ZRCamFile::CanSetPositionScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale))
        return false;
    return scale == m_PositionScale || Try([&] { ApplyPositionScale(scale); }, false);
}

double ZRCamFile::GetLargestPositionScale(double limit) {
    if (CanSetPositionScale(limit) || !(limit > m_PositionScale))
        return CanSetPositionScale(limit) ? limit : m_PositionScale;
    // Positions and velocities grow with the scale: the largest taken lies between, found by halving
    // the ratio's logarithm.
    double taken = m_PositionScale;
    double refused = limit;
    for (int step = 0; step < 200 && refused > taken * (1 + 1e-12); ++step) {
        const double middle = std::exp(0.5 * (std::log(taken) + std::log(refused)));
        if (!(middle > taken && middle < refused))
            break;
        (CanSetPositionScale(middle) ? taken : refused) = middle;
    }
    return taken;
}

bool ZRCamFile::SetLinear(bool linear) {
    if (linear == m_bLinear)
        return true;
    if (!Try([&] { m_bLinear = linear; }, true))
        return false;
    CalcCurves();
    Notify(ZRCamUpdate::ModeChanged, -1);
    return true;
}

bool ZRCamFile::SetConstantVelocity(double input) {
    const int segment = FindSegment(input);
    if (segment < 0 || GetSegmentType(segment) != kPolySegment)
        return false;
    const bool taken = Try([&] { ApplySegmentType(segment, kLinearSegment); }, true);
    if (!taken)
        return false;
    CalcCurves();
    Notify(ZRCamUpdate::PointsMoved, -1);
    Notify(ZRCamUpdate::VelocitiesChanged, -1);
    Notify(ZRCamUpdate::CurvesComputed, -1);
    return true;
}

void ZRCamFile::ApplySegmentType(int segment, int32_t kind) {
    SetSegmentType(segment, kind);
    if (kind != kPolySegment) {
        CalcLinearSlopes();
        return;
    }
    // The point keeps the slope of the linear segment before it as its velocity.
    if (segment > 0 && GetSegmentType(segment - 1) != kPolySegment)
        SetPointVelocity(segment, GetVelocity(segment - 1));
}

bool ZRCamFile::SetSegmentPoly(int segment) {
    if (segment < 0 || segment >= m_PointCount - 1)
        return false;
    if (GetSegmentType(segment) == kPolySegment)
        return true;
    // A curve the file could not hold (a velocity too steep for the segment's width) refuses it.
    if (!Try([&] { ApplySegmentType(segment, kPolySegment); }, true))
        return false;
    Notify(ZRCamUpdate::VelocitiesChanged, segment);
    return true;
}

bool ZRCamFile::CanSetSegmentType(int segment, int32_t kind) {
    if (segment < 0 || segment >= m_PointCount - 1)
        return false;
    return GetSegmentType(segment) == kind || Try([&] { ApplySegmentType(segment, kind); }, false);
}

bool ZRCamFile::SetDwell(double input) {
    const int segment = FindSegment(input);
    if (segment < 0)
        return false;
    const bool taken = Try(
        [&] {
            SetPointPosition(segment + 1, GetPosition(segment));
            SetSegmentType(segment, kLinearSegment);
            CalcLinearSlopes();
        },
        true);
    if (!taken)
        return false;
    CalcCurves();
    Notify(ZRCamUpdate::PointsMoved, -1);
    Notify(ZRCamUpdate::VelocitiesChanged, -1);
    Notify(ZRCamUpdate::CurvesComputed, -1);
    return true;
}

// ---- The ".cam" file

void ZRCamFile::ParseContents() {
    camfile::ParsedTable table;
    try {
        table = DecodeCamTable(GetContents(), GetPath(), m_Math);
    } catch (const ZRError& error) {
        // The table that stays is not the file's: it must not be written over the file.
        m_Refusal = error.GetMessage();
        throw;
    }

    // The whole file has been read: the table takes it.
    m_Refusal.clear();
    m_LegacyValues = std::move(table.raw);
    m_bLegacy = table.legacy;
    TakePoints(table);
    if (m_PositionData.GetCount(kSampleInputs) == 0)
        InitSamples();
    else
        RespaceSamples();
    const bool linear = table.order == kLinearOrder;
    if (linear != m_bLinear) {
        m_bLinear = linear;
        CalcCurves();
        Notify(ZRCamUpdate::ModeChanged, -1);
    }
    // The table is what the file holds.
    m_bModified = false;
}

bool ZRCamFile::BuildContents() {
    std::string problem;
    if (BuildContents(problem))
        return true;
    CamFileShow(problem);
    return false;
}

bool ZRCamFile::BuildContents(std::string& problem) {
    // The contents are the file the table could not be read from: they stay.
    if (IsRefused()) {
        problem = m_Refusal;
        return false;
    }
    Bytes out;
    int failed = 0;
    if (!EncodeCamTable(TakeSnapshot().table, m_Math, out, failed)) {
        // The contents keep the last file that could be written.
        problem = Format(kSegmentFailed, failed + 1);
        return false;
    }
    GetContents() = std::move(out);
    return true;
}

// ---- CSV

bool ZRCamFile::ParseCsvLine(const std::string& line, int32_t& input, int32_t& position, double& velocity,
                             std::string& error) {
    const char* const separators = ",\t";
    const size_t first = line.find_first_of(separators);
    if (first == std::string::npos) {
        error = "Must be at least two columns of data";
        return false;
    }
    double value = 0;
    if (!CamFileReadNumber(line.substr(0, first), value)) {
        error = "Input contains non-numeric data";
        return false;
    }
    value = std::floor(value + 0.5);
    if (!(value >= 0 && value <= 2147483647.0)) {
        error = "Input value out of range";
        return false;
    }
    input = static_cast<int32_t>(value);
    const size_t second = line.find_first_of(separators, first + 1);
    if (!CamFileReadNumber(
            line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
            value)) {
        error = "Position contains non-numeric data";
        return false;
    }
    value = std::floor(value + 0.5);
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
        error = "Position value out of range";
        return false;
    }
    position = static_cast<int32_t>(value);
    velocity = 0.0;
    if (second == std::string::npos)
        return true;
    const size_t third = line.find_first_of(separators, second + 1);
    // A velocity that is no finite number would spoil every curve.
    if (!CamFileReadNumber(
            line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1),
            velocity) ||
        !std::isfinite(velocity)) {
        error = "Velocity contains non-numeric data";
        return false;
    }
    // The file holds a velocity as a single-precision float.
    if (std::fabs(velocity) > std::numeric_limits<float>::max()) {
        error = "Velocity value out of range";
        return false;
    }
    return true;
}

bool ZRCamFile::ValidateCsv(const std::string& text, std::vector<int32_t>& inputs,
                            std::vector<int32_t>& positions, std::vector<double>& velocities,
                            std::string& error) {
    inputs.clear();
    positions.clear();
    velocities.clear();
    if (text.empty()) {
        error = "No data";
        return false;
    }
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    // A line feed ends the last line; it does not start an empty one.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        int32_t input = 0;
        int32_t position = 0;
        double velocity = 0;
        std::string message;
        if (!ParseCsvLine(lines[i], input, position, velocity, message)) {
            error = Format("Line %d: %s", number, message.c_str());
            return false;
        }
        if (!inputs.empty() && input <= inputs.back()) {
            error = Format("Line %d: Input must be greater than previous line.", number);
            return false;
        }
        inputs.push_back(input);
        positions.push_back(position);
        velocities.push_back(velocity);
    }
    if (inputs.size() < 2)
        error = "Must be at least two lines of data";
    else if (inputs.front() != 0)
        error = "First point input value must be zero";
    else if (positions.front() != 0)
        error = "First point position value must be zero";
    else if (velocities.front() != velocities.back())
        error = "Initial and final velocity must be equal";
    else
        return true;
    return false;
}

bool ZRCamFile::ImportCsv(const std::string& text, std::string& error) {
    std::vector<int32_t> inputs;
    std::vector<int32_t> positions;
    std::vector<double> velocities;
    if (!ValidateCsv(text, inputs, positions, velocities, error))
        return false;
    // A table the writer could not write is refused here, not when it is saved.
    camfile::ParsedTable table;
    table.order = kPolyOrder;
    table.length = inputs.back();
    table.inputs.assign(inputs.begin(), inputs.end());
    table.positions.assign(positions.begin(), positions.end());
    table.velocities = velocities;
    table.kinds.assign(inputs.size() - 1, kPolySegment);
    Bytes written;
    int failed = 0;
    if (!EncodeCamTable(table, m_Math, written, failed)) {
        error = Format(kSegmentFailed, failed + 1);
        return false;
    }
    m_PositionData.Clear();
    m_VelocityData.Clear();
    m_AccelData.Clear();
    double largest = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        for (ZRCamData* data : {&m_PositionData, &m_VelocityData})
            data->Group(kPointInputs).push_back(inputs[i]);
        m_PositionData.Group(kPointValues).push_back(positions[i]);
        m_VelocityData.Group(kPointValues).push_back(velocities[i]);
        largest = std::max(largest, std::fabs(static_cast<double>(positions[i])));
    }
    m_PointCount = static_cast<int32_t>(inputs.size());
    m_bLinear = false;
    m_bLegacy = false;
    m_Refusal.clear();
    m_LegacyValues.clear();
    m_Length = inputs.back();
    // A table that never leaves 0 keeps the scale of a new table: a scale of 0 cannot be rescaled.
    m_PositionScale = largest > 0 ? 100.0 * std::ceil(0.01 * largest) : kNewLength;
    m_SegmentTypes = std::move(table.kinds);
    InitSamples();
    BuildContents();
    return true;
}

// ---- Segment math

void ZRCamFile::InitSamples() {
    for (ZRCamData* data : {&m_PositionData, &m_VelocityData}) {
        data->Group(kSampleInputs).clear();
        data->Group(kSampleValues).clear();
    }
    m_AccelData.Clear();
    const double step = kSampleStep * m_Length;
    for (int k = 0;; ++k) {
        const double input = k * step;
        if (input > m_Length)
            break;
        for (ZRCamData* data : {&m_PositionData, &m_VelocityData}) {
            data->Group(kSampleInputs).push_back(input);
            data->Group(kSampleValues).push_back(0.0);
        }
        m_AccelData.Group(kAccelInputs).push_back(input);
        m_AccelData.Group(kAccelValues).push_back(0.0);
        // Without a step the grid is its first sample.
        if (!(step > 0))
            break;
    }
}

void ZRCamFile::RespaceSamples() {
    const double step = kSampleStep * m_Length;
    for (auto* inputs : {&m_PositionData.Group(kSampleInputs), &m_VelocityData.Group(kSampleInputs),
                         &m_AccelData.Group(kAccelInputs)})
        for (size_t k = 0; k < inputs->size(); ++k)
            (*inputs)[k] = static_cast<double>(k) * step;
}

void ZRCamFile::CalcLinearSlopes() {
    for (int i = 0; i + 1 < m_PointCount; ++i) {
        if (GetSegmentType(i) == kPolySegment)
            continue;
        const double width = GetInput(i + 1) - GetInput(i);
        if (width == 0)
            continue;
        const double slope = (GetPosition(i + 1) - GetPosition(i)) / width;
        SetPointVelocity(i, slope);
        SetPointVelocity(i + 1, slope);
    }
}

bool ZRCamFile::CalcCurves() {
    const auto& inputs = m_VelocityData.Group(kSampleInputs);
    auto& positions = m_PositionData.Group(kSampleValues);
    auto& velocities = m_VelocityData.Group(kSampleValues);
    auto& accelerations = m_AccelData.Group(kAccelValues);
    const size_t samples =
        std::min({inputs.size(), positions.size(), velocities.size(), accelerations.size()});
    size_t k = 0;
    for (int i = 0; i + 1 < m_PointCount; ++i) {
        const bool lastSegment = i + 2 == m_PointCount;
        const double x0 = GetInput(i);
        const double x1 = GetInput(i + 1);
        const double y0 = GetPosition(i);
        const double y1 = GetPosition(i + 1);
        if (m_bLinear) {
            const double slope = (y1 - y0) / (x1 - x0);
            for (; k < samples && (lastSegment || inputs[k] < x1); ++k) {
                velocities[k] = slope;
                accelerations[k] = 0.0;
            }
            continue;
        }
        const double v0 = GetVelocity(i);
        const double v1 = GetSegmentType(i) == kPolySegment ? GetVelocity(i + 1) : v0;
        ZRQuintic q;
        if (!m_Math.SolveQuintic(x0, x1, y0, y1, v0, v1, 0.0, 0.0, q)) {
            CamFileShow(Format(kSegmentFailed, i));
            return false;
        }
        for (; k < samples && (lastSegment || inputs[k] < x1); ++k) {
            positions[k] = q.Position(inputs[k]);
            velocities[k] = q.Velocity(inputs[k]);
            accelerations[k] = q.Acceleration(inputs[k]);
        }
    }
    return true;
}

void ZRCamFile::CalcLegacyCurves() {
    const auto& inputs = m_VelocityData.Group(kSampleInputs);
    auto& positions = m_PositionData.Group(kSampleValues);
    auto& velocities = m_VelocityData.Group(kSampleValues);
    auto& accelerations = m_AccelData.Group(kAccelValues);
    const size_t samples =
        std::min({inputs.size(), positions.size(), velocities.size(), accelerations.size()});
    const int segments = std::min(m_PointCount - 1, static_cast<int>(m_LegacyValues.size()));
    size_t k = 0;
    for (int i = 0; i < segments; ++i) {
        const bool lastSegment = i + 1 == segments;
        const double x0 = GetInput(i);
        const double x1 = GetInput(i + 1);
        const double* d = m_LegacyValues[static_cast<size_t>(i)].data();
        for (; k < samples && (lastSegment || inputs[k] < x1); ++k) {
            const double h = inputs[k] - x0;
            positions[k] = ZRCamMath::LegacyPosition(d, h);
            velocities[k] = ZRCamMath::LegacyVelocity(d, h);
            accelerations[k] = ZRCamMath::LegacyAcceleration(d, h);
        }
    }
}
