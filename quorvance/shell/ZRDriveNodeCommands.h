// Commands of the drive node and its block nodes that every family's nodes answer under the same
// numbers. Each family's own commands are in its folder (<Family>Commands.h).
#pragma once

// The drive node's commands: its sub-menu of the node menu resource and the control panels' command
// rows.
inline constexpr unsigned ID_EXPORT = 32779;
inline constexpr unsigned ID_RESET_DRIVE = 32844;
inline constexpr unsigned ID_FACTORY_RESET = 32845;
inline constexpr unsigned ID_CLEAR_FAULTS = 32855;
inline constexpr unsigned ID_PANEL_ENABLE_DRIVE = 32858;
inline constexpr unsigned ID_PANEL_DISABLE_DRIVE = 32859;
inline constexpr unsigned ID_DRIVE_REPORT = 32888;
inline constexpr unsigned ID_COPY_TO_OFFLINE = 32946;
inline constexpr unsigned ID_INDEXING_PANEL = 32825;

// The indexing node's commands, which the indexing control panel shows as rows.
inline constexpr unsigned ID_STOP_HOMING = 32871;
inline constexpr unsigned ID_START_HOMING = 32879;
inline constexpr unsigned ID_START_INDEX = 32881;

// Sub-menus of the motion-block nodes in the node menu resource.
inline constexpr int kPresetSubMenu = 5;
inline constexpr int kFollowerSubMenu = 6;

// The analog input node's offset commands.
inline constexpr unsigned ID_REMOVE_VELOCITY_OFFSET = 32822;
inline constexpr unsigned ID_REMOVE_CURRENT_OFFSET = 32823;

// The motor, encoder, faults and service information nodes' commands that every family's nodes share.
inline constexpr unsigned ID_REFRESH_MOTOR_DATA = 32929;
inline constexpr unsigned ID_PROGRAM_ENCODER = 32941;
inline constexpr unsigned ID_FAULT_HISTORY = 32837;
inline constexpr unsigned ID_RESET_FAULT_HISTORY = 32841;
inline constexpr unsigned ID_RESET_SERVICE_CLOCK = 32840;
// The service-information editing window of the Fenwa, Zelna and Merrix nodes.
inline constexpr unsigned ID_EDIT_SERVICE_INFO = 32906;
inline constexpr unsigned ID_APPLY_SERVICE_INFO = 32907;

// Motion commands several families' nodes number alike: the jog of the Fenwa and Zelna drive nodes
// and of the Merrix jog node, "Test Run" of the Zelna velocity panel and the Merrix jog menu, and the
// "Start" of the Tarvik encoder programming and of the Merrix move.
inline constexpr unsigned ID_JOG_FORWARD = 32812;
inline constexpr unsigned ID_JOG_REVERSE = 32813;
inline constexpr unsigned ID_TEST_RUN = 42516;
inline constexpr unsigned ID_BLOCK_START = 32796;
// The digital-output nodes' "Turn All On" and "Turn All Off".
inline constexpr unsigned ID_TURN_ALL_ON = 32865;
inline constexpr unsigned ID_TURN_ALL_OFF = 32867;

// The autotuning windows' "Start Autotune" row, of the Tarvik and the Merrix tuning nodes.
inline constexpr unsigned ID_START_AUTOTUNE = 32892;
