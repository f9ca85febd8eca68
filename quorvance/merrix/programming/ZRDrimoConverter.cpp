/*
 * Translates a motion script into C source text and files the result as projects under a parent
 * object. Convert hands each line to TranslateStatement, which dispatches on the keyword and
 * recurses for blocks, aliases and further statements on the line; the text gathers in m_Body,
 * m_Subs, m_XKeys and m_ScanEvents. The parsing routines share one cursor, m_Pos, so a routine
 * that reads a token too far has to push it back. An error is logged and thrown as ZRError;
 * Convert catches it and goes on with the next line, but emits projects only if nothing failed.
 */
#include "quorvance/merrix/programming/ZRDrimoConverter.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRExprTokenOperator.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProject.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Token kinds besides the keyword ids.
enum Token : int {
    // The values are more than names: they are the ids of the keyword table, and several tests
    // rely on their order. Comparisons and operators are recognised by range, and
    // TranslateCondition takes what lies below kLess, parentheses aside, for an operand. A new
    // kind has to be placed with those ranges in mind.
    kOn = 0,
    kOff = 1,
    kCont = 2,
    kV = 3,
    kS = 4,
    kT = 5,
    kF = 6,
    kPgmType = 7,
    kMainPgm = 8,
    kErrPgm = 11,
    kAdc = 17,
    kAssign = 19,
    kBcd = 21,
    kBin = 22,
    kCall = 23,
    kClear = 24,
    kD = 25,
    kDif = 30,
    kDo = 33,
    kWhile = 34,
    kEdge = 38,
    kEnd = 41,
    kFi = 49,
    kFidx = 50,
    kFnVar = 53,
    kIp = 65,
    kIf = 70,
    kElse = 71,
    kInt = 75,
    kIxp = 77,
    kJump = 83,
    kLoop = 85,
    kMovd = 89,
    kMovp = 91,
    kPext = 97,
    kPos2 = 104,
    kPrint = 106,
    kRead = 110,
    kShow = 111,
    kRepeat = 112,
    kReturn = 113,
    kSlew = 122,
    kSlewEn = 123,
    kSub = 127,
    kTimer = 130,
    kTitle = 131,
    kTmr = 132,
    kWait = 138,
    kXEnd = 141,
    // Upper bound for the ids that LoadKeywords enters as plain values; kVel2 is let in beyond it
    // by name.
    kLastValueId = 143,
    kCamProf = 146,
    kDebug = 150,
    kVel2 = 184,
    kString = 186,
    kComment = 187,
    kColon = 188,
    kHash = 189,
    kEndOfLine = 190,
    kOpen = 191,
    kClose = 192,
    kBraceOpen = 193,
    kBraceClose = 194,
    kNumber = 195,
    kComma = 196,
    kAt = 197,
    kWord = 198,
    kInput = 199,
    kG = 200,
    kB = 201,
    kFlag = 202,
    kOutput = 203,
    kVar = 204,
    kXKey = 205,
    kScan = 206,
    // The six comparisons must stay together and in this order, because their distance from kLess
    // is the index into the macro and sign tables of TranslateCondition: kGreater is 2 places on
    // and picks the third entry.
    kLess = 207,
    kLessEqual = 208,
    kGreater = 209,
    kGreaterEqual = 210,
    kNotEqual = 211,
    kEqual = 212,
    // Start of the range that IsOperator tests. Its members become ZRExprTokenOperator objects in
    // MakeToken, while other kinds become operands.
    kFirstOperator = 213,
    kNot = 218,
    kMinus = 220,
    // From here to kLastOperator the ids are conversions written in front of their operand, so
    // MakeToken makes them unary as it does NOT.
    kCtou1 = 223,
    kLastOperator = 226,
};

// One keyword with its rule for the templates. Settable gets a set and a get template built from
// its name, ReadOnly just a get, Command a set with one argument and Action a set without. Given
// brings its own texts, and Plain has none because TranslateStatement or ValueText handles it in
// code or passes it on with a warning. The type is the value type that MakeToken gives to the
// token.
struct DrimoConverterRow {
    enum Kind { Settable, ReadOnly, Command, Action, Plain, Given };
    int id;
    const char* text;
    int type;
    Kind kind;
    const char* set;
    const char* get;
};

