#pragma once

#include <string>
#include <utility>
#include <vector>

// The vertical labels of one oscilloscope display: four divisions of the range, both ends included,
// labelled so that the channels sharing a chart never print over each other. A label carries the
// channel's units, so the axis reads as a range in them.
class ZROscilloscopeScale {
public:
    struct Label {
        double value;
        std::string text; // empty where another channel labels this grid line
    };

    ZROscilloscopeScale() = default;
    virtual ~ZROscilloscopeScale() = default;

    void SetChannel(int channel) { m_Channel = channel; }
    int GetChannel() const { return m_Channel; }
    // -1: each channel labels the grid line of its own index; n >= 0: channel n labels every line.
    void SetYLabels(int yLabels) { m_YLabels = yLabels; }
    int GetYLabels() const { return m_YLabels; }
    // Printed after each value; empty for none.
    void SetUnits(std::string units) { m_Units = std::move(units); }
    const std::string& GetUnits() const { return m_Units; }
    // With the y-label setting -1, the top of the axis belongs to one display of the chart (the
    // first plotted), so the axis shows where its range ends.
    void SetOwnsTop(bool ownsTop) { m_bOwnsTop = ownsTop; }
    bool GetOwnsTop() const { return m_bOwnsTop; }

    // Lays the labels out from minimum up to maximum. axisLength and textHeight are in pixels; an axis
    // shorter than a pixel keeps the labels it has, an empty range has none.
    virtual void CreateLabels(double minimum, double maximum, double axisLength, double textHeight);
    const std::vector<Label>& GetLabels() const { return m_Labels; }

    // Whether grid line index (below the top of the axis) shows its value on a display of the
    // channel.
    static bool CarriesText(int index, int channel, int yLabels);

private:
    int m_Channel = -1;
    int m_YLabels = -1;
    std::string m_Units;
    bool m_bOwnsTop = false;
    std::vector<Label> m_Labels;
};
