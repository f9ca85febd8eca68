// drive-simulator tarvik|noxel|halvo|fenwa|zelna|merrix [node...] [--fenwa node...] [--zelna node...]
//                 [--merrix node...]
// Plays the drive's side of one protocol on a pseudo-terminal and prints the device path to give
// the program as its serial port. Runs until interrupted. With --fenwa, --zelna and --merrix, Fenwa,
// Zelna and Merrix drives share the Tarvik drives' line. Simulated Tarvik, Fenwa, Zelna and Merrix
// drives also take commands on standard input (type "help").
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/stx/StxIds.h"
#include "tests/support/wire/CommandDriveSim.h"
#include "tests/support/wire/FenwaDriveSim.h"
#include "tests/support/wire/FenwaParameterTable.h"
#include "tests/support/wire/HalvoSlaveSim.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/MerrixIoPlay.h"
#include "tests/support/wire/MixedLineSim.h"
#include "tests/support/wire/NoxelDriveSim.h"
#include "tests/support/wire/TarvikBootPlay.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikFaultPlay.h"
#include "tests/support/wire/TarvikInputsPlay.h"
#include "tests/support/wire/TarvikRecoveryPlay.h"
#include "tests/support/wire/ZelnaDriveSim.h"
#include "tests/support/wire/ZelnaParameterTable.h"

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The signals that end the simulator, blocked in every thread and taken by one waiting thread, so a
// blocked read of standard input or a simulator thread cannot keep it alive.
sigset_t EndingSignals() {
    // The same set serves twice in main: it is blocked there before the simulators start, and the
    // waiting thread passes it to sigwait. A signal added to the loop below is therefore both
    // blocked and waited for; the two must not drift apart.
    sigset_t set;
    // A sigset_t has no defined content until it is emptied, so this must come before the first
    // sigaddset.
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

// Writes to stderr, which keeps standard output for the device path and the command answers. It
// returns the exit status, so main can leave with "return Usage()" from any point of its argument
// checks.
int Usage() {
    std::fprintf(stderr,
                 "usage: drive-simulator tarvik|noxel|halvo|fenwa|zelna|merrix [node...] [--fenwa node...] "
                 "[--zelna node...] [--merrix node...]\n"
                 "  nodes are decimal, 1 by default; --fenwa, --zelna and --merrix put Fenwa, Zelna and\n"
                 "  Merrix drives on the Tarvik line\n");
    return 2;
}

// Printed by the last branch of RunCommand, so it answers unknown words, known commands with
// arguments that don't fit, and "help" itself, for which RunCommand has no branch of its own.
const char kHelp[] = "commands:\n"
                     "  list                          the parameters a drive knows\n"
                     "  get NODE PARAM [INDEX]        a value the drive holds\n"
                     "  set NODE PARAM [INDEX] VALUE  a number (decimal or 0x...) or a text\n"
                     "  refuse NODE CODE [TIMES]      answer the next requests with drive code 1-9\n"
                     "  pull [REPLIES]                pull the cable (after that many more answers)\n"
                     "  cut                           pull the cable in the middle of the next answer\n"
                     "  plug                          put the cable back\n"
                     "  reset NODE                    factory settings\n"
                     "  fault NODE NUMBER             raise drive fault 1-255 (flag and history)\n"
                     "  input NODE INPUT on|off       switch digital input 1-8\n"
                     "  sercos NODE                   give the drive a SERCOS card (runs as SERCOS drive)\n"
                     "  lost                          the drive at node 254 loses its settings\n"
                     "  powerup [MS]                  it answers at node 254 at 9600 baud for MS ms (3000)\n"
                     "  powerdown                     power the lost drive down\n"
                     "  boot NODE                     no valid main firmware until a firmware download\n"
                     "  quit\n";

// The commands of the Fenwa and Zelna drives, with their family's prefix.
const char kStxHelp[] =
    "Fenwa drives (fenwa-..., numbers in hexadecimal) and Zelna drives (zelna-..., numbers in decimal):\n"
    "  PREFIX-list                      the parameters and monitor values\n"
    "  PREFIX-get NODE NUMBER           a parameter's text\n"
    "  PREFIX-set NODE NUMBER TEXT      a parameter's text as the drive answers it\n"
    "  PREFIX-monitor NODE NUMBER TEXT  a monitor value's text\n"
    "  PREFIX-status NODE               the status text\n"
    "  PREFIX-jog NODE                  the last jog the node took and how many\n"
    "  PREFIX-enable NODE on|off        the servo state\n"
    "  PREFIX-fault NODE CODE           the status's fault code (E22, W01, RDY)\n"
    "  PREFIX-version NODE TEXT         the version text (Fenwa 1.12, Zelna 2.10)\n"
    "  PREFIX-busy NODE COUNT           answer the next reads with BSY\n"
    "  PREFIX-refuse gs|rs|us|can [TIMES]  refuse the next requests\n"
    "  PREFIX-silent NODE on|off        the drive says nothing at all\n"
    "  PREFIX-pull | PREFIX-plug        pull the cable of the family's drives, put it back\n"
    "  PREFIX-reset NODE                factory settings\n"
    "  zelna-xget NODE NUMBER           an extended parameter's text\n"
    "  zelna-xset NODE NUMBER TEXT      an extended parameter's text\n"
    "  zelna-product NODE TEXT          the product code (100 for a drive the program serves)\n"
    "  zelna-boot NODE                  boot mode: no usable firmware until a firmware download\n";

// Converts a whole word or refuses it. Base 0 lets the prefix choose the notation: "16" and "0x10"
// both give 16, while "010" is octal and gives 8. On false, value is still overwritten with
// whatever was read up to the bad character ("12x" leaves 12), so callers must go by the result
// and not by value.
bool Number(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    // strtol stops at the first character it can't use, so only a stop at the terminating zero
    // means the whole word was a number. An empty word would pass that test too, hence the
    // separate check.
    return !text.empty() && *end == 0;
}

// The line itself, the same for every family.
const char kLineHelp[] =
    "The line, whatever the family:\n"
    "  line corrupt|half|silent [EVERY]  spoil every EVERY-th answer (1: all): one byte changed,\n"
    "                                    half a frame, or nothing\n"
    "  line late MS [EVERY]              answer MS ms late\n"
    "  line slow US                      pause US microseconds before each byte (0: full speed)\n"
    "  line calm                         answer soundly again\n"
    "  line speed BAUD                   every byte both ways takes its time at BAUD (0: none)\n"
    "  line two-wire on|off [MS]         one pair both ways: a byte of the program's while a drive\n"
    "                                    turns around (MS ms after a request, 2 by default) or\n"
    "                                    answers garbles both frames\n"
    "  line collisions                   the answers the two-wire line garbled so far\n";

// One "line ..." command; false when the line is none of it.
bool RunLineCommand(wiresim::PtySimulator& sim, const std::string& line) {
    // Claims every line whose first word is "line", even a malformed one, which gets the help
    // text. main then goes on to the next line, so a mistyped line command never reaches a
    // family's own commands.
    std::istringstream in(line);
    std::string word, how;
    in >> word >> how;
    if (word != "line")
        return false;
    using Hostile = wiresim::PtySimulator::Hostile;
    // Handled before the numeric arguments are collected below, because its first argument is a
    // word and would be refused there as no number.
    if (how == "two-wire") {
        std::string on;
        in >> on;
        long turnaround = 2;
        std::string ms;
        // A missing MS makes the extraction fail, which keeps the 2 ms set above. A word that is
        // there must be a number of at least 0: "line two-wire on 5" sets 5 ms, "line two-wire on
        // x" prints the help and leaves the line as it was.
        if ((on == "on" || on == "off") && (!(in >> ms) || (Number(ms, turnaround) && turnaround >= 0))) {
            sim.SetTwoWire(on == "on", std::chrono::milliseconds(turnaround));
            std::printf("two-wire %s, %d collisions\n", on.c_str(), sim.Collisions());
        } else {
            std::printf("%s", kLineHelp);
        }
        // Standard output is fully buffered when it is a pipe or a file, so without the flush a
        // script that drives the simulator would wait for an answer still sitting in the buffer.
        // The other command functions flush for the same reason.
        std::fflush(stdout);
        return true;
    }
    if (how == "collisions") {
        std::printf("two-wire %s, %d collisions\n", sim.TwoWire() ? "on" : "off", sim.Collisions());
        std::fflush(stdout);
        return true;
    }
    // The remaining commands take only numbers of at least 0. They are gathered first, and the
    // branches below then choose by the command word and by how many numbers came.
    std::vector<long> n;
    for (std::string arg; in >> arg;) {
        long value = 0;
        if (!Number(arg, value) || value < 0) {
            // Clearing the numbers alone would not do: "line calm x" would then look like a plain
            // "line calm" and be carried out. With the command word cleared as well, no branch
            // matches and the help is printed.
            n.clear();
            how.clear();
            break;
        }
        n.push_back(value);
    }
    // EVERY stands at a different place in each command, so the caller gives its index: "line
    // corrupt 3" has it at 0, "line late 150 3" at 1, after the delay of 150 ms. Left out, it is 1
    // and each answer is affected.
    auto every = [&](size_t at) { return n.size() > at ? static_cast<int>(n[at]) : 1; };
    if ((how == "corrupt" || how == "half" || how == "silent") && n.size() <= 1)
        sim.SetHostile(how == "corrupt" ? Hostile::Corrupt
                       : how == "half"  ? Hostile::HalfFrame
                                        : Hostile::Silent,
                       -1, every(0));
    else if (how == "late" && (n.size() == 1 || n.size() == 2))
        sim.SetHostile(Hostile::Late, -1, every(1), std::chrono::milliseconds(n[0]));
    else if (how == "slow" && n.size() == 1)
        sim.SetByteDelay(std::chrono::microseconds(n[0]));
    else if (how == "speed" && n.size() == 1)
        sim.SetLineSpeed(static_cast<int>(n[0]));
    else if (how == "calm" && n.empty())
        sim.Calm();
    else
        std::printf("%s", kLineHelp);
    std::fflush(stdout);
    return true;
}

// One command line for the simulated Tarvik drives; false to stop.
bool RunCommand(wiresim::TarvikDriveSim& sim, const std::string& line) {
    using wiresim::TarvikParameter;
    // Returns false for "quit" alone; a line that is not understood prints the help and returns
    // true, so a typing error does not end the simulator. The branches check argument count and
    // form before they index args or n, and a new branch must do so too.
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::vector<std::string> args;
    for (std::string word; in >> word;)
        args.push_back(word);
    // n runs parallel to args: n[i] is the value of args[i] if that word is a number. The branches
    // that don't ask for numeric test the single words they need with Number again.
    std::vector<long> n(args.size());
    // True also when there are no arguments, which is what lets "pull" and "powerup" share one
    // condition between their forms with and without a number.
    bool numeric = true;
    // Number stands before the && so that it runs for every word. The other way round, the first
    // word that is no number would stop the conversion, and the later entries of n would stay 0.
    for (size_t i = 0; i < args.size(); ++i)
        numeric = Number(args[i], n[i]) && numeric;

    if (command.empty()) {
        return true;
    } else if (command == "quit") {
        return false;
    } else if (command == "list") {
        for (const TarvikParameter& p : wiresim::TarvikParameters())
            std::printf("%4d %-28s %d byte(s) x%d\n", p.number, p.name, p.size, p.entries);
    } else if (command == "get" && (args.size() == 2 || args.size() == 3) && numeric) {
        // The lookup gives null for a number missing from the parameter table, so that case must
        // be answered before p->kind is read. The kind then decides how the value is fetched and
        // printed; a text ignores the index.
        const TarvikParameter* p = wiresim::FindTarvikParameter(static_cast<int>(n[1]));
        const auto node = static_cast<uint8_t>(n[0]);
        if (!p)
            std::printf("no parameter %ld\n", n[1]);
        else if (p->kind == TarvikParameter::Kind::Text)
            std::printf("\"%s\"\n", sim.Text(node, p->number).c_str());
        else {
            // The drive's value comes as 32 raw bits whatever its kind, and a Float is only
            // reinterpreted, not converted: the bits 0x3FC00000 print as "1.5 (0x3FC00000)".
            // Without an INDEX, entry 0 is read.
            uint32_t bits = sim.Value(node, p->number, args.size() == 3 ? static_cast<int>(n[2]) : 0);
            if (p->kind == TarvikParameter::Kind::Float)
                std::printf("%g (0x%08X)\n", std::bit_cast<float>(bits), bits);
            else
                std::printf("%u (0x%X)\n", bits, bits);
        }
    } else if (command == "set" && (args.size() == 3 || args.size() == 4) && Number(args[0], n[0]) &&
               Number(args[1], n[1])) {
        // Only node and parameter had to be numbers to get here, because the parameter's kind
        // decides what the value may be. A Float given without an index is turned into its bit
        // pattern, 1.5 into 0x3FC00000, the form in which "get" reads it back.
        const TarvikParameter* p = wiresim::FindTarvikParameter(static_cast<int>(n[1]));
        // The value is the last word in both forms, and the third word is read as an index only
        // when there are four: after node and parameter, "7" sets entry 0 to 7, and "2 7" sets
        // entry 2 to 7.
        long index = 0, value = 0;
        if (!p)
            std::printf("no parameter %ld\n", n[1]);
        else if (p->kind == TarvikParameter::Kind::Text)
            sim.SetText(static_cast<uint8_t>(n[0]), p->number, line.substr(line.find(args[2])));
        else if (p->kind == TarvikParameter::Kind::Float && args.size() == 3)
            sim.SetValue(static_cast<uint8_t>(n[0]), p->number, 0,
                         std::bit_cast<uint32_t>(std::stof(args[2])));
        else if ((args.size() == 4 && !Number(args[2], index)) || !Number(args.back(), value))
            std::printf("%s", kHelp);
        else
            sim.SetValue(static_cast<uint8_t>(n[0]), p->number, static_cast<int>(index),
                         static_cast<uint32_t>(value));
    } else if (command == "refuse" && (args.size() == 2 || args.size() == 3) && numeric) {
        sim.Refuse(static_cast<uint8_t>(n[0]), static_cast<int>(n[1]),
                   args.size() == 3 ? static_cast<int>(n[2]) : 1);
    } else if (command == "pull" && args.size() <= 1 && numeric) {
        // Without REPLIES the count is 0, so no further answer is let through before the cable is
        // out.
        sim.PullCable(args.empty() ? 0 : static_cast<int>(n[0]));
    } else if (command == "cut" && args.empty()) {
        sim.PullCableMidReply();
    } else if (command == "plug" && args.empty()) {
        sim.PlugCable();
    } else if (command == "reset" && args.size() == 1 && numeric) {
        sim.Reset(static_cast<uint8_t>(n[0]));
    } else if (command == "fault" && args.size() == 2 && numeric && n[1] >= 1 && n[1] <= 255) {
        // The range 1 to 255 was checked in the condition, before the number is narrowed. Unlike
        // the input, boot and recovery commands, this one needs no play looked up on the
        // simulator, as Raise is given the simulator itself.
        wiresim::TarvikFaultPlay::Raise(sim, static_cast<uint8_t>(n[0]), static_cast<int>(n[1]));
    } else if (command == "input" && args.size() == 3 && Number(args[0], n[0]) && Number(args[1], n[1]) &&
               (args[2] == "on" || args[2] == "off") && n[1] >= 1 && n[1] <= 8) {
        // FindPlay can give null, in which case the command is accepted and changes nothing,
        // without a message. The boot, sercos, lost, powerdown and powerup commands below behave
        // the same way.
        if (auto* inputs = sim.FindPlay<wiresim::TarvikInputsPlay>())
            inputs->SetInput(static_cast<uint8_t>(n[0]), static_cast<int>(n[1]), args[2] == "on");
    } else if (command == "boot" && args.size() == 1 && numeric) {
        if (auto* boot = sim.FindPlay<wiresim::TarvikBootPlay>())
            boot->SetBootMode(static_cast<uint8_t>(n[0]), true);
    } else if (command == "sercos" && args.size() == 1 && numeric) {
        if (auto* inputs = sim.FindPlay<wiresim::TarvikInputsPlay>())
            inputs->AddSercosCard(static_cast<uint8_t>(n[0]));
    } else if ((command == "lost" || command == "powerdown") && args.empty()) {
        // These two take no node, because the recovery play stands for a single drive, the one the
        // help text places at node 254. They share a branch as both need that play and no
        // arguments.
        if (auto* recovery = sim.FindPlay<wiresim::TarvikRecoveryPlay>()) {
            if (command == "lost")
                recovery->SetLost(true);
            else
                recovery->PowerDown();
        }
    } else if (command == "powerup" && args.size() <= 1 && numeric && (args.empty() || n[0] >= 0)) {
        // n is empty when no argument was given, so the condition has to test args.empty() before
        // it looks at n[0]; the same test then picks the play's default window over a time in
        // milliseconds.
        if (auto* recovery = sim.FindPlay<wiresim::TarvikRecoveryPlay>())
            recovery->PowerUp(args.empty() ? wiresim::TarvikRecoveryPlay::kWindow
                                           : std::chrono::milliseconds(n[0]));
    } else {
        std::printf("%s", kHelp);
    }
    std::fflush(stdout);
    return true;
}

// One command line for the simulated drives of one STX/ETX family (prefix "fenwa-" or "zelna-",
// zelna given for the Zelna drives); false when it is none of theirs.
bool RunStxCommand(wiresim::StxDriveSim& sim, const std::string& prefix, wiresim::ZelnaDriveSim* zelna,
                   const std::string& line) {
    // Serves both families with one set of commands. The zelna pointer does double duty: it gives
    // access to what only Zelna drives have, and being null it marks the Fenwa family, which
    // changes the number base, the list and the refusals allowed.
    std::istringstream in(line);
    std::string word;
    in >> word;
    // rfind with position 0 can match only at the start of the word, so this asks whether the word
    // begins with the prefix. A false return leaves the line to the other families; once the
    // prefix fits, the line is claimed whatever follows.
    if (word.rfind(prefix, 0) != 0)
        return false;
    const std::string command = word.substr(prefix.size());
    std::vector<std::string> args;
    for (std::string arg; in >> arg;)
        args.push_back(arg);
    long node = 0, number = 0, count = 1;
    // Every branch that uses n requires hasNode in its condition, and that is what makes the
    // narrowing to uint8_t below exact. A new branch for one node has to ask for it as well.
    const bool hasNode = !args.empty() && Number(args[0], node) && node >= 0 && node <= 255;
    const auto n = static_cast<uint8_t>(node);
    // A parameter number in the family's notation.
    auto parameter = [&](const std::string& text) {
        // Besides giving its verdict, this stores the result in number, so it must run in a
        // branch's condition before the branch uses number. The word "10" means 16 for a Fenwa
        // drive and 10 for a Zelna drive, matching the numbers that the list command prints.
        char* end = nullptr;
        number = std::strtol(text.c_str(), &end, zelna ? 10 : 16);
        return !text.empty() && *end == 0;
    };
    // The text argument: the rest of the line after the number, blanks kept.
    auto rest = [&](size_t index) {
        // Walks the line word by word, since args has lost the blanks between words. For
        // "fenwa-set 1 10 some  text" and index 2, at moves from 0 past "1" to 12, past "10" to
        // 15, and stops at the start of "some"; the result is "some  text". Searching on from at
        // keeps an earlier, equal word from being taken for a later one.
        size_t at = 0;
        for (size_t i = 0; i <= index && at != std::string::npos; ++i)
            at = line.find_first_not_of(' ', line.find(args[i], at) + (i < index ? args[i].size() : 0));
        return at == std::string::npos ? std::string() : line.substr(at);
    };
    // Tested with !zelna first, so the plain "list" branch after it is reached for Zelna drives
    // only. Fenwa numbers are printed in hexadecimal and Zelna numbers in decimal, so a number can
    // be typed back as it was listed.
    if (command == "list" && !zelna) {
        for (const wiresim::FenwaParameter& p : wiresim::FenwaParameters())
            std::printf("SET%03X %-34s \"%s\"\n", p.number, p.name, p.initial);
        for (const wiresim::FenwaMonitor& m : wiresim::FenwaMonitors())
            std::printf("MDM%02X  %-34s \"%s\"\n", m.number, m.name, m.initial);
    } else if (command == "list") {
        for (const wiresim::ZelnaParameter& p : wiresim::ZelnaParameters())
            std::printf("SET%03d %-34s \"%s\"\n", p.row.number, p.row.name, p.initial.c_str());
        for (const wiresim::ZelnaParameter& p : wiresim::ZelnaExtendedParameters())
            std::printf("XET%04d %-34s \"%s\"\n", p.row.number, p.row.name, p.initial.c_str());
        for (const wiresim::ZelnaMonitor& m : wiresim::ZelnaMonitors())
            std::printf("MDM%02d  \"%s\"\n", m.number, m.initial.c_str());
    } else if (command == "get" && args.size() == 2 && hasNode && parameter(args[1])) {
        std::printf("\"%s\"\n", sim.Parameter(n, static_cast<int>(number)).c_str());
    } else if ((command == "set" || command == "monitor") && args.size() >= 3 && hasNode &&
               parameter(args[1])) {
        if (command == "set")
            sim.SetParameter(n, static_cast<int>(number), rest(2));
        else
            sim.SetMonitor(n, static_cast<int>(number), rest(2));
    } else if (zelna && command == "xget" && args.size() == 2 && hasNode && parameter(args[1])) {
        // The branches for Zelna drives test the pointer first, so it is never followed when null,
        // and a word such as "fenwa-xget" falls through to the help.
        std::printf("\"%s\"\n", zelna->ExtendedParameter(n, static_cast<int>(number)).c_str());
    } else if (zelna && command == "xset" && args.size() >= 3 && hasNode && parameter(args[1])) {
        zelna->SetExtendedParameter(n, static_cast<int>(number), rest(2));
    } else if (zelna && command == "boot" && args.size() == 1 && hasNode) {
        zelna->SetBootMode(n, true);
    } else if (zelna && command == "product" && args.size() == 2 && hasNode) {
        zelna->SetProductCode(n, args[1]);
    } else if (command == "status" && args.size() == 1 && hasNode) {
        std::printf("\"%s\"\n", sim.Status(n).c_str());
    } else if (command == "jog" && args.size() == 1 && hasNode) {
        std::printf("\"%s\" %d\n", sim.Jog(n).c_str(), sim.JogCount(n));
    } else if ((command == "enable" || command == "silent") && args.size() == 2 && hasNode &&
               (args[1] == "on" || args[1] == "off")) {
        if (command == "enable")
            sim.SetEnabled(n, args[1] == "on");
        else
            sim.SetSilent(n, args[1] == "on");
    } else if (command == "fault" && args.size() == 2 && hasNode && args[1].size() == 3) {
        // The condition lets through only codes of exactly three characters, the length of E22,
        // W01 and RDY; any other length prints the help.
        sim.SetFault(n, args[1]);
    } else if (command == "version" && args.size() == 2 && hasNode) {
        sim.SetVersion(n, args[1]);
    } else if (command == "busy" && args.size() == 2 && hasNode && Number(args[1], count)) {
        sim.SetBusyReads(n, static_cast<int>(count));
    } else if (command == "refuse" && (args.size() == 1 || args.size() == 2) &&
               (args.size() == 1 || Number(args[1], count))) {
        namespace sym = wiresim::symbol;
        // 0 serves as the mark for a word that names no refusal and leads to the help. Since &&
        // binds tighter than the conditional operator, "can" is matched only when the Zelna drives
        // are given. Without TIMES, count still holds its initial 1.
        const uint8_t status = args[0] == "gs"             ? sym::GS
                               : args[0] == "rs"           ? sym::RS
                               : args[0] == "us"           ? sym::US
                               : args[0] == "can" && zelna ? sym::CAN
                                                           : 0;
        if (!status)
            std::printf("%s", kStxHelp);
        else
            sim.MisbehaveStatus(status, static_cast<int>(count));
    } else if (command == "pull" && args.empty()) {
        sim.PullCable();
    } else if (command == "plug" && args.empty()) {
        sim.PlugCable();
    } else if (command == "reset" && args.size() == 1 && hasNode) {
        sim.FactoryReset(n);
    } else {
        std::printf("%s", kStxHelp);
    }
    std::fflush(stdout);
    return true;
}

// The commands of the Merrix drives.
const char kMerrixHelp[] =
    "Merrix drives (numbers decimal or 0x...):\n"
    "  merrix-get NODE CLASS INSTANCE ATTRIBUTE        an attribute's bytes (and as a 32-bit number)\n"
    "  merrix-set NODE CLASS INSTANCE ATTRIBUTE VALUE  a 32-bit value\n"
    "  merrix-text NODE CLASS INSTANCE ATTRIBUTE TEXT  a text\n"
    "  merrix-instances NODE CLASS                     the instances of a class\n"
    "  merrix-services NODE                            the class services the drive took\n"
    "  merrix-files NODE                               the directories and files of its file system\n"
    "  merrix-faultlog NODE SECONDS FAULT...           the fault log, entry 0 first\n"
    "  merrix-fail CODE [TIMES]                        refuse the next requests with a drive error code\n"
    "  merrix-pull [CHUNKS] | merrix-plug              pull the cable (after CHUNKS more file chunks),\n"
    "                                                  put it back\n"
    "  merrix-lose [CHUNKS]                            the drive writes the file chunk after CHUNKS more,\n"
    "                                                  then the cable is pulled before its answer\n"
    "  merrix-lose-to CLASS SERVICE [SKIP]             the drive carries out the request of that class\n"
    "                                                  service after SKIP more, then the cable is pulled\n"
    "                                                  before its answer\n"
    "  merrix-handles NODE                             the file and find handles the drive holds open\n"
    "  merrix-boot NODE [BOOTVERSION]                  only the boot code runs (boot version 8: series 2)\n"
    "  merrix-run NODE                                 the main firmware runs again\n"
    "  merrix-firmware NODE VERSION                    the main firmware's version (0x010A00 is 1.10)\n"
    "  merrix-flash NODE                               erases, writes, restarts and the words held\n"
    "  merrix-erase-fail NODE | merrix-erase-busy NODE READS\n"
    "                                                  the next erase fails; erases stay busy READS status\n"
    "                                                  reads (-1: for good)\n"
    "  merrix-input NODE INPUT 0|1                     digital input 1 to 16 off or on\n"
    "  merrix-outputs NODE                             the states of outputs 1 to 8\n"
    "  merrix-fault NODE FAULT SECONDS                 the fault strikes: its flag, the drive's fault and\n"
    "                                                  count, a log entry at the front\n";

// One command line for the simulated Merrix drives; false when it is none of theirs.
bool RunMerrixCommand(wiresim::MerrixDriveSim& sim, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word.rfind("merrix-", 0) != 0)
        return false;
    // 7 is the length of "merrix-", so "merrix-get" leaves "get".
    const std::string command = word.substr(7);
    std::vector<std::string> args;
    for (std::string arg; in >> arg;)
        args.push_back(arg);
    std::vector<long> n(args.size());
    // The count stops at the first word that is no number, so numbers == args.size() means that
    // all arguments are numeric. The text command asks for at least 4 instead of exactly 4,
    // because its text may itself begin with a number: with "500 rpm" as the text, numbers is 5.
    size_t numbers = 0; // leading numeric arguments
    while (numbers < args.size() && Number(args[numbers], n[numbers]))
        ++numbers;
    // Indexes n without a check of its own, so each branch must have made sure of the argument
    // count in its condition first.
    auto u8 = [&](size_t i) { return static_cast<uint8_t>(n[i]); };
    if (command == "get" && args.size() == 4 && numbers == 4) {
        const wiresim::Bytes value = sim.Attribute(u8(0), u8(1), u8(2), u8(3));
        for (uint8_t b : value)
            std::printf("%02X ", b);
        std::printf("(%u)\n", sim.Long(u8(0), u8(1), u8(2), u8(3)));
    } else if (command == "set" && args.size() == 5 && numbers == 5) {
        // A negative VALUE is taken as its 32-bit pattern, so -1 is stored as 0xFFFFFFFF.
        sim.SetLong(u8(0), u8(1), u8(2), u8(3), static_cast<uint32_t>(n[4]));
    } else if (command == "text" && args.size() >= 5 && numbers >= 4) {
        const size_t at =
            line.find_first_not_of(' ', line.find(args[4], line.find(args[3]) + args[3].size()));
        sim.SetText(u8(0), u8(1), u8(2), u8(3), line.substr(at));
    } else if (command == "instances" && args.size() == 2 && numbers == 2) {
        for (uint8_t instance : sim.Instances(u8(0), u8(1)))
            std::printf("%d ", instance);
        std::printf("\n");
    } else if (command == "services" && args.size() == 1 && numbers == 1) {
        for (const wiresim::Bytes& request : sim.Services(u8(0))) {
            // A recorded request is one byte string: class, service and instance in its first
            // three bytes, then the service's data, which is why the loop below starts at 3.
            std::printf("class %d service %d instance %d data", request[0], request[1], request[2]);
            for (size_t i = 3; i < request.size(); ++i)
                std::printf(" %02X", request[i]);
            std::printf("\n");
        }
    } else if (command == "files" && args.size() == 1 && numbers == 1) {
        // A negative size marks a directory, which is printed with a slash at its end and no size.
        for (const auto& [path, size] : sim.Entries(u8(0))) {
            if (size < 0)
                std::printf("%s/\n", path.c_str());
            else
                std::printf("%s %ld\n", path.c_str(), size);
        }
    } else if (command == "faultlog" && args.size() >= 1 && numbers == args.size() && args.size() % 2 == 1) {
        // The odd argument count required above is the node plus whole pairs of SECONDS and FAULT:
        // "1 10 5 20 7" gives node 1 the entries {10, 5} and {20, 7}, in that order. A node alone
        // hands over an empty log.
        std::vector<std::pair<int32_t, uint32_t>> entries;
        for (size_t i = 1; i + 1 < args.size(); i += 2)
            entries.emplace_back(static_cast<int32_t>(n[i]), static_cast<uint32_t>(n[i + 1]));
        sim.SetFaultLog(u8(0), std::move(entries));
    } else if (command == "fail" && (args.size() == 1 || args.size() == 2) && numbers == args.size()) {
        sim.Fail(static_cast<int32_t>(n[0]), args.size() == 2 ? static_cast<int>(n[1]) : 1);
    } else if (command == "pull" && args.size() <= 1 && numbers == args.size()) {
        if (args.empty())
            sim.PullCable();
        else
            sim.PullCableAfterChunks(static_cast<int>(n[0]));
    } else if (command == "lose" && args.size() <= 1 && numbers == args.size()) {
        // The same mechanism as "lose-to" below, with class and service fixed to the file write.
        // CHUNKS is the number of such writes that are still answered; without it the very next
        // one loses its answer.
        sim.PullCableBeforeReplyTo(static_cast<uint8_t>(merrix::kFileType), merrix::fileservice::kWrite,
                                   args.empty() ? 0 : static_cast<int>(n[0]));
    } else if (command == "lose-to" && (args.size() == 2 || args.size() == 3) && numbers == args.size()) {
        sim.PullCableBeforeReplyTo(u8(0), u8(1), args.size() == 3 ? static_cast<int>(n[2]) : 0);
    } else if (command == "handles" && args.size() == 1 && numbers == 1) {
        std::printf("%d\n", sim.OpenHandles(u8(0)));
    } else if (command == "plug" && args.empty()) {
        sim.PlugCable();
    } else if (command == "boot" && (args.size() == 1 || args.size() == 2) && numbers == args.size()) {
        // The version is touched only when given, and before the boot mode is switched on;
        // "merrix-boot NODE" alone keeps the version the drive already has.
        if (args.size() == 2)
            sim.SetBootVersion(u8(0), u8(1));
        sim.SetBootMode(u8(0), true);
    } else if (command == "run" && args.size() == 1 && numbers == 1) {
        sim.SetBootMode(u8(0), false);
    } else if (command == "firmware" && args.size() == 2 && numbers == 2) {
        sim.SetFirmware(u8(0), static_cast<uint32_t>(n[1]));
    } else if (command == "flash" && args.size() == 1 && numbers == 1) {
        std::printf("%s, %zu erases, %d writes, %d restarts, %zu words\n",
                    sim.IsBootMode(u8(0)) ? "boot code" : "main firmware", sim.Erases(u8(0)).size(),
                    sim.Writes(u8(0)), sim.Restarts(u8(0)), sim.FlashWords(u8(0)).size());
    } else if (command == "erase-fail" && args.size() == 1 && numbers == 1) {
        sim.FailNextErase(u8(0));
    } else if (command == "erase-busy" && args.size() == 2 && numbers == 2) {
        sim.SetEraseBusy(u8(0), static_cast<int>(n[1]));
    } else if (auto* io = sim.FindPlay<wiresim::MerrixIoPlay>();
               io && command == "input" && args.size() == 3 && numbers == 3) {
        // io is declared in the condition above and stays in scope for the rest of the chain, so
        // the outputs and fault branches must come after this one. If the play is not there, all
        // three commands end in the help. Any value other than 0 switches the input on.
        io->SetInput(u8(0), static_cast<int>(n[1]), n[2] != 0);
    } else if (io && command == "outputs" && args.size() == 1 && numbers == 1) {
        for (int k = 1; k <= 8; ++k)
            std::printf("%d:%s ", k, io->Output(u8(0), k) ? "on" : "off");
        std::printf("\n");
    } else if (io && command == "fault" && args.size() == 3 && numbers == 3) {
        io->Raise(u8(0), static_cast<uint32_t>(n[1]), static_cast<int32_t>(n[2]));
    } else {
        std::printf("%s", kMerrixHelp);
    }
    std::fflush(stdout);
    return true;
}

} // namespace

