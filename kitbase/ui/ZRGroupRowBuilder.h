#pragma once

#include <initializer_list>
#include <list>
#include <memory>
#include <string>

class ZRAttribute;
class ZRGridRow;
class ZRGroupRow;
class ZRIndexSelection;

// A caption's group row appended to a window's rows; the rows added after it go into both the
// list and the group, so that folding the group hides them.
class ZRGroupRowBuilder {
public:
    using Rows = std::list<std::unique_ptr<ZRGridRow>>;

    ZRGroupRowBuilder(Rows& rows, const std::string& caption);

    void Add(std::unique_ptr<ZRGridRow> row);
    // An edit row for each attribute there is.
    void Edits(std::initializer_list<ZRAttribute*> attributes);
    // The same, only for the attributes the drive's firmware supports.
    void SupportedEdits(std::initializer_list<ZRAttribute*> attributes);
    // A choice row, when there is a selection.
    void Choice(ZRIndexSelection* selection);
    ZRGroupRow* Group() const { return m_pGroup; }

private:
    Rows& m_Rows;
    ZRGroupRow* m_pGroup;
};
