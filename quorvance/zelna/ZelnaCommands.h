// The Zelna family's commands. ZelnaFamily.cpp registers their menu entries with the shell; a
// command stays disabled until the family registers what runs it.
#pragma once

#include "quorvance/stx/StxCommands.h"

inline constexpr unsigned ID_INSERT_ZELNA = 33117;
inline constexpr unsigned ID_ZELNA_HOST_COMMANDS = 33119;

// The menu whose pop-ups serve the drive node and its block nodes, by position.
inline constexpr unsigned IDR_ZELNA_NODE_MENU = 305;
enum ZelnaNodeMenu : int {
    kZelnaDriveMenu = 0,
    kZelnaAnalogMenu = 1,
    kZelnaPresetMenu = 2,
    kZelnaIndexingMenu = 3,
    kZelnaHomingMenu = 4,
    kZelnaFollowerMenu = 5,
    kZelnaMotorMenu = 6,
    kZelnaTuningMenu = 7,
    kZelnaEncodersMenu = 8,
    kZelnaDigInMenu = 9,
    kZelnaDigOutMenu = 10,
    kZelnaAnalogOutMenu = 11,
    kZelnaFaultsMenu = 12,
    kZelnaScopeMenu = 13,
    kZelnaServiceInfoMfgMenu = 14,
    kZelnaBrokenMenu = 15,
    kZelnaServiceInfoMenu = 16,
};
// The drive node and its velocity control panel. "Export", "Drive Report", "Copy to Offline and
// Save", "Reset Drive", "Jog Forward" and "Jog Reverse" are the ids the Fenwa node uses too.
inline constexpr unsigned ID_ZELNA_SAVE_PARAMETERS = 42510;
inline constexpr unsigned ID_ZELNA_FACTORY_RESET = 42514;
inline constexpr unsigned ID_ZELNA_VELOCITY_PANEL = 42515;
inline constexpr unsigned ID_ZELNA_TEST_RUN = ID_TEST_RUN;
inline constexpr unsigned ID_ZELNA_JOG_ENABLE = 42517;
inline constexpr unsigned ID_ZELNA_JOG_DISABLE = 42522;
inline constexpr unsigned ID_ZELNA_CONTINUOUS_JOG_FORWARD = 33122;
inline constexpr unsigned ID_ZELNA_CONTINUOUS_JOG_REVERSE = 33123;
// The setup wizard's command and its help topic while it runs.
inline constexpr unsigned ID_ZELNA_SETUP_WIZARD = ID_FENWA_SETUP_WIZARD;
inline constexpr unsigned long kHelpTopicZelnaWizard = 1212;
// The tuning node's commands; the older copy command (no menu or row offers it) copies to the 2nd
// gains like its successor.
inline constexpr unsigned ID_ZELNA_START_AUTOTUNING = 42512;
inline constexpr unsigned ID_ZELNA_COPY_MAIN_GAINS = 42513;
inline constexpr unsigned ID_ZELNA_COPY_GAINS_TO_2ND = 42518;
inline constexpr unsigned ID_ZELNA_COPY_GAINS_TO_3RD = 42519;
inline constexpr unsigned ID_ZELNA_COPY_GAINS_TO_4TH = 42520;
inline constexpr unsigned ID_ZELNA_COPY_GAINS_TO_ALL = 42521;

// The faults, service-information and scope nodes. "Fault Detail..." shares its id with the host
// terminal's accelerator; the application opens the terminal itself, so the faults node keeps it.
inline constexpr unsigned ID_ZELNA_FAULT_DETAIL = ID_ZELNA_HOST_COMMANDS;
// The encoder node's absolute encoder reset.
inline constexpr unsigned ID_ZELNA_ABSOLUTE_ENCODER_RESET = 42511;
// The setup wizard's pages (dialog ids) and the Select page's choice; its other controls are the
// Fenwa wizard's.
inline constexpr int IDD_ZELNA_WIZARD_AUTO_MOTOR = 331;
inline constexpr int IDD_ZELNA_WIZARD_AUTOTUNE = 332;
inline constexpr int IDD_ZELNA_WIZARD_RESET = 333;
inline constexpr int IDD_ZELNA_WIZARD_FINISH = 334;
inline constexpr int IDD_ZELNA_WIZARD_INPUTS = 335;
inline constexpr int IDD_ZELNA_WIZARD_MODE = 336;
inline constexpr int IDD_ZELNA_WIZARD_MOTOR = 337;
inline constexpr int IDD_ZELNA_WIZARD_PRESETS = 338;
inline constexpr int IDD_ZELNA_WIZARD_VALUE = 339;
inline constexpr int IDD_ZELNA_WIZARD_SELECT = 343;
inline constexpr int IDC_ZELNA_WIZARD_SELECT = 1155;
