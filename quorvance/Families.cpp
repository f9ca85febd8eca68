// The program's composition: the drive families and the self test that register with
// the shell, and the rule of owners no family lists. Adding a family is its folder and one line here.
#include "quorvance/fenwa/FenwaFamily.h"
#include "quorvance/merrix/MerrixFamily.h"
#include "quorvance/selftest/ZRTestCatalogue.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/TarvikFamily.h"
#include "quorvance/zelna/ZelnaFamily.h"

void RegisterFamilies(ZRFamilyRegistry& families) {
    ZRTestCatalogue::Register(families);
    RegisterTarvik(families);
    RegisterFenwa(families);
    RegisterZelna(families);
    RegisterMerrix(families);
    // Owners no family lists (the drives' monitor, Tarvik's oscilloscope, operation modes and
    // placeholder) show the rows of Tarvik status parameters.
    families.SetUnlistedRule(&TarvikStatusRow, &TarvikMakeRow);
}