// Reads the families and nodes, builds one simulator, names its drives and only then prints the
// device path, so whoever waits for the path finds the drives already named. After that this
// thread serves commands, while the signals that end the program are left to a thread of their
// own.
int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    // Before any simulator thread starts, so they all inherit the mask.
    const sigset_t ending = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    // The drives' pauses go in short sleeps, and each sleep's slack adds up: an answer asked to be
    // 250 ms late came about 300 ms late, past a Merrix drive's gap.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const std::string protocol = argv[1];
    std::set<uint8_t> nodes, fenwaNodes, zelnaNodes, merrixNodes;
    // Points to the set that takes the node numbers that follow. It starts at the protocol's own
    // nodes, and each guest option moves it on: "tarvik 1 2 --fenwa 3" puts 1 and 2 into nodes and
    // 3 into fenwaNodes.
    std::set<uint8_t>* into = &nodes;
    bool mixed = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // The options count only for tarvik. With another protocol they go on to the number check
        // below, where strtol can't read them, and end in the usage text.
        if ((arg == "--fenwa" || arg == "--zelna" || arg == "--merrix") && protocol == "tarvik") {
            std::set<uint8_t>* guests = arg == "--fenwa"   ? &fenwaNodes
                                        : arg == "--zelna" ? &zelnaNodes
                                                           : &merrixNodes;
            // An option is refused when its set is already being filled or already holds nodes, so
            // "--fenwa 3 --fenwa 4" and "--fenwa 3 --zelna 4 --fenwa 5" both end in the usage
            // text.
            if (into == guests || !guests->empty())
                return Usage();
            into = guests;
            mixed = true;
            continue;
        }
        char* end = nullptr;
        // Base 10 is fixed here, unlike in Number: "010" is node 10, and "0x10" is refused because
        // strtol stops at the x. The range check makes the narrowing to uint8_t below exact.
        long node = std::strtol(argv[i], &end, 10);
        if (*end || node < 0 || node > 255)
            return Usage();
        into->insert(static_cast<uint8_t>(node));
    }
    // This holds on a shared line too: "tarvik --fenwa 3" runs a Tarvik drive at node 1 beside the
    // Fenwa drive at node 3. Guest families have no such default, so options without a single node
    // among them are refused next.
    if (nodes.empty())
        nodes.insert(1);
    if (mixed && fenwaNodes.empty() && zelnaNodes.empty() && merrixNodes.empty())
        return Usage();

    // sim owns the simulator. The four pointers after it only look into the same object, and those
    // that are not null decide which commands are served. For noxel and halvo all four stay null,
    // so standard input is not read at all, not even for "line" commands.
    std::unique_ptr<wiresim::PtySimulator> sim;
    wiresim::TarvikDriveSim* tarvik = nullptr;
    wiresim::FenwaDriveSim* fenwa = nullptr;
    wiresim::ZelnaDriveSim* zelna = nullptr;
    wiresim::MerrixDriveSim* merrix = nullptr;
    if (protocol == "tarvik" && mixed) {
        auto drives = std::make_unique<wiresim::Started<wiresim::MixedLineSim>>(nodes, fenwaNodes, zelnaNodes,
                                                                                merrixNodes);
        // The pointers must be taken before the move into sim, which leaves drives empty. The
        // mixed line is itself the Tarvik simulator and holds the other three, so all of them are
        // set here, even for a family that was given no nodes.
        tarvik = drives.get();
        fenwa = &drives->Fenwa();
        zelna = &drives->Zelna();
        merrix = &drives->Merrix();
        sim = std::move(drives);
    } else if (protocol == "tarvik") {
        auto drives = std::make_unique<wiresim::Started<wiresim::TarvikDriveSim>>(nodes);
        tarvik = drives.get();
        sim = std::move(drives);
    } else if (protocol == "noxel")
        sim = std::make_unique<wiresim::Started<wiresim::NoxelDriveSim>>(nodes);
    else if (protocol == "halvo")
        sim = std::make_unique<wiresim::Started<wiresim::HalvoSlaveSim>>(nodes);
    else if (protocol == "fenwa") {
        auto drives = std::make_unique<wiresim::Started<wiresim::FenwaDriveSim>>(nodes);
        fenwa = drives.get();
        sim = std::move(drives);
    } else if (protocol == "zelna") {
        auto drives = std::make_unique<wiresim::Started<wiresim::ZelnaDriveSim>>(nodes);
        zelna = drives.get();
        sim = std::move(drives);
    } else if (protocol == "merrix") {
        auto drives = std::make_unique<wiresim::Started<wiresim::MerrixDriveSim>>(nodes);
        merrix = drives.get();
        sim = std::move(drives);
    } else
        return Usage();

    // Each drive carries a name of its own, as a plant's drives do: its family and node.
    const auto name = [](const char* family, uint8_t node) { return family + (" " + std::to_string(node)); };
    if (tarvik)
        for (uint8_t node : nodes)
            tarvik->SetText(node, wiresim::tarvikparam::kDriveName, name("Tarvik", node));
    // On a shared line the family's nodes are in its own set, otherwise they are in nodes. The
    // empty set keeps the body from running while fenwa is null. The two loops below work the same
    // way.
    for (uint8_t node : fenwa ? (mixed ? fenwaNodes : nodes) : std::set<uint8_t>{})
        fenwa->SetParameter(node, stx::attr::kDriveName, name("Fenwa", node));
    for (uint8_t node : zelna ? (mixed ? zelnaNodes : nodes) : std::set<uint8_t>{})
        zelna->SetParameter(node, stx::attr::kDriveName, name("Zelna", node));
    for (uint8_t node : merrix ? (mixed ? merrixNodes : nodes) : std::set<uint8_t>{})
        merrix->SetText(node, static_cast<uint8_t>(merrix::kDriveType), 1,
                        static_cast<uint8_t>(merrix::attr::kName), name("Merrix", node));

    // The set is captured by value, because a detached thread must not depend on a variable of
    // main. sigwait takes a pending signal only because the mask set above keeps it from being
    // delivered. _Exit runs no destructors and does not flush stdio, hence the flush before it.
    std::thread([ending] {
        int signal = 0;
        sigwait(&ending, &signal);
        std::fflush(stdout);
        // The pseudo-terminal and the threads go with the process.
        std::_Exit(0);
    }).detach();
    // The first line on standard output. The flush hands it over at once, also when a script reads
    // it through a pipe.
    std::printf("%s\n", sim->Path().c_str());
    std::fflush(stdout);
    // Commands while standard input lasts (a terminal); then, or without one, serve until stopped.
    if (tarvik || fenwa || zelna || merrix) {
        for (std::string line; std::getline(std::cin, line);) {
            std::string word;
            std::istringstream(line) >> word;
            // The prefixed and "line" commands are offered before the Tarvik drives' RunCommand,
            // as that one accepts any line and would answer a word such as "fenwa-get" with its
            // own help.
            if (RunLineCommand(*sim, line))
                continue;
            // "help" is put together from several places: the line's and the Merrix text here, the
            // Tarvik text from RunCommand, which doesn't know the word, and the Fenwa and Zelna
            // text at the end of the loop.
            if (word == "help")
                std::printf("%s", kLineHelp);
            if (word == "help" && merrix)
                std::printf("%s", kMerrixHelp);
            if (merrix && RunMerrixCommand(*merrix, line))
                continue;
            if (fenwa && RunStxCommand(*fenwa, "fenwa-", nullptr, line))
                continue;
            if (zelna && RunStxCommand(*zelna, "zelna-", zelna, line))
                continue;
            // The test for "quit" serves the families without Tarvik drives, where RunCommand is
            // not called. Returning from here destroys the simulator in the normal way, unlike the
            // end by a signal.
            if (word == "quit" || (tarvik && !RunCommand(*tarvik, line)))
                return 0;
            // Reached with a word nobody took. "help" is left out because its text was printed
            // above, and with Tarvik drives on the line RunCommand has already answered.
            if (merrix && !tarvik && !fenwa && !zelna && word != "help" && !word.empty()) {
                std::printf("%s", kMerrixHelp);
                std::fflush(stdout);
            }
            // On "help" the text is always added. For an unknown word it is printed only without
            // Tarvik drives, as RunCommand would already have printed its own help.
            if ((fenwa || zelna) && !word.empty() && (word == "help" || !tarvik)) {
                std::printf("%s", kStxHelp);
                std::fflush(stdout);
            }
        }
    }
    // Reached when standard input has ended or was never read. pause returns after a signal
    // handler has run, so it is called again; the process ends through the waiting thread.
    for (;;)
        ::pause();
}