// The keywords of the script language: id, text, value type, and how the C templates are made.
constexpr DrimoConverterRow kKeywords[] = {
    {14, "ACCEL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {32, "DISLIM", 1, DrimoConverterRow::Settable, nullptr, nullptr},
    {44, "ERETPOS", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {44, "EPOS", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {45, "FDR", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {47, "FEL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {48, "FET", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {156, "FGAIN", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {155, "FILTER", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {55, "GEAR", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {58, "HOFFS", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {64, "HVEL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {67, "IAVG", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {160, "IGAIN", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {72, "ILIMIT", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {72, "IL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {161, "IZONE", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {161, "IZ", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {78, "JACCEL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {79, "JDECEL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {81, "JOGF", 1, DrimoConverterRow::Settable, nullptr, nullptr},
    {82, "JOGR", 1, DrimoConverterRow::Settable, nullptr, nullptr},
    {84, "JVEL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {162, "KFF", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {163, "KI", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {164, "KP", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {165, "KPZ", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {86, "LOOPINDEX", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {88, "MONOUT", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {93, "OTMON", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {94, "OVERSPEED", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {95, "PAUSE", 1, DrimoConverterRow::Settable, nullptr, nullptr},
    {171, "PGAIN", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {100, "PGMNUM", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {108, "PURGEMOTION", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {176, "PZONE", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {176, "PZ", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {116, "ROTT", 1, DrimoConverterRow::Settable, nullptr, nullptr},
    {118, "SCALE", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {119, "SCALE2", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {120, "SEN", 1, DrimoConverterRow::Settable, nullptr, nullptr},
    {126, "STOP", 1, DrimoConverterRow::Settable, nullptr, nullptr},
    {133, "TRACKINGMODE", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {136, "VEL", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {139, "WINDOW", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {139, "WIN", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {142, "XLOOPINDEX", 0, DrimoConverterRow::Settable, nullptr, nullptr},
    {13, "ABSMODE", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {15, "ACTIVESN", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {16, "ACTIVEXN", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {20, "ATHOME", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {39, "EFLAG", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {42, "ENUM", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {46, "FE", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {51, "FNACTIVE", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {57, "HLIMITS", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {61, "HSEQCPL", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {62, "HSWEN", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {63, "HSWSTAT", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {66, "IAVE", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {68, "ICMD", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {73, "INDEXEN", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {74, "INPOSN", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {80, "JOGACTIVE", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {87, "LPOS", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {90, "MOVECOMPLETE", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {96, "PCMD", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {97, "PEXT", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {98, "PEXTACTIVE", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {99, "PGEN", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {101, "PGMRUNNING", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {102, "PJOG", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {103, "POS1", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {104, "POS2", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {105, "POSN", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {109, "PURGEMOTIONACTIVE", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {114, "RFDR", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {115, "ROT", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {117, "ROT2", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {129, "TBASE", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {134, "TRACKINGSYNCED", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {135, "VCMD", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {137, "VEL1", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {184, "VEL2", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {140, "WFLAG", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {185, "WNUM", 0, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {143, "XNACTIVE", 1, DrimoConverterRow::ReadOnly, nullptr, nullptr},
    {12, "ABORT", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {18, "ALL", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {223, "CTOU1", 0, DrimoConverterRow::Command, nullptr, nullptr},
    {224, "CTOU2", 0, DrimoConverterRow::Command, nullptr, nullptr},
    {27, "DELAY", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {29, "DHCMD", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {35, "DP", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {36, "DP1", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {153, "DP2", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {37, "DWELL", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {37, "DWL", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {43, "ERET", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {52, "FNPGM", 0, DrimoConverterRow::Command, nullptr, nullptr},
    {54, "FOUNDHOME", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {56, "GEAREN", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {59, "HOMECMD", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {60, "HRESET", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {92, "MOVV", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {92, "MV", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {124, "SRESET", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {125, "STARTP", 1, DrimoConverterRow::Command, nullptr, nullptr},
    {128, "SYSERROR", 0, DrimoConverterRow::Command, nullptr, nullptr},
    {179, "SYSWARN", 0, DrimoConverterRow::Command, nullptr, nullptr},
    {225, "UTOC1", 0, DrimoConverterRow::Command, nullptr, nullptr},
    {226, "UTOC2", 0, DrimoConverterRow::Command, nullptr, nullptr},
    {144, "XNPGM", -1, DrimoConverterRow::Command, nullptr, nullptr},
    {28, "DH", -1, DrimoConverterRow::Action, nullptr, nullptr},
    {31, "DISABLE", -1, DrimoConverterRow::Action, nullptr, nullptr},
    {31, "DIS", -1, DrimoConverterRow::Action, nullptr, nullptr},
    {40, "ENABLE", -1, DrimoConverterRow::Action, nullptr, nullptr},
    {40, "ENA", -1, DrimoConverterRow::Action, nullptr, nullptr},
    {107, "PRINTERR", -1, DrimoConverterRow::Action, nullptr, nullptr},
    {121, "SINT2", -1, DrimoConverterRow::Action, nullptr, nullptr},
    {3, "V", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {4, "S", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {5, "T", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {6, "F", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {7, "PGMTYPE", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {146, "CAMPROF", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {19, "ASSIGN", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {23, "CALL", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {30, "DIF", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {152, "DISASSEMBLE", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {33, "DO", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {34, "WHILE", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {154, "DPM", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {38, "EDGE", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {41, "END", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {70, "IF", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {71, "ELSE", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {85, "LOOP", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {106, "PRINT", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {174, "PRINTWARN", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {110, "READ", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {111, "SHOW", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {112, "REPEAT", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {112, "RPT", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {113, "RETURN", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {113, "RET", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {122, "SLEW", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {123, "SLEWEN", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {127, "SUB", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {131, "TITLE", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {132, "TMR1", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {132, "TMR2", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {138, "WAIT", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {141, "XEND", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {197, "@", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {145, "CAM", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {148, "COMPILETOMEMORY", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {149, "CONFIG", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {149, "CF", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {150, "DEBUG", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {151, "DIMCAM", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {157, "EXPANDMACROS", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {158, "FVEL1", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {159, "GPOS", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {166, "LISTFILE", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {167, "MVOEN", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {168, "PCAM", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {169, "PCAMACTIVE", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {170, "PFE", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {172, "PICMD", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {173, "POS3", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {175, "PVEL1", 0, DrimoConverterRow::Plain, nullptr, nullptr},
    {177, "QUEUECAM", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {178, "SETTASKTIMES", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {180, "SSHIFTS", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {181, "SSHIFTS2", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {182, "TRIGGERCAM", -1, DrimoConverterRow::Plain, nullptr, nullptr},
    {183, "TRACKINGEXTPOSSELECT", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {207, "<", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {208, "<=", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {209, ">", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {210, ">=", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {211, "<>", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {212, "=", 1, DrimoConverterRow::Plain, nullptr, nullptr},
    {0, "ON", 1, DrimoConverterRow::Given, nullptr, "ON"},
    {1, "OFF", 1, DrimoConverterRow::Given, nullptr, "OFF"},
    {2, "CONT", 1, DrimoConverterRow::Given, nullptr, "CONT"},
    {8, "MAINPGM", 1, DrimoConverterRow::Given, "mxINIT_MAIN()", nullptr},
    {9, "AUTOPGM", 1, DrimoConverterRow::Given, "mxINIT_AUTO()", nullptr},
    {10, "FKEYPGM", 1, DrimoConverterRow::Given, "mxINIT_FKEY()", nullptr},
    {11, "ERRPGM", 1, DrimoConverterRow::Given, "mxINIT_ERR()", nullptr},
    {17, "ADC1", 0, DrimoConverterRow::Given, nullptr, "mxADC(%s)"},
    {17, "ADC2", 0, DrimoConverterRow::Given, nullptr, "mxADC(%s)"},
    {17, "ADC3", 0, DrimoConverterRow::Given, nullptr, "mxADC(%s)"},
    {17, "ADC4", 0, DrimoConverterRow::Given, nullptr, "mxADC(%s)"},
    {17, "ADC5", 0, DrimoConverterRow::Given, nullptr, "mxADC(%s)"},
    {21, "BCD", 0, DrimoConverterRow::Given, "mxsBCD(%s,%s,%s)", "mxgBCD(%s,%s)"},
    {22, "BIN", 0, DrimoConverterRow::Given, "mxsBIN(%s,%s,%s)", "mxgBIN(%s,%s)"},
    {24, "CLEAR", -1, DrimoConverterRow::Given, "CLEAR(%s,%s,%s)", nullptr},
    {24, "CLR", -1, DrimoConverterRow::Given, "CLEAR(%s,%s,%s)", nullptr},
    {147, "CLRPEAKS", -1, DrimoConverterRow::Given, "mxCLRPEAKS(ON)", nullptr},
    {25, "D", -1, DrimoConverterRow::Given, "mxDV(%s,%s,%s)", nullptr},
    {26, "DAC1", -1, DrimoConverterRow::Given, "mxDAC(1,%s)", nullptr},
    {49, "FI1", 1, DrimoConverterRow::Given, "mxsFI(%s,%s)", "mxgFI(%s)"},
    {49, "FI2", 1, DrimoConverterRow::Given, "mxsFI(%s,%s)", "mxgFI(%s)"},
    {50, "FIDX1", 1, DrimoConverterRow::Given, "mxsFIDX(%s,%s)", "mxgFIDX(%s)"},
    {50, "FIDX2", 1, DrimoConverterRow::Given, "mxsFIDX(%s,%s)", "mxgFIDX(%s)"},
    {53, "FNVAR1", 0, DrimoConverterRow::Given, "mxsFNVAR(%s,%s)", "mxgFNVAR(%s)"},
    {53, "FNVAR2", 0, DrimoConverterRow::Given, "mxsFNVAR(%s,%s)", "mxgFNVAR(%s)"},
    {65, "I1P1", 0, DrimoConverterRow::Given, nullptr, "mxIP(%s, %s)"},
    {65, "I1P2", 0, DrimoConverterRow::Given, nullptr, "mxIP(%s, %s)"},
    {65, "I2P1", 0, DrimoConverterRow::Given, nullptr, "mxIP(%s, %s)"},
    {65, "I2P2", 0, DrimoConverterRow::Given, nullptr, "mxIP(%s, %s)"},
    {69, "IDX1", -1, DrimoConverterRow::Given, "mxIDXn(%s, %s)", nullptr},
    {69, "IDX2", -1, DrimoConverterRow::Given, "mxIDXn(%s, %s)", nullptr},
    {75, "INT", 0, DrimoConverterRow::Given, nullptr, "mxINT(%s)"},
    {76, "INT1", -1, DrimoConverterRow::Given, "mxINTn(%s, %s)", nullptr},
    {76, "INT2", -1, DrimoConverterRow::Given, "mxINTn(%s, %s)", nullptr},
    {77, "IX1P1", 0, DrimoConverterRow::Given, nullptr, "mxIXP(%s, %s)"},
    {77, "IX1P2", 0, DrimoConverterRow::Given, nullptr, "mxIXP(%s, %s)"},
    {77, "IX2P1", 0, DrimoConverterRow::Given, nullptr, "mxIXP(%s, %s)"},
    {77, "IX2P2", 0, DrimoConverterRow::Given, nullptr, "mxIXP(%s, %s)"},
    {83, "JUMP", -1, DrimoConverterRow::Given, "goto %s", nullptr},
    {83, "JMP", -1, DrimoConverterRow::Given, "goto %s", nullptr},
    {89, "MOVD", -1, DrimoConverterRow::Given, "mxMOVD(%s,%s)", nullptr},
    {89, "MD", -1, DrimoConverterRow::Given, "mxMOVD(%s,%s)", nullptr},
    {91, "MOVP", -1, DrimoConverterRow::Given, "mxMOVP(%s,%s)", nullptr},
    {91, "MP", -1, DrimoConverterRow::Given, "mxMOVP(%s,%s)", nullptr},
    {130, "TIMER1", 0, DrimoConverterRow::Given, "mxsTIMER(%s, %s)", "mxgTIMER(%s)"},
    {130, "TIMER2", 0, DrimoConverterRow::Given, "mxsTIMER(%s, %s)", "mxgTIMER(%s)"},
    {199, "I1", 1, DrimoConverterRow::Given, nullptr, "mxI(%s)"},
    {200, "G1", 0, DrimoConverterRow::Given, "mxsG(%s, %s)", "mxgG(%s)"},
    {201, "B1", 1, DrimoConverterRow::Given, "mxsB(%s, %s)", "mxgB(%s)"},
    {202, "F1", 1, DrimoConverterRow::Given, "mxsF(%s, %s)", "mxgF(%s)"},
    {203, "O1", 1, DrimoConverterRow::Given, nullptr, "mxgO(%s)"},
    {204, "V1", 0, DrimoConverterRow::Given, "mxsV(%s, %s)", "mxgV(%s)"},
    {205, "X1", -1, DrimoConverterRow::Given, "mxX(%s, %s)", nullptr},
    {206, "S1", -1, DrimoConverterRow::Given, "mxS(%s, %s)", nullptr},
    {213, "AND", 1, DrimoConverterRow::Given, "(%s && %s)", nullptr},
    {214, "NAND", 1, DrimoConverterRow::Given, "!(%s && %s)", nullptr},
    {215, "XOR", 1, DrimoConverterRow::Given, "%s != %s", nullptr},
    {216, "NOR", 1, DrimoConverterRow::Given, "!(%s || %s)", nullptr},
    {217, "OR", 1, DrimoConverterRow::Given, "(%s || %s)", nullptr},
    {218, "NOT", 1, DrimoConverterRow::Given, "!(%s)", nullptr},
    {219, "+", 0, DrimoConverterRow::Given, "mxADD(%s,%s)", nullptr},
    {220, "-", 0, DrimoConverterRow::Given, "mxSUBTRACT(%s,%s)", nullptr},
    {221, "*", 0, DrimoConverterRow::Given, "mxMULTIPLY(%s,%s)", nullptr},
    {222, "/", 0, DrimoConverterRow::Given, "mxDIVIDE(%s,%s)", nullptr},
};

// Statements whose argument is a boolean, a number, or nothing; those with a number in their
// name pass it first.
constexpr int kBoolStatements[] = {12, 18, 29, 32, 43, 54, 56, 59, 60, 81, 82, 95, 116, 120, 124, 125, 126};
// The lists hold ids, not texts, so two spellings of a keyword need one entry: ILIMIT and IL share
// 72. TranslateStatement tests the lists in turn before its special cases, hence an id entered
// here would hide a case of its own further down.
constexpr int kNumStatements[] = {14,  26,  27,  35,  36,  37,  44,  45,  47,  48, 52, 55,
                                  58,  64,  67,  72,  78,  79,  84,  86,  88,  92, 93, 94,
                                  100, 108, 118, 119, 128, 133, 136, 139, 142, 144};
// These take no argument, so their template is written out as it stands.
constexpr int kPlainStatements[] = {28, 31, 40, 107, 121};
// The number comes from the keyword itself: FI2 passes "2" as the first argument and the parsed
// value as the second.
constexpr int kNumberedBoolStatements[] = {49, 50, 69, 76, kB, kFlag};
constexpr int kNumberedNumStatements[] = {53, 130, kG, kVar};

// Indexed by the program type, which is 0, 1, 2 or 5; the entries 3 and 4 are empty to keep the
// last one in its place. EmitMainProject adds the line when the script has no END.
constexpr const char* kStopLines[] = {
    "\tmxSTOP_MAIN();\n", "\tmxSTOP_AUTO();\n", "\tmxSTOP_FKEY();\n", "", "", "\tmxSTOP_ERR();\n"};
// The same calls for an END statement, without the tab, since a statement gets its indentation
// from whoever places it.
constexpr const char* kEndTexts[] = {"mxSTOP_MAIN();\n", "mxSTOP_AUTO();\n", "mxSTOP_FKEY();\n", "", "",
                                     "mxSTOP_ERR();\n"};
// Fills the argument for a velocity or time that the script leaves out.
constexpr const char* kConstZero = "mxCONST(0, 0.0f)";
// Lies one past the ends of the two tables above, so it must not be used as an index; Convert
// returns as soon as it sees this type.
constexpr int kCamProfileType = 6;
// This part and the next share m_Part with the program types 0, 1, 2 and 5, and take the two
// values those leave free.
constexpr int kScanEventPart = 3;
constexpr int kXKeyPart = 4;
// Constructs open inside one another no deeper than this.
constexpr int kMaxNesting = 200;
// Alias expansions one statement line may make, however they nest.
constexpr int kAliasBudget = 10000;
// Limits the project name with its counter included, see ProjectName.
constexpr size_t kDrimoConverterMaxNameLength = 8;

bool Contains(std::initializer_list<int> ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

template <size_t N> bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Plain ASCII tests that do not depend on the locale and accept a negative char, for which the
// standard library's isdigit and isalpha are undefined.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsWordChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsOperator(int kind) {
    return kind >= kFirstOperator && kind <= kLastOperator;
}

bool IsComparison(int kind) {
    return kind >= kLess && kind <= kEqual;
}

// Fills each "%s" of a C template in turn; operand texts are never read as formats.
std::string Fill(const std::string& pattern, std::initializer_list<std::string> args) {
    // Filling "mxsB(%s, %s)" with "3" and "ON" gives "mxsB(3, ON)". Just the pattern is scanned,
    // so a "%s" inside an argument is copied as text. When the arguments run out, the remaining
    // placeholders stay in the result.
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Counts occurrences that do not overlap. The part must not be empty, because the search would
// then stand still.
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Restores a member when the translation of a construct ends, an error included.
template <class T> class Restore {
public:
    // The old value is saved before the new one is set, so nested guards on the same member unwind
    // in the right order. The guard holds a reference, which means that the member has to outlive
    // it.
    Restore(T& member, T value) : m_Member(member), m_Saved(member) { m_Member = value; }
    ~Restore() { m_Member = m_Saved; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_Member;
    T m_Saved;
};

} // namespace

// ---- The converter, its keywords, the reader and the tokenizer

ZRDrimoConverter::ZRDrimoConverter(ZRObject* parent) : m_Parent(parent) {
    // GetToken knows a keyword only through the maps filled here, so this has to precede any
    // reading.
    LoadKeywords();
    // Heads each generated source. The first include is commented out on purpose of the SLEW
    // translation, whose text tells the engineer to uncomment it.
    m_Header = "// #include \"motion.h\"\n#include \"mxlib.h\"\n\n";
}

ZRDrimoConverter::~ZRDrimoConverter() = default;

void ZRDrimoConverter::LoadKeywords() {
    // Keywords that share an id take the templates of the first one listed.
    std::unordered_map<int, std::string> first;
    for (const DrimoConverterRow& row : kKeywords) {
        // emplace leaves an existing entry alone and returns it, so the name is that of the first
        // row with this id. ILIMIT comes before IL, and both spellings therefore lead to
        // "mxsILIMIT(%s)" and "mxgILIMIT()".
        const std::string name = first.emplace(row.id, row.text).first->second;
        std::string set = row.set ? row.set : "";
        std::string get = row.get ? row.get : "";
        switch (row.kind) {
        case DrimoConverterRow::Settable:
            set = "mxs" + name + "(%s)";
            get = "mxg" + name + "()";
            break;
        case DrimoConverterRow::ReadOnly:
            get = "mx" + name + "()";
            break;
        case DrimoConverterRow::Command:
            set = "mx" + name + "(%s)";
            break;
        case DrimoConverterRow::Action:
            set = "mx" + name + "()";
            break;
        case DrimoConverterRow::Plain:
        case DrimoConverterRow::Given:
            break;
        }
        // Each spelling has its own entry here, while the maps keyed by id are written again by a
        // later row with the same id. Such rows agree in type, kind and given texts, so the
        // outcome does not depend on which comes last; a new synonym has to agree as well.
        m_KeywordIds[row.text] = row.id;
        m_ValueTypes[row.id] = row.type;
        m_GetTemplates[row.id] = get;
        m_SetTemplates[row.id] = set;
        // Collects the keywords whose get template has no placeholder. ValueText can return that
        // template directly, without looking at a number in the name.
        if ((row.kind == DrimoConverterRow::Settable || row.kind == DrimoConverterRow::ReadOnly) &&
            (row.id <= kLastValueId || row.id == kVel2))
            m_PlainValues[row.id] = true;
    }
}

std::string ZRDrimoConverter::LineFormat(const char* format) const {
    // Every message of the log names at most the line; "%d" is replaced by it.
    std::string text = format;
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(m_LineNo));
    return text;
}

// Does not return. The message goes to m_Log and the exception carries no text, so a catcher
// learns merely that the translation stopped. On the way out the Restore guards put back nesting,
// part, statement and cursor, which lets Convert go on with the next line.
void ZRDrimoConverter::Fail(const std::string& message) {
    m_Log += message;
    throw ZRError(0, "");
}

// Unlike Fail this leaves m_Failed alone: the projects are still made, with the doubtful text in
// them.
void ZRDrimoConverter::Warn(const std::string& text) {
    m_Log += "Warning: " + text + " on line " + std::to_string(m_LineNo) + " is not supported.\n";
}

void ZRDrimoConverter::ReportUnexpected(const std::string& text) {
    // The end of the statement is no identifier: the statement that lacks its rest is named, so
    // the message stays on its line and names what the user wrote.
    if ((text == "\n" || text == ";") && !m_Statement.empty())
        Fail("Error: Unexpected identifier " + m_Statement + " on line " + std::to_string(m_StatementLine) +
             "\n");
    Fail("Error: Unexpected identifier " + text + " on line " + std::to_string(m_LineNo) + "\n");
}

// The first character is excluded, so the result is the number behind a name: "G12" gives "12",
// "IX1P2" gives "2", and a name without digits at its end gives an empty string.
std::string ZRDrimoConverter::TrailingDigits(const std::string& text) {
    size_t start = text.size();
    while (start > 1 && IsDigit(text[start - 1]))
        --start;
    return text.substr(start);
}

// Keeps the script beside its translation as C comments. Lines with nothing but a brace are left
// out, as are blank ones, which ReadLine handles itself.
void ZRDrimoConverter::EchoLine(const std::string& line, std::string& echo) {
    const size_t first = line.find_first_not_of(" \t");
    const std::string rest = first == std::string::npos ? std::string() : line.substr(first);
    if (rest == "\n" || rest == "}\n" || rest == "{\n")
        return;
    echo += "// " + line;
}

// Delivers the next line that holds a statement, with a line feed at its end and the cursor at 0.
// Blank lines and pure comments go to echo on the way and are not delivered. When m_ReadNew is
// false, the last line is handed out once more without reading or echoing it again; TranslateIf
// asks for that after looking ahead for an ELSE. An empty string means the end of the file.
std::string ZRDrimoConverter::ReadLine(std::string& echo) {
    if (!m_ReadNew) {
        m_ReadNew = true;
        m_Pos = 0;
        return m_LastLine;
    }
    std::string raw;
    while (m_Input.is_open() && std::getline(m_Input, raw)) {
        ++m_LineNo;
        // Scripts written on Windows end their lines in CR LF.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.size() > kMaxLineLength) {
            // The line cannot be read as a whole; it is left out and the conversion fails.
            m_Log += LineFormat("Error: Line %d is longer than 179 characters.\n");
            // Reading continues so that later errors are reported in the same run.
            m_Failed = true;
            continue;
        }
        const size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos) {
            echo += "\n";
            continue;
        }
        EchoLine(raw + "\n", echo);
        // The comment has already been echoed above, which is its whole translation.
        if (raw[first] == ';')
            continue;
        // The script's own indentation plus one tab, as the statements stand inside a function.
        // Reading a line changes this member, so a caller that needs the indentation of an earlier
        // line has to copy it first.
        m_Indent = raw.substr(0, first) + "\t";
        m_LastLine = raw + "\n";
        m_Pos = 0;
        return m_LastLine;
    }
    // Asked again at the end, the reader has nothing to deliver.
    m_LastLine.clear();
    return {};
}

// Moves the cursor back by the length of the token just read. Upper-casing does not change that
// length, and blanks skipped before the token need no restoring because GetToken skips them again.
// The subtraction is held at 0.
void ZRDrimoConverter::PushBack(const std::string& text) {
    m_Pos = text.size() > m_Pos ? 0 : m_Pos - text.size();
}

// Stops on the line feed instead of behind it, so the next GetToken reports the end of the line
// and a block goes on with a new one.
void ZRDrimoConverter::SkipRest(const std::string& line) {
    const size_t end = line.find('\n', m_Pos);
    m_Pos = end == std::string::npos ? line.size() : end;
}

// Reads one token at m_Pos, moves the cursor behind it and returns its kind. Words come back in
// upper case, which makes keywords, labels and aliases independent of case; strings keep their
// case and their quotes. A word that is no keyword is kWord, and whether it is an alias, a label
// or an error is left to the caller.
int ZRDrimoConverter::GetToken(const std::string& line, std::string& text) {
    text.clear();
    const size_t size = line.size();
    while (m_Pos < size && (line[m_Pos] == ' ' || line[m_Pos] == '\t'))
        ++m_Pos;
    // Past the end of a line that has no line feed (the end of the file): an empty word.
    if (m_Pos >= size)
        return kWord;
    const char c = line[m_Pos];
    switch (c) {
    case '\n':
        // The cursor stays on the line feed, so asking again gives the same answer. That is also
        // why many callers test for this kind and for kComment before they push a token back:
        // stepping back by one would land on the character before it.
        text = "\n";
        return kEndOfLine;
    case ';':
        text = ";";
        return kComment;
    case '(':
    case ')':
    case '{':
    case '}':
    case ':':
    case '#':
    case ',':
    case '@':
    case '=':
    case '+':
    case '-':
    case '*':
    case '/': {
        static constexpr std::pair<char, int> kSingles[] = {
            {'(', kOpen}, {')', kClose}, {'{', kBraceOpen}, {'}', kBraceClose}, {':', kColon},
            {'#', kHash}, {',', kComma}, {'@', kAt},        {'=', kEqual},      {'+', 219},
            {'-', 220},   {'*', 221},    {'/', 222}};
        ++m_Pos;
        text = std::string(1, c);
        for (const auto& [sign, kind] : kSingles)
            if (sign == c)
                return kind;
        return kWord;
    }
    case '<':
    case '>': {
        ++m_Pos;
        text = std::string(1, c);
        const char next = m_Pos < size ? line[m_Pos] : '\0';
        if (c == '<' && next == '>') {
            ++m_Pos;
            return kNotEqual;
        }
        if (next == '=') {
            ++m_Pos;
            return c == '<' ? kLessEqual : kGreaterEqual;
        }
        return c == '<' ? kLess : kGreater;
    }
    case '"':
        text = "\"";
        // There are no escapes, so the next quote ends the constant. The quotes stay in the text,
        // which can then be pasted into the C source as a literal; TITLE strips them.
        for (++m_Pos;; ++m_Pos) {
            if (m_Pos >= size || line[m_Pos] == '\n')
                Fail(LineFormat("Error: Newline in constant on line %d.\n"));
            text += line[m_Pos];
            if (line[m_Pos] == '"') {
                ++m_Pos;
                return kString;
            }
        }
    default:
        break;
    }
    if (IsDigit(c) || c == '.') {
        // A dot begins a number only with a digit behind it, as in ".5". Otherwise the character
        // after the dot is named in the error, or nothing at the end of the line.
        if (c == '.' && !(m_Pos + 1 < size && IsDigit(line[m_Pos + 1]))) {
            ++m_Pos;
            const char next = m_Pos < size && line[m_Pos] != '\n' ? line[m_Pos] : '\0';
            ReportUnexpected(next ? std::string(1, next) : std::string());
        }
        bool fraction = false;
        // Takes one dot at most: "1.2.3" is read as "1.2" and then ".3".
        while (m_Pos < size && (IsDigit(line[m_Pos]) || (line[m_Pos] == '.' && !fraction))) {
            fraction = fraction || line[m_Pos] == '.';
            text += line[m_Pos++];
        }
        return kNumber;
    }
    if (!IsLetter(c) && c != '_') {
        // A character that starts no token is taken, so that no reader stands still on it.
        ++m_Pos;
        ReportUnexpected(std::string(1, c));
    }
    const char letter = Upper(c);
    // Marks names such as G12, a letter of this set followed directly by one or two digits. A
    // third digit or a letter clears the mark in the loop below, so "I1P2" is looked up as a
    // keyword and "G123" ends as an ordinary word.
    bool indexed = std::string("BFGIOSVX").find(letter) != std::string::npos && m_Pos + 1 < size &&
                   IsDigit(line[m_Pos + 1]);
    int digits = 0;
    text += line[m_Pos++];
    while (m_Pos < size && IsWordChar(line[m_Pos])) {
        if (indexed && !(IsDigit(line[m_Pos]) && digits < 2))
            indexed = false;
        else if (indexed)
            ++digits;
        text += line[m_Pos++];
    }
    for (char& ch : text)
        ch = Upper(ch);
    if (indexed) {
        // Cannot overflow, since the loop above has let through two digits at most.
        const int n = std::stoi(text.substr(1));
        // The last valid number for each letter. "G64" is a kG, while "G65" and "G0" come back as
        // words and may thus serve as aliases or labels. The rows for G1, B1 and the like in the
        // keyword table supply templates and types by id; their texts are not looked up, because
        // such names return from here.
        static constexpr struct {
            char letter;
            int kind;
            int last;
        } kIndexed[] = {{'G', kG, 64},   {'B', kB, 8},    {'F', kFlag, 64}, {'O', kOutput, 24},
                        {'V', kVar, 64}, {'X', kXKey, 4}, {'S', kScan, 8},  {'I', kInput, 48}};
        for (const auto& entry : kIndexed)
            if (entry.letter == letter)
                return n >= 1 && n <= entry.last ? entry.kind : kWord;
        return kWord;
    }
    const auto found = m_KeywordIds.find(text);
    return found == m_KeywordIds.end() ? kWord : found->second;
}

// Returns only if the token has the wanted kind, which is then consumed and left in text. A caller
// need not test the result, as a mismatch ends in ReportUnexpected.
bool ZRDrimoConverter::Expect(int kind, const std::string& line, std::string& text) {
    if (GetToken(line, text) != kind)
        ReportUnexpected(text);
    return true;
}

// An unknown kind gives an empty string, and so does a keyword without a template in that
// direction.
std::string ZRDrimoConverter::TemplateOf(const std::unordered_map<int, std::string>& templates,
                                         int kind) const {
    const auto found = templates.find(kind);
    return found == templates.end() ? std::string() : found->second;
}

bool ZRDrimoConverter::IsValueKeyword(int kind) const {
    return m_PlainValues.count(kind) != 0;
}

// ---- Statements

std::string ZRDrimoConverter::NumArgument(std::string& line) {
    // The equals sign is optional, so "VEL = 5" and "VEL 5" translate alike.
    std::string text;
    if (GetToken(line, text) != kEqual)
        PushBack(text);
    return ParseNumExpression(line);
}

std::string ZRDrimoConverter::BoolArgument(std::string& line) {
    std::string text;
    // Either an equals sign with a boolean expression, or a bare ON, OFF or CONT, whose text is
    // already the C name. An expression without the sign is refused.
    const int kind = GetToken(line, text);
    if (kind == kEqual)
        return ParseBoolExpression(line);
    if (kind == kOn || kind == kOff || kind == kCont)
        return text;
    ReportUnexpected(text);
}

// Translates the statement at the cursor and what follows it on the same line. At the top level
// the text goes to m_Body here, with its indentation; otherwise the caller places the returned
// text. Afterwards the consumed part is cut off and the cursor is 0, except after a skipped
// statement, where it rests on the line feed.
std::string ZRDrimoConverter::TranslateStatement(std::string& line, bool topLevel) {
    // The guard lives until the end of the call, which includes the recursion for further
    // statements on the line. Those count towards kMaxNesting just as enclosed blocks do.
    Restore<int> depth(m_Nesting, m_Nesting + 1);
    // Copied now, because translating an IF or a block reads further lines and each of them
    // replaces m_Indent.
    const std::string indent = m_Indent;
    std::string word;
    const int kind = GetToken(line, word);
    // Inside an alias the word the user wrote is the alias's name.
    Restore<std::string> statement(m_Statement, m_AliasDepth > 0 ? m_Statement : word);
    Restore<int> statementLine(m_StatementLine, m_AliasDepth > 0 ? m_StatementLine : m_LineNo);
    if (m_Nesting > kMaxNesting)
        ReportUnexpected(word);
    const std::string pattern = TemplateOf(m_SetTemplates, kind);
    const std::string n = TrailingDigits(word);
    bool skipped = false;
    std::string text;
    std::string token;

    if (kind == kEndOfLine || kind == kComment) {
        // Nothing is left of the line (an alias that stood for nothing).
    } else if (Contains(kBoolStatements, kind)) {
        text = Fill(pattern, {BoolArgument(line)}) + ";\n";
    } else if (Contains(kNumStatements, kind)) {
        text = Fill(pattern, {NumArgument(line)}) + ";\n";
    } else if (Contains(kPlainStatements, kind)) {
        text = pattern + ";\n";
    } else if (Contains(kNumberedBoolStatements, kind)) {
        text = Fill(pattern, {n, BoolArgument(line)}) + ";\n";
    } else if (Contains(kNumberedNumStatements, kind)) {
        text = Fill(pattern, {n, NumArgument(line)}) + ";\n";
    } else if (kind == kPgmType) {
        int type = GetToken(line, token);
        if (type == kEqual)
            type = GetToken(line, token);
        if (type == kCamProf) {
            m_ProgramType = kCamProfileType;
            Fail("Error: Cam profile is not supported.\n");
        }
        if (type < kMainPgm || type > kErrPgm)
            ReportUnexpected(token);
        // Maps the ids of MAINPGM, AUTOPGM, FKEYPGM and ERRPGM to the program types by their
        // distance from kMainPgm. ERRPGM is three places on and becomes 5, the last index of the
        // stop tables.
        static constexpr int kTypes[] = {0, 1, 2, 5};
        m_ProgramType = kTypes[type - kMainPgm];
        m_Part = m_ProgramType;
        m_TypeSeen = true;
        text = "if (" + TemplateOf(m_SetTemplates, type) + " != 0)\n" + "\t\treturn -1;\n";
    } else if (kind == kEnd) {
        text = kEndTexts[m_ProgramType];
        // Keeps EmitMainProject from adding the stop call a second time.
        m_EndSeen = true;
    } else if (kind == kWord) {
        // An alias goes before a label, so "NAME:" is a label only if no ASSIGN has defined NAME.
        if (m_Aliases.count(word))
            text = TranslateAlias(line, word);
        else if (GetToken(line, token) == kColon)
            text = word + ":\n";
        else
            // A word that is neither a keyword, an alias nor a label ("ENABEL", "FOOBAR 10").
            ReportUnexpected(word);
    } else if (kind == kJump) {
        // Label and target meet because GetToken has put both in upper case. A keyword cannot be a
        // target.
        Expect(kWord, line, token);
        text = Fill(pattern, {token}) + ";\n";
    } else if (kind == kCall) {
        Expect(kWord, line, token);
        text = token + "();\n";
    } else if (kind == kSub) {
        Expect(kWord, line, token);
        const std::string name = token;
        // Everything up to RETURN becomes a C function in m_Subs, which EmitMainProject writes
        // ahead of main so that the calls find it defined. Nothing goes into the statement's own
        // text.
        const std::string body = TranslateBlock(line, kReturn);
        m_Subs += "// SUB " + name + "\n" + "\tvoid " + name + "(){\n" + body + "\treturn;\n\t}\n\n";
    } else if (kind == kOn) {
        text = TranslateOnGoto(line);
    } else if (kind == kIf) {
        text = TranslateIf(line);
    } else if (kind == kWhile) {
        const std::string condition = TranslateCondition(line);
        text = "while " + condition + "\n" + TranslateBody(line) + "\n";
    } else if (kind == kDo) {
        text = TranslateDo(line);
    } else if (kind == kWait) {
        // Waiting becomes an empty polling loop on the negated condition. The test for a requested
        // stop inside it is what lets the program be ended while the condition does not come true.
        text = "while (!" + TranslateCondition(line) + ") { if (mxSTOP_REQUESTED()) mxABORT(ON);}\n";
    } else if (kind == kLoop) {
        text = TranslateLoop(line);
    } else if (kind == kDif) {
        text = TranslateDif(line);
    } else if (kind == kD) {
        text = TranslateDV(line);
    } else if (kind == kMovd || kind == kMovp) {
        text = TranslateMove(line, kind == kMovd ? "mxMOVD(" : "mxMOVP(");
    } else if (kind == kOutput) {
        text = TranslateOutput(line, n);
    } else if (kind == kBin || kind == kBcd) {
        text = TranslateBinBcd(line, kind == kBcd);
    } else if (kind == kClear) {
        text = TranslateClear(line);
    } else if (kind == kScan || kind == kXKey) {
        // A state after the name sets the event or key, so "S2 ON" gives "mxS(2,ON);". A colon
        // instead opens a definition, which is stored for a project of its own and adds no text
        // here.
        const int next = GetToken(line, token);
        if (next == kOn || next == kOff || next == kCont)
            text = (kind == kScan ? "mxS(" : "mxX(") + n + "," + token + ");\n";
        else if (next != kColon)
            ReportUnexpected(token);
        else if (kind == kScan)
            TranslateScanEvent(line, n);
        else
            TranslateXKey(line, n);
    } else if (kind == kTitle) {
        Expect(kString, line, token);
        // Cuts off the quotes. The title names the main project, and its blanks become
        // underscores.
        m_Title = token.substr(1, token.size() - 2);
        std::replace(m_Title.begin(), m_Title.end(), ' ', '_');
    } else if (kind == kAssign) {
        text = TranslateAssign(line);
    } else if (kind == kPrint) {
        text = TranslatePrint(line);
    } else if (kind == kRead) {
        text = TranslateRead(line);
    } else if (kind == kBraceOpen || kind == kBraceClose) {
        text = word + "\n";
    } else if (kind == kSlew) {
        text = "// The Merrix implements slew differently than the Drimo\n"
               "// To use the Merrix slew, uncomment the #include of \"motion.h\" at the top of this file,\n"
               "// uncomment the following lines, and insert the appropriate values:\n"
               "// GearSlewSetAcc( Value );\n"
               "// GearSlewSetDec( Value );\n";
        m_Log += "Warning: SLEW command is not supported.\n";
        skipped = true;
    } else if (kind == kSlewEn) {
        text = "// GearSlewEnable( );\n";
        m_Log += "Warning: SLEWEN command is not supported.\n";
        skipped = true;
    } else if (kind == kDebug) {
        m_Log += "Warning: Debug command is not supported.\n";
        skipped = true;
    } else {
        // Copied into the source as written, for the engineer to translate.
        Warn(word);
        text = word + line.substr(std::min(m_Pos, line.size()));
        skipped = true;
    }
    if (skipped)
        SkipRest(line);

    // Written before the rest of the line is looked at, so the statements stay in order and this
    // one is kept even if a later one on the line fails.
    if (topLevel && !text.empty())
        m_Body += indent + text;
    if (skipped)
        return text;
    // False means that an IF has read ahead and found no ELSE. The line then belongs to the next
    // statement and must not be taken for a remainder of this one.
    if (m_ReadNew) {
        const int next = GetToken(line, token);
        // An empty word is the end of the file, met by an IF that looked for its ELSE.
        if (next == kElse || next == kBraceClose) {
            // Both belong to a construct further out, which has to find them at the cursor.
            PushBack(token);
        } else if (next != kEndOfLine && next != kComment && !(next == kWord && token.empty())) {
            PushBack(token);
            // The remainder becomes a line of its own with the cursor at 0, and is translated as
            // the next statement. In a block its text is joined behind this one with the
            // indentation taken before the recursion.
            line = line.substr(m_Pos);
            m_Pos = 0;
            const std::string further = m_Indent;
            const std::string more = TranslateStatement(line, topLevel);
            if (!topLevel)
                text += further + more;
        }
    }
    if (m_Pos != 0) {
        // Hands the caller just what has not been read. After an IF that looked ahead the cursor
        // is 0 and the whole next line is left in place.
        line = line.substr(std::min(m_Pos, line.size()));
        m_Pos = 0;
    }
    return text;
}

std::string ZRDrimoConverter::TranslateAlias(std::string& line, const std::string& name) {
    Restore<int> depth(m_AliasDepth, m_AliasDepth + 1);
    // Two limits work together: the depth stops an alias that leads back to itself, and the budget
    // stops aliases that each expand to several others. Convert refills the budget for each line
    // it delivers.
    if (m_AliasDepth > kMaxAliasDepth || m_AliasBudget-- <= 0)
        ReportUnexpected(name);
    // The alias text takes the place of its name in front of the rest of the line. The call below
    // therefore also translates the statements that follow the name.
    line = m_Aliases[name] + line.substr(std::min(m_Pos, line.size()));
    m_Pos = 0;
    return TranslateStatement(line, false);
}

// Collects statements until the closing token, which is consumed; the rest of its line is left to
// the caller. Comments met between the statements are echoed into the block's text, where they
// stood in the script. If the file ends first, the empty line yields an empty word, which
// TranslateStatement rejects, so the loop ends with an error.
std::string ZRDrimoConverter::TranslateBlock(std::string& line, int closing) {
    std::string text;
    std::string token;
    for (;;) {
        int kind = GetToken(line, token);
        if (kind == kEndOfLine || kind == kComment) {
            line = ReadLine(text);
            kind = GetToken(line, token);
        }
        if (kind == closing)
            return text;
        PushBack(token);
        // The indentation of the line the statement starts on, before it reads any further.
        text += m_Indent;
        text += TranslateStatement(line, false);
        // An IF without ELSE may have left its look-ahead line here already, with the cursor at 0.
        // The loop goes on in that line, so the reader must not deliver it a second time.
        m_ReadNew = true;
    }
}

// Serves IF, ELSE, WHILE, DO and the scan events. The body may start on the same line or on the
// next one that holds a statement, and an opening brace makes it a block, whose C braces take the
// indentation of the lines where the script's braces stand.
std::string ZRDrimoConverter::TranslateBody(std::string& line) {
    std::string text;
    std::string token;
    int kind = GetToken(line, token);
    if (kind == kEndOfLine || kind == kComment) {
        line = ReadLine(text);
        kind = GetToken(line, token);
    }
    if (kind == kBraceOpen) {
        text += m_Indent + "{\n";
        text += TranslateBlock(line, kBraceClose);
        return text + m_Indent + "}\n";
    }
    PushBack(token);
    // The indentation of the line the statement starts on, before it reads any further.
    text += m_Indent;
    text += TranslateStatement(line, false);
    // As in TranslateBlock, a line read ahead by an IF is already in use, so the next request has
    // to fetch a fresh one.
    m_ReadNew = true;
    return text;
}

// An ELSE may stand on the same line as the end of the body or on the next line with a statement.
// An ELSE after nested IFs goes to the innermost one, which looks for it first, as C reads it too.
std::string ZRDrimoConverter::TranslateIf(std::string& line) {
    std::string text = "if " + TranslateCondition(line) + "\n";
    text += TranslateBody(line);
    std::string token;
    int kind = GetToken(line, token);
    if (kind == kEndOfLine || kind == kComment) {
        // Comments passed while looking ahead are echoed into this statement's text, and are not
        // echoed again when the line is delivered anew.
        line = ReadLine(text);
        kind = GetToken(line, token);
        if (kind != kElse) {
            // The line is the next statement's; the reader delivers it again.
            m_Pos = 0;
            m_ReadNew = false;
            return text;
        }
    }
    if (kind == kElse) {
        // m_Indent is by now that of the line with the ELSE.
        text += m_Indent + "else\n";
        return text + TranslateBody(line);
    }
    // Another statement follows on the line; TranslateStatement takes it up from here.
    PushBack(token);
    return text;
}

std::string ZRDrimoConverter::TranslateDo(std::string& line) {
    std::string text = "do\n" + TranslateBody(line);
    std::string token;
    int kind = GetToken(line, token);
    if (kind == kEndOfLine || kind == kComment) {
        line = ReadLine(text);
        kind = GetToken(line, token);
    }
    if (kind != kWhile)
        ReportUnexpected(token);
    // The WHILE may stand on a line of its own, which an error in its condition names.
    m_Statement = token;
    m_StatementLine = m_LineNo;
    text += m_Indent + "while";
    return text + TranslateCondition(line) + ";\n";
}

std::string ZRDrimoConverter::TranslateLoop(std::string& line) {
    const std::string count = ParseNumExpression(line);
    // A key handler runs in a program of its own, and its loops use the XLOOPINDEX macros in place
    // of LOOPINDEX.
    const bool xkey = m_Part == kXKeyPart;
    std::string text = xkey ? "for( mxsXLOOPINDEX(" : "for( mxsLOOPINDEX(";
    // The loop sets the index to the count, runs while it is above 0 and steps it with the NEXT
    // macro, so a count of 0 skips the body.
    text += count;
    text += xkey ? "); mxIS_GREATER_THAN(mxgXLOOPINDEX(), mxCONST(0, 0.0f)); mxNEXTXLOOPINDEX()){\n"
                 : "); mxIS_GREATER_THAN(mxgLOOPINDEX(), mxCONST(0, 0.0f)); mxNEXTLOOPINDEX()){\n";
    text += TranslateBlock(line, kRepeat);
    return text + m_Indent + "}\n";
}

std::string ZRDrimoConverter::TranslateOnGoto(std::string& line) {
    std::string token;
    const int kind = GetToken(line, token);
    int type = kNone;
    const std::string value = ValueText(kind, token, line, type);
    Expect(kJump, line, token);
    std::string text = "switch(" + value + ".Int) {\n";
    // "ON G1 JUMP A, B" becomes a switch over mxgG(1).Int with case 0 going to A and case 1 to B.
    // Numbering starts at 0, and a value beyond the list falls to the default and continues behind
    // the switch.
    for (int count = 0;; ++count) {
        Expect(kWord, line, token);
        text += m_Indent + "case " + std::to_string(count) + ": goto " + token + ";\n";
        if (GetToken(line, token) != kComma) {
            if (token != "\n" && token != ";")
                PushBack(token);
            break;
        }
    }
    return text + m_Indent + "default: break;\n" + m_Indent + "}\n";
}

std::string ZRDrimoConverter::TranslateDif(std::string& line) {
    std::string token;
    // Works with the Expect below because ParseExpression stops before a comma and leaves it
    // unread; the right side of the condition ends at its comma in the same way.
    const std::string distance = NumArgument(line);
    Expect(kComma, line, token);
    const std::string condition = TranslateCondition(line);
    Expect(kComma, line, token);
    int kind = GetToken(line, token);
    // The word JUMP before the label is optional.
    if (kind == kJump)
        kind = GetToken(line, token);
    if (kind != kWord)
        ReportUnexpected(token);
    return "mxDIF_START(" + distance + ");\n" + "\twhile (mxDIF_INPROGRESS())\n" + "\t{\n\t\tif " +
           condition + "\n\t\t{\n" + "\t\t\tmxDIF_ABORT();\n" + "\t\t\tgoto " + token + ";\n" + "\t\t}\n" +
           "\t}\n";
}

std::string ZRDrimoConverter::TranslateDV(std::string& line) {
    std::string token;
    const std::string distance = NumArgument(line);
    Expect(kComma, line, token);
    Expect(kV, line, token);
    const std::string velocity = NumArgument(line);
    // The last argument tells whether ", S" follows the velocity: 1 if it does, 0 if not. A comma
    // with anything other than S behind it is an error.
    std::string last = ", 0);\n";
    const int kind = GetToken(line, token);
    if (kind == kComma) {
        Expect(kS, line, token);
        last = ", 1);\n";
    } else if (kind != kEndOfLine && kind != kComment) {
        PushBack(token);
    }
    return "mxDV(" + distance + "," + velocity + last;
}

// Without a velocity the second argument is the zero constant: "MOVP 10" gives "mxMOVP(mxCONST(10,
// 0.0f),mxCONST(0, 0.0f));". With ", V" the expression behind it takes that place.
std::string ZRDrimoConverter::TranslateMove(std::string& line, const char* macro) {
    std::string token;
    const std::string distance = NumArgument(line);
    const int kind = GetToken(line, token);
    if (kind == kComma) {
        Expect(kV, line, token);
        return macro + distance + "," + NumArgument(line) + ");\n";
    }
    if (kind != kEndOfLine && kind != kComment)
        PushBack(token);
    return macro + distance + "," + kConstZero + ");\n";
}

// "O3 = ON, T 5" gives "mxsO(3,ON,mxCONST(5, 0.0f));". The time is optional and the equals sign
// may be missing here as well.
std::string ZRDrimoConverter::TranslateOutput(std::string& line, const std::string& number) {
    std::string token;
    if (GetToken(line, token) != kEqual)
        PushBack(token);
    const std::string state = ParseBoolExpression(line);
    const int kind = GetToken(line, token);
    if (kind == kComma) {
        Expect(kT, line, token);
        return "mxsO(" + number + "," + state + "," + NumArgument(line) + ");\n";
    }
    if (kind != kEndOfLine && kind != kComment)
        PushBack(token);
    return "mxsO(" + number + "," + state + "," + kConstZero + ");\n";
}

// Handles both directions. "BIN O1,4 = G2" writes a number to outputs as "mxsBIN(1,4,mxgG(2));",
// while "BIN G2 = I1,8" reads inputs into a variable as "mxsG(2, mxgBIN(1,8));". The first token
// decides between them.
std::string ZRDrimoConverter::TranslateBinBcd(std::string& line, bool bcd) {
    std::string token;
    int kind = GetToken(line, token);
    if (kind == kOutput) {
        const std::string output = TrailingDigits(token);
        Expect(kComma, line, token);
        Expect(kNumber, line, token);
        const std::string bits = token;
        Expect(kEqual, line, token);
        return (bcd ? "mxsBCD(" : "mxsBIN(") + output + "," + bits + "," + ParseNumExpression(line) + ");\n";
    }
    // The target may be an alias; its first token then stands in for the name.
    if (kind == kWord)
        ExpandAlias(token, kind);
    // The target takes its number and the value, as G, B, F and V do.
    const std::string target = TemplateOf(m_SetTemplates, kind);
    // Two placeholders mean a number and a value, which is what a target needs. The X and S
    // templates have two as well and are therefore refused by kind.
    if (CountOf(target, "%s") != 2 || kind == kXKey || kind == kScan)
        ReportUnexpected(token);
    const std::string number = TrailingDigits(token);
    Expect(kEqual, line, token);
    Expect(kInput, line, token);
    const std::string input = TrailingDigits(token);
    Expect(kComma, line, token);
    Expect(kNumber, line, token);
    return Fill(target, {number, (bcd ? "mxgBCD(" : "mxgBIN(") + input + "," + token + ")"}) + ";\n";
}

// Accepts no number, one or three: "CLEAR" gives zeros, "CLEAR 5" gives "mxCLEAR(5,0,0);". After a
// first comma both further numbers are required.
std::string ZRDrimoConverter::TranslateClear(std::string& line) {
    std::string token;
    int kind = GetToken(line, token);
    if (kind != kNumber) {
        if (kind != kEndOfLine && kind != kComment)
            PushBack(token);
        return "mxCLEAR(0,0,0);\n";
    }
    const std::string first = token;
    kind = GetToken(line, token);
    if (kind != kComma) {
        if (kind != kEndOfLine && kind != kComment)
            PushBack(token);
        return "mxCLEAR(" + first + ",0,0);\n";
    }
    Expect(kNumber, line, token);
    const std::string second = token;
    Expect(kComma, line, token);
    Expect(kNumber, line, token);
    return "mxCLEAR(" + first + "," + second + "," + token + ");\n";
}

std::string ZRDrimoConverter::TranslateAssign(std::string& line) {
    std::string token;
    // Must be a word, so a keyword or a valid name such as G1 cannot be redefined.
    Expect(kWord, line, token);
    if (token.empty())
        ReportUnexpected(token);
    const std::string name = token;
    int kind = GetToken(line, token);
    if (kind == kString) {
        // The text is kept with its quotes. Aliases are stored as script text and are tokenized
        // again where they are used, so a name inside one is resolved at that time; a second
        // ASSIGN replaces the first.
        m_Aliases[name] = token;
        return {};
    }
    std::string value;
    while (kind != kEndOfLine && kind != kComment) {
        // The end of a line without line feed: nothing more can come.
        if (token.empty())
            ReportUnexpected(token);
        value += token;
        kind = GetToken(line, token);
    }
    m_Aliases[name] = value;
    return {};
}

// Reads the optional parts at the head of PRINT and READ in their fixed order: "#" with a number,
// a row and column, and a string. Parts that are missing leave the caller's defaults in place and
// label. The number after "#" is checked but not passed on. On return kind and text describe the
// first token behind these parts.
void ZRDrimoConverter::PrintPlace(std::string& line, int& kind, std::string& text, std::string& place,
                                  std::string& label) {
    bool any = false;
    kind = GetToken(line, text);
    if (kind == kHash) {
        Expect(kNumber, line, text);
        any = true;
        kind = GetToken(line, text);
    }
    if (kind == kNumber) {
        const std::string row = text;
        Expect(kComma, line, text);
        Expect(kNumber, line, text);
        place = row + "," + text + ",";
        any = true;
        kind = GetToken(line, text);
    }
    if (kind == kString) {
        label = text + ",";
        any = true;
        kind = GetToken(line, text);
    }
    // Skips the comma that separates the head from the variable, and only if there was a head.
    if (any && kind == kComma)
        kind = GetToken(line, text);
}

// Turns a variable into its type name and number, so G12 gives "VTG,12,". False leaves both the
// token and the caller's default as they were. A word has to be an alias for a variable; anything
// else ends in an error.
bool ZRDrimoConverter::PrintVariable(int& kind, std::string& text, std::string& variable) {
    const bool word = kind == kWord;
    if (word)
        ExpandAlias(text, kind);
    static constexpr std::pair<int, const char*> kKinds[] = {
        {kFnVar, "VTFNVAR,"}, {kG, "VTG,"}, {kB, "VTB,"}, {kFlag, "VTF,"}, {kVar, "VTV,"}};
    for (const auto& [id, name] : kKinds)
        if (id == kind) {
            variable = name + TrailingDigits(text) + ",";
            return true;
        }
    if (word)
        ReportUnexpected(text);
    return false;
}

// Expects the current token in kind and leaves the next one there. ",8,2" gives "8,2", and without
// a comma the result is "0,0". A further ",F" is accepted and has no effect on the result.
std::string ZRDrimoConverter::PrintWidth(std::string& line, int& kind, std::string& text) {
    if (kind != kComma)
        return "0,0";
    Expect(kNumber, line, text);
    const std::string width = text;
    Expect(kComma, line, text);
    Expect(kNumber, line, text);
    const std::string decimals = text;
    kind = GetToken(line, text);
    if (kind == kComma) {
        Expect(kF, line, text);
        kind = GetToken(line, text);
    }
    return width + "," + decimals;
}

std::string ZRDrimoConverter::TranslatePrint(std::string& line) {
    int kind = 0;
    std::string token;
    std::string place = "0,0,";
    std::string label = "\"\",";
    std::string variable = "VTNone,0,";
    // As an example, PRINT #1 2,5 "Speed",V3 gives mxPRINT(2,5,"Speed",VTV,3,0,0). The variable
    // may be left out, in which case VTNone stays.
    PrintPlace(line, kind, token, place, label);
    if (PrintVariable(kind, token, variable))
        kind = GetToken(line, token);
    const std::string width = PrintWidth(line, kind, token);
    if (kind != kEndOfLine && kind != kComment)
        PushBack(token);
    return "mxPRINT(" + place + label + variable + width + ");\n";
}

std::string ZRDrimoConverter::TranslateRead(std::string& line) {
    std::string token;
    int kind = GetToken(line, token);
    if (kind == kOpen) {
        Expect(kClose, line, token);
        kind = GetToken(line, token);
        if (kind != kEndOfLine && kind != kComment)
            PushBack(token);
        return "mxREAD(0,0,\"\",0,VTNone,0,0,0,0,0);\n";
    }
    // PrintPlace reads its first token itself, so the one looked at here goes back.
    PushBack(token);
    std::string place = "0,0,";
    std::string prompt = "\"\",";
    std::string variable;
    PrintPlace(line, kind, token, place, prompt);
    std::string show = "0,";
    if (kind == kShow) {
        show = "1,";
        kind = GetToken(line, token);
    }
    if (!PrintVariable(kind, token, variable)) {
        // Logged ahead of the general message, which would not say what was expected. Unlike
        // PRINT, READ cannot do without a variable.
        m_Log += "Error: Variable is expected in the Read statement.\n";
        ReportUnexpected(token);
    }
    kind = GetToken(line, token);
    const std::string width = PrintWidth(line, kind, token) + ",";
    std::string range = "0,0";
    // An optional range in parentheses: READ "Speed" G5,4,0 (0,100) gives
    // mxREAD(0,0,"Speed",0,VTG,5,4,0,0,100). Without it both limits are 0.
    if (kind == kOpen) {
        Expect(kNumber, line, token);
        const std::string minimum = token;
        Expect(kComma, line, token);
        Expect(kNumber, line, token);
        range = minimum + "," + token;
        Expect(kClose, line, token);
        kind = GetToken(line, token);
    }
    if (kind != kEndOfLine && kind != kComment)
        PushBack(token);
    return "mxREAD(" + place + prompt + show + variable + width + range + ");\n";
}

std::string ZRDrimoConverter::TranslateScanEvent(std::string& line, const std::string& number) {
    // While the event is translated, EDGE is allowed in its conditions, and m_EventNo supplies the
    // event's number for the call.
    Restore<int> part(m_Part, kScanEventPart);
    m_EventNo = number;
    auto event = std::make_unique<ZRScanEventDef>();
    event->comment = "// " + line;
    std::string token;
    const int kind = GetToken(line, token);
    if (kind == kIf) {
        event->kind = ZRScanEventDef::kCondition;
    } else if (kind == kTmr) {
        event->kind = ZRScanEventDef::kTimer;
        event->timer = TrailingDigits(token);
    } else {
        ReportUnexpected(token);
    }
    event->condition = TranslateCondition(line);
    if (kind == kTmr) {
        const int next = GetToken(line, token);
        if (next == kComma) {
            // A second condition makes the timer event one with separate start and stop
            // conditions. EmitScanEventsProject distinguishes the two sorts by single.
            event->stopCondition = TranslateCondition(line);
            event->single = false;
        } else if (next != kEndOfLine && next != kComment) {
            PushBack(token);
        }
    }
    event->action = TranslateBody(line);
    // Stored only when the whole definition has been translated, so an error leaves no partial
    // event. A later definition with the same number replaces the earlier one.
    m_ScanEvents[std::stoi(number)] = std::move(event);
    return {};
}

std::string ZRDrimoConverter::TranslateXKey(std::string& line, const std::string& number) {
    Restore<int> part(m_Part, kXKeyPart);
    // The handler is the block up to XEND. It becomes one case in the switch that EmitXKeysProject
    // writes.
    m_XKeys[std::stoi(number)] = TranslateBlock(line, kXEnd);
    return {};
}

// ---- Expressions and conditions

std::string ZRDrimoConverter::ParseText(const std::string& text, int& type) {
    // The text is read as a line of its own; the current line goes on afterwards where it was.
    const std::string line = text + "\n";
    Restore<size_t> position(m_Pos, 0);
    return ParseExpression(line, type);
}

// Collects the tokens of one expression from the cursor and reduces them to a single C text. On
// entry type is the expected type, which tokens without a type of their own adopt; on return it is
// the type found, and comparing the two is the caller's task.
std::string ZRDrimoConverter::ParseExpression(const std::string& line, int& type) {
    const int expected = type;
    TokenList tokens;
    int previous = -1;
    int depth = 0;
    std::string text;
    for (;;) {
        const int kind = GetToken(line, text);
        if (kind == kOpen)
            ++depth;
        if (kind == kClose)
            --depth;
        if (kind == kEndOfLine || kind == kComment)
            break;
        if (kind == kComma) {
            // Left unread, since it separates arguments of the statement around the expression.
            PushBack(text);
            break;
        }
        // A token continues the expression if it is an operator, follows one, comes first, follows
        // an opening parenthesis or closes one. In "VEL = 5 ACCEL = 3" the word ACCEL follows a
        // number, so it goes back and begins the next statement. A closing parenthesis without a
        // partner also goes back, for the caller that opened it.
        const bool accepted =
            IsOperator(kind) || IsOperator(previous) || previous == -1 || previous == kOpen || kind == kClose;
        if (!accepted || depth < 0) {
            PushBack(text);
            break;
        }
        tokens.push_back(MakeToken(kind, text, previous, line, expected));
        previous = kind;
    }
    if (tokens.empty())
        Fail(LineFormat("Error: Expression expected on line %d.\n"));
    if (depth > 0)
        Fail(LineFormat("Error: Closing parenthesis is missing on line %d.\n"));
    ReduceParentheses(tokens);
    type = tokens.front()->m_Type;
    return tokens.front()->m_Text;
}

// The expected type matters for bare numbers: here "1" stays "1" and counts as boolean, whereas
// ParseNumExpression turns it into "mxCONST(1, 0.0f)". A type that still differs at the end is an
// error, as with a numeric variable assigned to an output.
std::string ZRDrimoConverter::ParseBoolExpression(const std::string& line) {
    int type = kBoolean;
    std::string text = ParseExpression(line, type);
    if (type != kBoolean)
        Fail(LineFormat("Error: Type mismatch on line %d.\n"));
    return text;
}

std::string ZRDrimoConverter::ParseNumExpression(const std::string& line) {
    int type = kNumeric;
    std::string text = ParseExpression(line, type);
    if (type != kNumeric)
        Fail(LineFormat("Error: Type mismatch on line %d.\n"));
    return text;
}

std::unique_ptr<ZRExprToken> ZRDrimoConverter::MakeToken(int kind, const std::string& text, int previous,
                                                         const std::string& line, int expected) {
    const auto known = m_ValueTypes.find(kind);
    // The keyword's own type takes precedence; the expected one is for kinds outside the table,
    // such as numbers and aliases.
    int type = known == m_ValueTypes.end() ? expected : known->second;
    if (kind == kNot || (kind >= kCtou1 && kind <= kLastOperator))
        return std::make_unique<ZRExprTokenOperator>(kind, TemplateOf(m_SetTemplates, kind), type, true);
    // A minus is a sign at the start, after an opening parenthesis and after a comparison or
    // operator, which all lie above kScan. In "5 - -G1" the first minus follows a number and
    // subtracts, the second follows the first and negates.
    if (kind == kMinus && (previous == -1 || previous == kOpen || previous > kScan))
        return std::make_unique<ZRExprTokenOperator>(kind, "mxNEGATE(%s)", type, true);
    if (IsOperator(kind))
        return std::make_unique<ZRExprTokenOperator>(kind, TemplateOf(m_SetTemplates, kind), type, false);
    std::string value = ValueText(kind, text, line, type);
    return std::make_unique<ZRExprToken>(std::move(value), type);
}

// Replaces an alias by the first token of its text, for places where a single variable is wanted
// and not an expression. The guard brings the cursor back to the script line after the other text
// has been read.
void ZRDrimoConverter::ExpandAlias(std::string& text, int& kind) {
    const auto alias = m_Aliases.find(text);
    if (alias == m_Aliases.end())
        ReportUnexpected(text);
    const std::string line = alias->second + "\n";
    Restore<size_t> position(m_Pos, 0);
    kind = GetToken(line, text);
}

// Gives the C text of one operand. INT and "@" read on in the line for what they apply to, and a
// number or an alias may change type to that of its value.
std::string ZRDrimoConverter::ValueText(int kind, const std::string& text, const std::string& line,
                                        int& type) {
    const std::string n = TrailingDigits(text);
    if (kind == kOn || kind == kOff || kind == kCont || IsValueKeyword(kind))
        return TemplateOf(m_GetTemplates, kind);
    if (kind == kAdc) {
        if (n == "1" || n == "2")
            return Fill(TemplateOf(m_GetTemplates, kind), {n});
        // Converted with a warning, not an error: the script's name is copied into the C text.
        m_Log += "Warning: ADC3, ADC4 and ADC5 are not supported.\n";
        return text;
    }
    if (Contains({kFi, kFidx, kFnVar, kTimer, kInput, kG, kB, kFlag, kOutput, kVar, kXKey}, kind)) {
        const std::string pattern = TemplateOf(m_GetTemplates, kind);
        return pattern.empty() ? std::string() : Fill(pattern, {n});
    }
    if (kind == kInt)
        return Fill(TemplateOf(m_GetTemplates, kind), {ParseNumExpression(line)});
    // Picks the two numbers out of the name by position, so "I1P2" gives "mxIP(1,2)". The IX names
    // below have one letter more and shift both positions by one.
    if (kind == kIp)
        return "mxIP(" + text.substr(1, 1) + "," + text.substr(3) + ")";
    if (kind == kIxp)
        return "mxIXP(" + text.substr(2, 1) + "," + text.substr(4) + ")";
    if (kind == kNumber) {
        if (type == kBoolean)
            return text;
        type = kNumeric;
        // A constant is written as its whole part and its fraction: "7" becomes "mxCONST(7,
        // 0.0f)", "12.25" becomes "mxCONST(12, 0.25f)" and ".5" becomes "mxCONST(0, 0.5f)".
        const size_t dot = text.find('.');
        if (dot == std::string::npos)
            return "mxCONST(" + text + ", 0.0f)";
        const std::string whole = dot == 0 ? "0" : text.substr(0, dot);
        return "mxCONST(" + whole + ", 0." + text.substr(dot + 1) + "f)";
    }
    if (kind == kAt) {
        std::string token;
        // The value behind the sign is wrapped in a conversion. POS2 and PEXT go through mxUTOC2
        // and other values through mxUTOC1, so "@POS2" gives "mxUTOC2(mxPOS2())".
        const int next = GetToken(line, token);
        int inner = type;
        const std::string macro = next == kPos2 || next == kPext ? "mxUTOC2(" : "mxUTOC1(";
        return macro + ValueText(next, token, line, inner) + ")";
    }
    if (kind == kWord) {
        const auto alias = m_Aliases.find(text);
        if (alias == m_Aliases.end())
            ReportUnexpected(text);
        Restore<int> depth(m_AliasDepth, m_AliasDepth + 1);
        // The same two limits as in TranslateAlias, since an alias can also lead back to itself
        // through expressions.
        if (m_AliasDepth > kMaxAliasDepth || m_AliasBudget-- <= 0)
            ReportUnexpected(text);
        return ParseText(alias->second, type);
    }
    if (kind == kOpen || kind == kClose)
        return text;
    Warn(text);
    return text;
}

// Takes over the tokens of one operand and reduces them to a single one. An empty list means that
// an operator lacks this side.
std::unique_ptr<ZRExprToken> ZRDrimoConverter::ReduceList(TokenList tokens) {
    if (tokens.empty())
        Fail(LineFormat("Error: Expression expected on line %d.\n"));
    ReduceOperators(tokens);
    return std::move(tokens.front());
}

// Replaces the first parenthesised group by one token until none is left, then reduces the
// operators that remain. In "(G1 + 2) * 3" the group becomes an mxADD call, which is then the
// first operand of mxMULTIPLY. Groups inside a group are settled by the recursion.
void ZRDrimoConverter::ReduceParentheses(TokenList& tokens) {
    for (;;) {
        const auto isText = [](const std::unique_ptr<ZRExprToken>& token, const char* text) {
            return !dynamic_cast<ZRExprTokenOperator*>(token.get()) && token->m_Text == text;
        };
        const auto open = std::find_if(tokens.begin(), tokens.end(), [&](auto& t) { return isText(t, "("); });
        if (open == tokens.end())
            break;
        int depth = 0;
        auto close = open;
        for (; close != tokens.end(); ++close) {
            // Finds the partner of the first parenthesis: the depth returns to 0 there and not at
            // the end of an inner group.
            depth += isText(*close, "(") ? 1 : isText(*close, ")") ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (close == tokens.end())
            Fail(LineFormat("Error: Closing parenthesis is missing on line %d.\n"));
        TokenList inner;
        for (auto it = open + 1; it != close; ++it)
            inner.push_back(std::move(*it));
        if (inner.empty())
            Fail(LineFormat("Error: Expression expected on line %d.\n"));
        ReduceParentheses(inner);
        // The inner tokens have been moved out, so this removes their empty pointers together with
        // the two parentheses. The result goes to the same position, which keeps the order of the
        // operands.
        const auto at = tokens.erase(open, close + 1);
        tokens.insert(at, std::move(inner.front()));
    }
    ReduceOperators(tokens);
}

// Splits the list at the operator that binds least, because that one is applied last and forms the
// outermost call. The result has the operator's type. Parentheses must have been reduced before.
void ZRDrimoConverter::ReduceOperators(TokenList& tokens) {
    for (;;) {
        ZRExprTokenOperator* lowest = nullptr;
        size_t index = 0;
        // Runs from the right and replaces its choice only for a strictly lower precedence, so
        // among equals the rightmost wins. "G1 - 2 - 3" is therefore split at the second minus and
        // becomes mxSUBTRACT(mxSUBTRACT(G1, 2), 3) in outline, grouped from the left.
        for (size_t i = tokens.size(); i-- > 0;) {
            auto* op = dynamic_cast<ZRExprTokenOperator*>(tokens[i].get());
            if (op && (!lowest || op->GetPrecedence() < lowest->GetPrecedence())) {
                lowest = op;
                index = i;
            }
        }
        if (!lowest)
            return;
        const int type = lowest->m_Type;
        const std::string pattern = lowest->m_Text;
        if (!lowest->m_Unary) {
            TokenList left;
            TokenList right;
            for (size_t i = 0; i < tokens.size(); ++i)
                if (i != index)
                    (i < index ? left : right).push_back(std::move(tokens[i]));
            // Each side reports its own missing operand ("G1 +", "* G1").
            const auto first = ReduceList(std::move(left));
            const auto second = ReduceList(std::move(right));
            tokens.clear();
            tokens.push_back(
                std::make_unique<ZRExprToken>(Fill(pattern, {first->m_Text, second->m_Text}), type));
            // Both sides have been used up and one token is left, so there is nothing further to
            // look for.
            return;
        }
        if (index + 1 >= tokens.size())
            Fail(LineFormat("Error: Expression expected on line %d.\n"));
        if (dynamic_cast<ZRExprTokenOperator*>(tokens[index + 1].get())) {
            // An operator follows ("NOT - G1"): the rest of the list is the operand.
            TokenList rest;
            for (size_t i = index + 1; i < tokens.size(); ++i)
                rest.push_back(std::move(tokens[i]));
            tokens.resize(index + 1);
            tokens.push_back(ReduceList(std::move(rest)));
        }
        // The filled template takes the operator's place and the used operand behind it is
        // removed: "NOT I1" becomes "!(mxI(1))". The loop then looks for a remaining operator.
        tokens[index] = std::make_unique<ZRExprToken>(Fill(pattern, {tokens[index + 1]->m_Text}), type);
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }
}

// Works in two passes. The first runs over the tokens to find the comparison and thereby the end
// of the left side; then each side is parsed as an expression of its own. The returned text
// carries its own parentheses, so callers put it directly behind if or while.
std::string ZRDrimoConverter::TranslateCondition(const std::string& line) {
    const size_t start = m_Pos;
    std::string token;
    int previous = -1;
    int comparison = kEqual;
    size_t leftEnd = 0;
    const auto isOperand = [](int kind) {
        return kind >= 0 && kind < kLess && kind != kOpen && kind != kClose;
    };
    for (;;) {
        const int kind = GetToken(line, token);
        if (kind == kOpen || kind == kClose)
            continue;
        if (IsComparison(kind) || kind == kEdge) {
            comparison = kind;
            leftEnd = m_Pos - token.size();
            break;
        }
        // A condition needs a comparison or a trailing ON or OFF; a lone "IF I1" fails here and
        // the message names the IF.
        if (kind == kEndOfLine || kind == kComment)
            ReportUnexpected(token);
        // Two operands in a row are the short form without a sign: "IF I1 ON" is read as "I1 = ON"
        // and gives "(mxI(1) == ON)". The second one must be ON or OFF. What follows "@" is
        // exempt, because the sign and its value make up one operand.
        if (isOperand(previous) && previous != kAt && previous != kOn && isOperand(kind)) {
            PushBack(token);
            if (kind != kOn && kind != kOff)
                ReportUnexpected({});
            leftEnd = m_Pos;
            break;
        }
        previous = kind;
    }
    std::string left = line.substr(start, leftEnd - start);
    const size_t opens = CountOf(left, "(");
    const size_t closes = CountOf(left, ")");
    // Also keeps the unsigned difference used below from wrapping round.
    if (closes > opens)
        ReportUnexpected(")");
    // Surplus opening parentheses enclose the whole comparison. In "((G1 + 1) * 2 > 5)" the left
    // side opens two and closes one, so the first is dropped here and its partner is expected
    // after the right side.
    for (size_t k = 0; k < opens - closes; ++k)
        left = left.substr(left.find('(') + 1);
    // The blanks around a constant are not part of it ("IF 1 = I1").
    const size_t from = left.find_first_not_of(" \t");
    const std::string bare = from == std::string::npos
                                 ? std::string()
                                 : left.substr(from, left.find_last_not_of(" \t") + 1 - from);
    // A bare 0 or 1 can be a number or a state, and the other side settles which.
    const bool constant = bare == "0" || bare == "1";
    int leftType = kNone;
    std::string leftText = ParseText(left, leftType);
    const size_t rightStart = m_Pos;
    // The right side is parsed with the left side's type in mind, so "I1 = 1" keeps its "1" as a
    // state. Behind a bare constant there is nothing to expect yet.
    int rightType = constant ? kNone : leftType;
    const std::string rightText = ParseExpression(line, rightType);
    if (constant && rightType == kBoolean) {
        // The right side is a state, so the constant drops its mxCONST form: "1 = I1" gives "(1 ==
        // mxI(1))".
        leftText = bare;
        leftType = kBoolean;
    }
    for (size_t k = 0; k < opens - closes; ++k)
        Expect(kClose, line, token);
    if (comparison == kEdge) {
        // EDGE needs an event number and the function mxI_EDGE, which is written into the scan
        // event program alone.
        if (m_Part != kScanEventPart)
            ReportUnexpected("EDGE");
        // The right side must be an input, whose text is "mxI(n)".
        const size_t close = rightText.find(')');
        if (rightText.rfind("mxI(", 0) != 0 || close == std::string::npos || close == 4) {
            // The error shows the words of the script, not the C text made from them.
            std::string source = line.substr(rightStart, m_Pos - rightStart);
            source.erase(0, source.find_first_not_of(" \t"));
            source.erase(source.find_last_not_of(" \t\n") + 1);
            ReportUnexpected(source);
        }
        // Cuts the input's number out of "mxI(3)" from position 4 up to the parenthesis. "ON EDGE
        // I3" in event 2 gives "(mxI_EDGE(ON,3,2))".
        return "(mxI_EDGE(" + leftText + "," + rightText.substr(4, close - 4) + "," + m_EventNo + "))";
    }
    static constexpr const char* kMacros[] = {"mxIS_LESS_THAN(",    "mxIS_LESS_OR_EQUAL(",
                                              "mxIS_GREATER_THAN(", "mxIS_GREATER_OR_EQUAL(",
                                              "!mxIS_EQUAL(",       "mxIS_EQUAL("};
    static constexpr const char* kSigns[] = {" < ", " <= ", " > ", " >= ", " != ", " == "};
    // Numbers are compared through macros and states with the C signs. "G1 > 5" has the index 2
    // and gives "(mxIS_GREATER_THAN(mxgG(1),mxCONST(5, 0.0f)))".
    const int sign = comparison - kLess;
    if (leftType != rightType)
        Fail(LineFormat("Error: Type mismatch on line %d.\n"));
    if (leftType == kNumeric)
        return std::string("(") + kMacros[sign] + leftText + "," + rightText + "))";
    return "(" + leftText + kSigns[sign] + rightText + ")";
}

// ---- The conversion and the generated programs

void ZRDrimoConverter::Convert(const std::string& path) {
    // Opened as binary, so ReadLine sees a carriage return and removes it itself. A file that
    // cannot be opened delivers no line and ends in the message about the missing PGMTYPE.
    m_Input.open(path, std::ios::binary);
    std::string line = ReadLine(m_Body);
    while (!line.empty()) {
        m_AliasBudget = kAliasBudget;
        try {
            // An error ends the statement it occurs in, with the blocks around it, and the next
            // line is read at the top level again. One mistake inside a block can thus bring
            // follow-up messages.
            TranslateStatement(line, true);
        } catch (const ZRError&) {
            m_Failed = true;
            // A cam profile is not translated at all, so the rest of the file is not read.
            if (m_ProgramType == kCamProfileType) {
                m_Input.close();
                return;
            }
        }
        line = ReadLine(m_Body);
    }
    m_Input.close();
    if (!m_TypeSeen) {
        m_Log += "Error: PGMTYPE is missing.";
        m_Failed = true;
    }
    // Without a parent the run serves for its log alone. A failed script leaves the project tree
    // untouched.
    if (m_Failed || !m_Parent)
        return;
    try {
        EmitMainProject();
        // Key and scan event programs are made for main and automatic programs; definitions in the
        // other types yield no project.
        if (m_ProgramType == 0 || m_ProgramType == 1) {
            if (!m_XKeys.empty())
                EmitXKeysProject();
            if (!m_ScanEvents.empty())
                EmitScanEventsProject();
        }
    } catch (...) {
        // A conversion that did not end adds nothing to the parent.
        for (auto it = m_Projects.rbegin(); it != m_Projects.rend(); ++it) {
            try {
                (void)(*it)->Remove();
            } catch (...) {
            }
        }
        m_Projects.clear();
        throw;
    }
}

void ZRDrimoConverter::EmitMainProject() {
    std::string name = m_Title;
    // A script without TITLE is named after its program type; the automatic type shares "Main"
    // with the main one.
    if (name.empty())
        name = m_ProgramType == 2 ? "FKey" : m_ProgramType == 5 ? "Error" : "Main";
    ZRProject* project = NewProject(name);
    ZRFile* file = NewSourceFile(*project);
    // The subroutines stand before main so that C knows them where they are called.
    std::string text = m_Header + m_Subs + "\nint main()\n{\n" + m_Body;
    if (!m_EndSeen)
        text += kStopLines[m_ProgramType];
    text += "\n\treturn 0;\n}\n\n";
    SetFileText(*file, text);
}

void ZRDrimoConverter::EmitXKeysProject() {
    ZRProject* project = NewProject("XKeys");
    ZRFile* file = NewSourceFile(*project);
    // The program asks once which key started it and runs that key's handler as a case of the
    // switch. Another key falls to the empty default.
    std::string text = m_Header + "\nint main()\n{\n" + "\tif (mxINIT_XKEY() != 0)\n" + "\t\treturn -1;\n" +
                       "\tint XKey = mxXKEY();\n" + "\tswitch(XKey) {\n";
    for (const auto& [number, handler] : m_XKeys)
        text += "\tcase " + std::to_string(number) + ":\n" + handler + "\n\t\tbreak;\n";
    text += "\tdefault: break;\n\t}\n\n";
    text += "\tmxSTOP_XKEY();\n";
    text += "\treturn 0;\n}\n\n";
    m_XKeys.clear();
    SetFileText(*file, text);
}

// Writes a program that first declares the events, then runs them, and behind main defines the
// functions that answer by event number: the conditions, the start and stop conditions, and the
// actions.
void ZRDrimoConverter::EmitScanEventsProject() {
    ZRProject* project = NewProject("ScanEvts");
    ZRFile* file = NewSourceFile(*project);
    std::string text = m_Header + "\nint main()\n{\n" + "\tmxSN_INIT();\n";
    for (const auto& [number, event] : m_ScanEvents) {
        const std::string i = std::to_string(number);
        text += event->comment;
        if (event->kind == ZRScanEventDef::kCondition)
            text += "\tmxSN_DEFINE_NORMAL(" + i + ");\n";
        else
            text += "\tmxSN_DEFINE_TIMER(" + i + "," + event->timer + "," +
                    (event->single ? "TRUE);\n" : "FALSE);\n");
    }
    text += "\tmxSN_RUN();\n";
    text += "\treturn 0;\n}\n\n";
    // Reports an input just once when it reaches the wanted state from the opposite one. The last
    // state is kept per event, and eight places suffice because GetToken accepts S1 to S8.
    text += "mxFlag mxI_EDGE(mxFlag DesiredState, int InputNumber, int EventNumber)\n"
            "{\n"
            "\tstatic mxFlag LastState[8];\n"
            "\tmxFlag Result, State;\n"
            "\tState = mxI(InputNumber);\n"
            "\tResult = (State == DesiredState && LastState[EventNumber-1] == !DesiredState);\n"
            "\tLastState[EventNumber-1] = State;\n"
            "\treturn Result;\n"
            "}\n\n";
    // Writes one function with a case for each event, whose text comes from caseOf. Events with a
    // single condition answer FALSE in the start and stop functions, and those with a pair answer
    // FALSE in the plain one.
    const auto dispatch = [&](const char* head, auto caseOf) {
        text += head;
        text += "\tswitch(EventNumber) {\n";
        for (const auto& [number, event] : m_ScanEvents)
            text += "\tcase " + std::to_string(number) + ": return " + caseOf(*event) + ";\n";
        text += "\tdefault: return FALSE;\n\t}\n}\n\n";
    };
    dispatch("mxFlag mxSN_CONDITION(int EventNumber){\n",
             [](const ZRScanEventDef& e) { return e.single ? e.condition : std::string("FALSE"); });
    dispatch("mxFlag mxSN_START_CONDITION(int EventNumber){\n",
             [](const ZRScanEventDef& e) { return e.single ? std::string("FALSE") : e.condition; });
    dispatch("mxFlag mxSN_STOP_CONDITION(int EventNumber){\n",
             [](const ZRScanEventDef& e) { return e.single ? std::string("FALSE") : e.stopCondition; });
    text += "void mxSN_ACTION(int EventNumber){\n";
    text += "\tswitch(EventNumber) {\n";
    for (const auto& [number, event] : m_ScanEvents)
        text += "\tcase " + std::to_string(number) + ":\n" + event->action + "\t\tbreak;\n";
    text += "\tdefault: break;\n\t}\n}\n\n";
    SetFileText(*file, text);
}

std::string ZRDrimoConverter::ProjectName(const std::string& wanted) const {
    // The name becomes a directory name in the project database and in the drive's archive.
    std::string stem;
    for (char c : wanted) {
        const auto code = static_cast<unsigned char>(c);
        const bool bad =
            code < 0x20 || code >= 0x7F || std::string(" \\/:*?\"<>|.").find(c) != std::string::npos;
        stem += bad ? '_' : c;
    }
    if (stem.size() > kDrimoConverterMaxNameLength)
        stem.resize(kDrimoConverterMaxNameLength);
    const auto taken = [&](const std::string& name) {
        // Compared without regard to case, since names that differ only in case would meet in one
        // directory on some systems. Children of other classes do not count.
        const auto lower = [](std::string s) {
            for (char& c : s)
                c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            return s;
        };
        for (ZRObject* child : m_Parent->GetChildren())
            if (child && child->GetClass() == merrix::kProjectType &&
                lower(child->GetName().GetValue()) == lower(name))
                return true;
        return false;
    };
    std::string name = stem;
    for (int counter = 1; taken(name); ++counter) {
        const std::string suffix = std::to_string(counter);
        // The counter takes the place of the last characters, so the name stays within eight:
        // "Conveyor" becomes "Conveyo1" and later "Convey10", while the shorter "Main" becomes
        // "Main1".
        name =
            stem.substr(0, std::min(stem.size(), kDrimoConverterMaxNameLength -
                                                     std::min(kDrimoConverterMaxNameLength, suffix.size()))) +
            suffix;
    }
    return name;
}

ZRProject* ZRDrimoConverter::NewProject(const std::string& name) {
    auto project = std::make_unique<ZRProject>();
    project->Init();
    if (ZRIndexSelection* firmware = project->GetTargetFirmware())
        // The newest listed version: the list ends in the placeholder of an unknown value.
        if (ZROptions* options = firmware->GetOptions(); options && options->GetCount() >= 2)
            firmware->SetValue(options->GetCount() - 2);
    if (ZRIndexSelection* compiler = project->GetCompilerVersion())
        compiler->SetAsString("2.x");
    // Set before the project joins the parent; afterwards the search for taken names would find
    // the project itself.
    project->GetName().SetValue(ProjectName(name));
    ZRProject* kept = project.get();
    m_Parent->AddChild(std::move(project), true);
    // The parent owns the project from here on. The pointer is noted so that Convert can remove
    // the project if a later step throws.
    m_Projects.push_back(kept);
    return kept;
}

ZRFile* ZRDrimoConverter::NewSourceFile(ZRProject& project) {
    auto file = std::make_unique<ZRFile>();
    file->SetClass(merrix::kSourceFileType);
    file->Init();
    file->GetName().SetValue("Source.c");
    // Fetched before the move; the project owns the file, and the caller uses this pointer to fill
    // it.
    ZRFile* kept = file.get();
    project.AddChild(std::move(file), true);
    return kept;
}

void ZRDrimoConverter::SetFileText(ZRFile& file, const std::string& text) {
    ZRFile::Bytes& contents = file.GetContents();
    // Appends to what the file holds, so it suits a file fresh from NewSourceFile; a second call
    // would put its text behind the first.
    contents.insert(contents.end(), text.begin(), text.end());
    file.SaveAll();
}
