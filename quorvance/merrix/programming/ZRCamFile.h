#pragma once

#include "quorvance/merrix/programming/ZRCamMath.h"
#include "quorvance/merrix/programming/ZRFile.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// The values a chart draws, in groups addressed by index from 0.
namespace camfile {
struct ParsedTable;
}

class ZRCamData {
public:
    explicit ZRCamData(int groups) : m_Groups(static_cast<size_t>(groups)) {}

    int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
    int GetCount(int group) const { return static_cast<int>(m_Groups[static_cast<size_t>(group)].size()); }
    double GetValue(int group, int index) const { return Group(group)[static_cast<size_t>(index)]; }
    void SetValue(int group, int index, double value) { Group(group)[static_cast<size_t>(index)] = value; }
    void InsertValue(int group, int index, double value);
    void RemoveValue(int group, int index);
    std::vector<double>& Group(int group) { return m_Groups[static_cast<size_t>(group)]; }
    const std::vector<double>& Group(int group) const { return m_Groups[static_cast<size_t>(group)]; }
    void Clear();

private:
    std::vector<std::vector<double>> m_Groups;
};

// A cam table kept as a ".cam" file of the drive: the file's bytes (the contents), and the table in
// editable form (points, segment kinds, sampled curves) for the cam editor. Every edit tells the
// observers with a ZRCamUpdate.
class ZRCamFile : public ZRFile {
public:
    // Segment kinds.
    static constexpr int32_t kLinearSegment = 0;
    static constexpr int32_t kPolySegment = 1;
    // Groups of the position and velocity data: the points, then the samples.
    static constexpr int kPointInputs = 0;
    static constexpr int kPointValues = 1;
    static constexpr int kSampleInputs = 2;
    static constexpr int kSampleValues = 3;
    // Groups of the acceleration data: the samples only.
    static constexpr int kAccelInputs = 0;
    static constexpr int kAccelValues = 1;
    // Samples per table: the step is this share of the length.
    static constexpr double kSampleStep = 0.002;

    ZRCamFile();
    ~ZRCamFile() override;

    // The base operation, then the table from the contents as they stand.
    void Attach(ZRDevice* device, int32_t instance) override;
    // The object's text, then the stored file's bytes between "BeginCam:" and "EndCam:".
    void Export(std::ostream& out) override;
    bool Import(std::istream& in) override;
    void Init() override;
    // The file read afresh from the storage and the table rebuilt: edits are discarded.
    void Refresh() override;
    // Writes the contents as they stand and clears the modified flag once the storage has taken them;
    // a write that did not reach it is shown.
    void SaveAll() override;
    std::string FormerPath(const std::string& path) override;
    // The contents built from the table and written; false (shown in one box naming the file and
    // why) when the table could not be written or the storage did not take it (refused, the link
    // lost, no storage left), the table then still modified.
    bool Save();
    // As Save, without a box: false with what failed in `problem`.
    bool Save(std::string& problem);
    // A base of at most 8 characters with ".cam", asking the user for another while it is not.
    bool ValidateName(std::string& name) override;

    // Editing; each marks the table modified and tells the observers. An edit after which the table
    // could not be written and read back is refused: false, and nothing changes.
    bool SetPoint(int index, double input, double position);
    bool SetVelocity(int index, double velocity);
    bool AddPoint(double input, double position);
    bool DeletePoint(int index);
    bool SetLength(int32_t length);
    bool SetPositionScale(double scale);
    bool SetLinear(bool linear);
    bool SetConstantVelocity(double input);
    bool SetDwell(double input);
    // Makes the segment polynomial; a point after a linear segment keeps that segment's slope as its
    // velocity. Tells the observers of the point's velocity only (6); the curves are the caller's.
    bool SetSegmentPoly(int segment);
    // Whether the edit would be taken, without making it.
    bool CanSetPoint(int index, double input, double position);
    // The segment made linear (SetConstantVelocity) or polynomial (SetSegmentPoly).
    bool CanSetSegmentType(int segment, int32_t kind);
    bool CanSetVelocity(int index, double velocity);
    bool CanSetLength(int32_t length);
    bool CanSetPositionScale(double scale);
    // The shortest length the table takes, and the largest position scale up to the limit.
    int32_t GetShortestLength();
    double GetLargestPositionScale(double limit);

