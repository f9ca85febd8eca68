/*
 * Holds the table of motor codes a Zelna drive knows and the two lookups over model texts. The
 * table has 161 rows: the standard entry, then 80 for each of the two families in ascending code
 * order. ZelnaMotor first asks IsCoveredMotorModel about a model's opening characters and then
 * FindMotorCode for the exact row. It also selects the standard entry by position 0, so that row
 * must stay first. A kMotorCodeCount above the number of rows still compiles and leaves empty rows
 * at the end, so the two must change together.
 */
#include "quorvance/zelna/ZelnaMotorCodes.h"

namespace zelna {

// Codes: 0x90000 for the standard entry, then 0x91000 + n for the first family and 0x92000 + n for
// the second, n counting the family's rows from 0.
const std::array<stx::ParamOption, kMotorCodeCount> kMotorCodes = {{
    {0x90000, "KV STANDARD"}, {0x91000, "KVR 0051A"}, {0x91001, "KVR 0051B"}, {0x91002, "KVR 0051C"},
    {0x91003, "KVR 0051D"},   {0x91004, "KVR 0052A"}, {0x91005, "KVR 0052B"}, {0x91006, "KVR 0052C"},
    {0x91007, "KVR 0052D"},   {0x91008, "KVR 0101A"}, {0x91009, "KVR 0101B"}, {0x9100A, "KVR 0101C"},
    {0x9100B, "KVR 0101D"},   {0x9100C, "KVR 0102A"}, {0x9100D, "KVR 0102B"}, {0x9100E, "KVR 0102C"},
    {0x9100F, "KVR 0102D"},   {0x91010, "KVR 0201A"}, {0x91011, "KVR 0201B"}, {0x91012, "KVR 0201C"},
    {0x91013, "KVR 0201D"},   {0x91014, "KVR 0202A"}, {0x91015, "KVR 0202B"}, {0x91016, "KVR 0202C"},
    {0x91017, "KVR 0202D"},   {0x91018, "KVR 0401A"}, {0x91019, "KVR 0401B"}, {0x9101A, "KVR 0401C"},
    {0x9101B, "KVR 0401D"},   {0x9101C, "KVR 0402A"}, {0x9101D, "KVR 0402B"}, {0x9101E, "KVR 0402C"},
    {0x9101F, "KVR 0402D"},   {0x91020, "KVR 0751A"}, {0x91021, "KVR 0751B"}, {0x91022, "KVR 0751C"},
    {0x91023, "KVR 0751D"},   {0x91024, "KVR 0752A"}, {0x91025, "KVR 0752B"}, {0x91026, "KVR 0752C"},
    {0x91027, "KVR 0752D"},   {0x91028, "KVR 1001A"}, {0x91029, "KVR 1001B"}, {0x9102A, "KVR 1001C"},
    {0x9102B, "KVR 1001D"},   {0x9102C, "KVR 1002A"}, {0x9102D, "KVR 1002B"}, {0x9102E, "KVR 1002C"},
    {0x9102F, "KVR 1002D"},   {0x91030, "KVR 1501A"}, {0x91031, "KVR 1501B"}, {0x91032, "KVR 1501C"},
    {0x91033, "KVR 1501D"},   {0x91034, "KVR 1502A"}, {0x91035, "KVR 1502B"}, {0x91036, "KVR 1502C"},
    {0x91037, "KVR 1502D"},   {0x91038, "KVR 2001A"}, {0x91039, "KVR 2001B"}, {0x9103A, "KVR 2001C"},
    {0x9103B, "KVR 2001D"},   {0x9103C, "KVR 2002A"}, {0x9103D, "KVR 2002B"}, {0x9103E, "KVR 2002C"},
    {0x9103F, "KVR 2002D"},   {0x91040, "KVR 3001A"}, {0x91041, "KVR 3001B"}, {0x91042, "KVR 3001C"},
    {0x91043, "KVR 3001D"},   {0x91044, "KVR 3002A"}, {0x91045, "KVR 3002B"}, {0x91046, "KVR 3002C"},
    {0x91047, "KVR 3002D"},   {0x91048, "KVR 4501A"}, {0x91049, "KVR 4501B"}, {0x9104A, "KVR 4501C"},
    {0x9104B, "KVR 4501D"},   {0x9104C, "KVR 4502A"}, {0x9104D, "KVR 4502B"}, {0x9104E, "KVR 4502C"},
    {0x9104F, "KVR 4502D"},   {0x92000, "KVS 0051A"}, {0x92001, "KVS 0051B"}, {0x92002, "KVS 0051C"},
    {0x92003, "KVS 0051D"},   {0x92004, "KVS 0052A"}, {0x92005, "KVS 0052B"}, {0x92006, "KVS 0052C"},
    {0x92007, "KVS 0052D"},   {0x92008, "KVS 0101A"}, {0x92009, "KVS 0101B"}, {0x9200A, "KVS 0101C"},
    {0x9200B, "KVS 0101D"},   {0x9200C, "KVS 0102A"}, {0x9200D, "KVS 0102B"}, {0x9200E, "KVS 0102C"},
    {0x9200F, "KVS 0102D"},   {0x92010, "KVS 0201A"}, {0x92011, "KVS 0201B"}, {0x92012, "KVS 0201C"},
    {0x92013, "KVS 0201D"},   {0x92014, "KVS 0202A"}, {0x92015, "KVS 0202B"}, {0x92016, "KVS 0202C"},
    {0x92017, "KVS 0202D"},   {0x92018, "KVS 0401A"}, {0x92019, "KVS 0401B"}, {0x9201A, "KVS 0401C"},
    {0x9201B, "KVS 0401D"},   {0x9201C, "KVS 0402A"}, {0x9201D, "KVS 0402B"}, {0x9201E, "KVS 0402C"},
    {0x9201F, "KVS 0402D"},   {0x92020, "KVS 0751A"}, {0x92021, "KVS 0751B"}, {0x92022, "KVS 0751C"},
    {0x92023, "KVS 0751D"},   {0x92024, "KVS 0752A"}, {0x92025, "KVS 0752B"}, {0x92026, "KVS 0752C"},
    {0x92027, "KVS 0752D"},   {0x92028, "KVS 1001A"}, {0x92029, "KVS 1001B"}, {0x9202A, "KVS 1001C"},
    {0x9202B, "KVS 1001D"},   {0x9202C, "KVS 1002A"}, {0x9202D, "KVS 1002B"}, {0x9202E, "KVS 1002C"},
    {0x9202F, "KVS 1002D"},   {0x92030, "KVS 1501A"}, {0x92031, "KVS 1501B"}, {0x92032, "KVS 1501C"},
    {0x92033, "KVS 1501D"},   {0x92034, "KVS 1502A"}, {0x92035, "KVS 1502B"}, {0x92036, "KVS 1502C"},
    {0x92037, "KVS 1502D"},   {0x92038, "KVS 2001A"}, {0x92039, "KVS 2001B"}, {0x9203A, "KVS 2001C"},
    {0x9203B, "KVS 2001D"},   {0x9203C, "KVS 2002A"}, {0x9203D, "KVS 2002B"}, {0x9203E, "KVS 2002C"},
    {0x9203F, "KVS 2002D"},   {0x92040, "KVS 3001A"}, {0x92041, "KVS 3001B"}, {0x92042, "KVS 3001C"},
    {0x92043, "KVS 3001D"},   {0x92044, "KVS 3002A"}, {0x92045, "KVS 3002B"}, {0x92046, "KVS 3002C"},
    {0x92047, "KVS 3002D"},   {0x92048, "KVS 4501A"}, {0x92049, "KVS 4501B"}, {0x9204A, "KVS 4501C"},
    {0x9204B, "KVS 4501D"},   {0x9204C, "KVS 4502A"}, {0x9204D, "KVS 4502B"}, {0x9204E, "KVS 4502C"},
    {0x9204F, "KVS 4502D"},
}};

// Each prefix must be exactly three characters long, because IsCoveredMotorModel compares that
// many characters of the model. A family added to the table needs its prefix here too, or
// ZelnaMotor gives its models the standard entry.
const std::array<const char*, 2> kMotorCodePrefixes = {"KVR", "KVS"};

// Looks at the opening characters only, so "KVR 0053A" is covered although the table has no such
// row. The test is case-sensitive.
bool IsCoveredMotorModel(const std::string& model) {
    // A model shorter than three characters, or an empty one, compares unequal to each prefix and
    // ends as not covered; starting at position 0 cannot throw even then.
    for (const char* prefix : kMotorCodePrefixes)
        if (model.compare(0, 3, prefix) == 0)
            return true;
    return false;
}

// Searches by text and never computes the code, though the rows follow a pattern. "KVR 0402C" is
// in the fourth group of eight, second half, third letter: 3 * 8 + 4 + 2 = 30, or 0x1E, and its
// row holds 0x9101E. The pointer returned leads into the constant table, so the caller must not
// free it.
const stx::ParamOption* FindMotorCode(const std::string& model) {
    for (const stx::ParamOption& row : kMotorCodes)
        if (model == row.text)
            return &row;
    // Reached by any text that differs from the rows, be it only in case or by a trailing space.
    return nullptr;
}

} // namespace zelna
