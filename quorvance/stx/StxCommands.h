// Commands and controls of the nodes and windows that Fenwa and Zelna share (the Stx bases): the
// analog offsets, the jog, encoder programming, the setup wizard and the service information node.
// Each family's own commands are in its folder.
#pragma once

#include "quorvance/shell/ZRDriveNodeCommands.h"

// The analog input node's offset steps.
inline constexpr unsigned ID_INCREASE_VELOCITY_OFFSET = 307;
inline constexpr unsigned ID_DECREASE_VELOCITY_OFFSET = 308;
inline constexpr unsigned ID_INCREASE_CURRENT_OFFSET = 309;
inline constexpr unsigned ID_DECREASE_CURRENT_OFFSET = 310;
// The drive node's jog; the panel's "Stop" carries a number declared for another command, named here
// for its jog use.
inline constexpr unsigned ID_FENWA_JOG_FORWARD = ID_JOG_FORWARD;
inline constexpr unsigned ID_FENWA_JOG_REVERSE = ID_JOG_REVERSE;
inline constexpr unsigned ID_FENWA_STOP_JOG = ID_PANEL_DISABLE_DRIVE;
// The encoder node's programming start; "Program Encoder..." is the drive-node kit's id.
inline constexpr unsigned ID_FENWA_START_ENCODER_PROGRAMMING = 32893;
// The setup wizard: the drive node's command, the help topic while it runs, its pages and their
// controls.
inline constexpr unsigned ID_FENWA_SETUP_WIZARD = 325;
inline constexpr unsigned long kHelpTopicFenwaWizard = 1176;
inline constexpr int IDD_FENWA_WIZARD_MODE = 320;
inline constexpr int IDD_FENWA_WIZARD_VALUE = 321;
inline constexpr int IDD_FENWA_WIZARD_RESET = 322;
inline constexpr int IDD_FENWA_WIZARD_PRESETS = 323;
inline constexpr int IDD_FENWA_WIZARD_AUTO_MOTOR = 324;
inline constexpr int IDD_FENWA_WIZARD_INPUTS = 325;
inline constexpr int IDD_FENWA_WIZARD_AUTOTUNE = 326;
inline constexpr int IDD_FENWA_WIZARD_FINISH = 327;
inline constexpr int IDD_FENWA_WIZARD_MOTOR = 328;
inline constexpr int IDC_FENWA_WIZARD_LABEL = 1030;
inline constexpr int IDC_FENWA_WIZARD_CONTROLLER_1 = 1117; // four controllers, then "Other"
inline constexpr int IDC_FENWA_WIZARD_CONTROLLER_2 = 1118;
inline constexpr int IDC_FENWA_WIZARD_CONTROLLER_3 = 1119;
inline constexpr int IDC_FENWA_WIZARD_CONTROLLER_4 = 1120;
inline constexpr int IDC_FENWA_WIZARD_OTHER = 1121;
inline constexpr int IDC_FENWA_WIZARD_ANALOG_VELOCITY = 1122;
inline constexpr int IDC_FENWA_WIZARD_ANALOG_CURRENT = 1123;
inline constexpr int IDC_FENWA_WIZARD_PRESET_VELOCITY = 1124;
inline constexpr int IDC_FENWA_WIZARD_STEP_DIRECTION = 1125;
inline constexpr int IDC_FENWA_WIZARD_STEP_UP_DOWN = 1126;
inline constexpr int IDC_FENWA_WIZARD_AUX_ENCODER = 1128;
inline constexpr int IDC_FENWA_WIZARD_VALUE = 1129;
inline constexpr int IDC_FENWA_WIZARD_UNITS = 1130;
inline constexpr int IDC_FENWA_WIZARD_BUTTON = 1131;
inline constexpr int IDC_FENWA_WIZARD_MOTORS = 1133;
// The service information node. "Reset Fault History" is the drive-node kit's id; "Apply Changes" is
// a row of the edit window only, which runs it on the node directly.
inline constexpr unsigned ID_FENWA_MOVE_TO_MARKER = 313;
inline constexpr unsigned ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET = 314;
inline constexpr unsigned ID_FENWA_EDIT_SERVICE_INFO = ID_EDIT_SERVICE_INFO;
inline constexpr unsigned ID_FENWA_APPLY_SERVICE_INFO = ID_APPLY_SERVICE_INFO;