    int32_t GetPointCount() const { return m_PointCount; }
    int32_t GetLength() const { return m_Length; }
    double GetPositionScale() const { return m_PositionScale; }
    bool IsLinear() const { return m_bLinear; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }
    bool IsLegacy() const { return m_bLegacy; }
    // The reader refused the contents: the table is not theirs, so it is neither edited nor written.
    bool IsRefused() const { return !m_Refusal.empty(); }
    const std::string& GetRefusal() const { return m_Refusal; }
    // Legacy and refused tables are shown, never edited.
    bool IsReadOnly() const { return m_bLegacy || IsRefused(); }
    int32_t GetSegmentType(int segment) const;
    // The caller sends the notifications.
    void SetSegmentType(int segment, int32_t kind);
    // Point i's input, position and velocity.
    double GetInput(int point) const;
    double GetPosition(int point) const;
    double GetVelocity(int point) const;
    ZRCamData& GetPositionData() { return m_PositionData; }
    ZRCamData& GetVelocityData() { return m_VelocityData; }
    ZRCamData& GetAccelData() { return m_AccelData; }
    const ZRCamData& GetPositionData() const { return m_PositionData; }
    const ZRCamData& GetVelocityData() const { return m_VelocityData; }
    const ZRCamData& GetAccelData() const { return m_AccelData; }
    // The segment under the input, -1 when none.
    int FindSegment(double input) const;
    // Sends a change to the observers (the editor's grid edits use it too).
    void Notify(int32_t change, int32_t value);
    using ZRFile::Notify;

    // The table from the contents. A damaged file, or one whose table could not be written back, is
    // refused before anything changes: throws ZRError, and the table is marked refused.
    void ParseContents();
    // The contents from the table; false when a segment cannot be written (shown) or the table is
    // refused (its refusal shown), the contents then as they were.
    bool BuildContents();
    // A table from CSV text; false with the error text when the text is refused (nothing changes).
    bool ImportCsv(const std::string& text, std::string& error);
    static bool ValidateCsv(const std::string& text, std::vector<int32_t>& inputs,
                            std::vector<int32_t>& positions, std::vector<double>& velocities,
                            std::string& error);
    static bool ParseCsvLine(const std::string& line, int32_t& input, int32_t& position, double& velocity,
                             std::string& error);

    // Segment math: the sampled curves, the slopes of linear segments, the curves of a legacy table
    // and the sample grid.
    bool CalcCurves();
    void CalcLinearSlopes();
    void CalcLegacyCurves();
    void InitSamples();

private:
    // The table's points, segments and figures, as kept across an edit that may be refused.
    struct Snapshot;
    Snapshot TakeSnapshot() const;
    void Restore(Snapshot& snapshot);
    // The points, segments, length and scale of a table read or kept.
    void TakePoints(camfile::ParsedTable& table);
    // Whether the table as it stands would be written and read back.
    bool IsWritable() const;
    // Makes the change, keeping it (the table then modified) only when the table stays writable and
    // keep is set.
    template <class Change> bool Try(Change&& change, bool keep);
    void ApplyPoint(int index, double input, double position);
    // The changes of the edits, without their notifications.
    bool ApplyVelocity(int index, double velocity, int& moved);
    void ApplyLength(int32_t length);
    void ApplyPositionScale(double scale);
    void ApplySegmentType(int segment, int32_t kind);

    // Rewrites the inputs of the existing samples for the length.
    void RespaceSamples();
    void SetPointInput(int point, double input);
    void SetPointPosition(int point, double position);
    void SetPointVelocity(int point, double velocity);

    // As BuildContents, without a box: false with what kept the table out in `problem`.
    bool BuildContents(std::string& problem);
    // The properties and the contents stored; false with what failed in `problem` when the contents
    // did not reach the storage.
    bool Store(std::string& problem);

    ZRCamMath m_Math;
    int32_t m_PointCount = 2;
    int32_t m_Length = 1000;
    double m_PositionScale = 1000.0;
    bool m_bLinear = false;
    bool m_bModified = false;
    bool m_bLegacy = false;
    std::string m_Refusal;
    std::vector<int32_t> m_SegmentTypes;
    std::vector<std::array<double, ZRCamMath::kLegacyValues>> m_LegacyValues;
    ZRCamData m_PositionData{4};
    ZRCamData m_VelocityData{4};
    ZRCamData m_AccelData{2};
};
