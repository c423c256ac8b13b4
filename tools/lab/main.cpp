// tarvik-lab: the real scenes and components on a virtual clock, with no display.

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include <spdlog/spdlog.h>

#include "app/options.h"
#include "lab.h"

namespace lab {
// Declared here and not in lab.h, so the signature has to be kept in step with the definition by
// hand.
void AddCompanionsCommand(CLI::App& cli, int& status);  // companion_sheet.cpp
}

// Registers every command, parses once, then runs the one chosen. Most commands only fill their
// options during the parse and are started by the tests at the end; companions runs within the
// parse itself. Arguments that pass the parser but cannot be read afterwards end with status 2.
int main(int argc, char** argv) {
    // Messages below a warning are dropped, which keeps them out of the output of the commands.
    spdlog::set_level(spdlog::level::warn);
    // The assets beside the build, as the game finds them, unless the caller names others.
    if (const char* env = std::getenv("TARVIK_ASSETS"); !env || !*env)
        if (std::string assets = app::FindAssetFolder(argv[0]); !assets.empty())
            setenv("TARVIK_ASSETS", assets.c_str(), 1);
    // The asset folder is settled before this point because a command may run during the parse and
    // read the variable there. A variable that is set but empty counts as unset above, which is
    // why setenv is told to overwrite.
    CLI::App cli{"tarvik-lab: plays the real game headless and reports faults"};
    // Exactly one command must be given. None at all is a parse error, and the tests after the
    // parse can be tried in any order, since no two can hold at once.
    cli.require_subcommand(1);

    // The parser binds to these variables by reference and writes to them in parse, so they are
    // locals of main that outlive it. An option left out keeps the value set here or in the
    // struct.
    lab::ShotsOptions shots;
    // Sizes and seed ranges are taken as text and turned into numbers after the parse, once their
    // command is known to be the chosen one.
    std::string shotSize = "1280x720";
    auto* shotsCommand = cli.add_subcommand("shots", "A picture of every scene and window");
    shotsCommand->add_option("folder", shots.folder, "Where the pictures go")->required();
    shotsCommand->add_option("--size", shotSize, "WxH");
    shotsCommand->add_option("--lang", shots.language, "en or ru")->check(CLI::IsMember({"en", "ru"}));

    // Takes no status variable, as this command ends the program itself when given.
    lab::AddOnlineCommand(cli);

    lab::SideOptions side;
    std::string sideSeeds = "1-1";
    auto* sideCommand = cli.add_subcommand("side", "Random moves, undos and returns in the side games");
    sideCommand->add_option("--game", side.game, "2048, blocks, klondike or spider")
        ->required()
        ->check(CLI::IsMember({"2048", "blocks", "klondike", "spider"}));
    sideCommand->add_option("--difficulty", side.difficulty, "1 (hardest) .. 4")->check(CLI::Range(1, 4));
    sideCommand->add_option("--seeds", sideSeeds, "A-B");
    sideCommand->add_option("--actions", side.actions, "Actions a run");
    sideCommand->add_flag("--verbose", side.verbose, "A line a run on how far the game got");

    lab::MonkeyOptions monkey;
    std::string monkeySeeds = "1-1", monkeyServer = "all";
    auto* monkeyCommand = cli.add_subcommand("monkey", "Random taps and drags over the whole application");
    monkeyCommand->add_option("--seeds", monkeySeeds, "A-B");
    monkeyCommand->add_option("--minutes", monkey.minutes, "Game minutes a run")->check(CLI::PositiveNumber);
    monkeyCommand
        ->add_option("--server", monkeyServer,
                     "none, server (or api), flaky (or failing), hostile, or all (the first three)")
        ->check(CLI::IsMember({"none", "server", "api", "flaky", "failing", "hostile", "all"}));
    monkeyCommand->add_option("--jobs", monkey.jobs, "Runs at once")->check(CLI::Range(1, 64));
    monkeyCommand->add_option("--stall", monkey.stallSeconds, "Seconds a frame may take")
        ->check(CLI::PositiveNumber);
    monkeyCommand->add_flag("--verbose", monkey.verbose, "A line a run on how far it got");
    monkeyCommand->add_flag("--trace", monkey.trace, "A line a tap or drag, on standard error");

    lab::MemoryOptions memory;
    auto* memoryCommand = cli.add_subcommand("memory", "Every scene loaded many times: nothing may pile up");
    memoryCommand->add_option("--loads", memory.loads, "Loads of each scene")->check(CLI::Range(11, 100000));

    lab::BenchOptions bench;
    auto* benchCommand = cli.add_subcommand("bench", "The figures of docs/performance.md");
    benchCommand->add_option("--only", bench.only, "benchmarks, start, processor or scenes")
        ->check(CLI::IsMember({"benchmarks", "start", "processor", "scenes"}));
    // The bounds are doubles to match the field, so a value such as 2.5 is accepted.
    benchCommand->add_option("--seconds", bench.seconds, "Seconds of processor time measured a screen")
        ->check(CLI::Range(1.0, 600.0));
    benchCommand->add_option("--starts", bench.startRuns, "Starts of each program")
        ->check(CLI::Range(1, 100));
    benchCommand->add_option("--frames", bench.frames, "Frames measured a scene")
        ->check(CLI::Range(10, 100000));

    // -1 means the command did not run. Its callback overwrites this with an exit status, so any
    // value from 0 up says that it has.
    int companionsStatus = -1;
    lab::AddCompanionsCommand(cli, companionsStatus);

    lab::TableOptions table;
    std::string tableSeeds = "1";
    auto* tableCommand = cli.add_subcommand("table", "Series of card games, seat 1 by random legal moves");
    tableCommand->add_option("--variant", table.variant, "Variant id")->required()->check(CLI::Range(1, 20));
    tableCommand->add_option("--seats", table.seats, "Seats")->required()->check(CLI::Range(2, 4));
    tableCommand->add_option("--difficulty", table.difficulty, "1 devil .. 4 noob")
        ->required()
        ->check(CLI::Range(1, 4));
    tableCommand->add_option("--seeds", tableSeeds, "A-B")->required();
    tableCommand->add_option("--rounds", table.rounds, "Games a seed")->check(CLI::Range(1, 1000));
    tableCommand->add_option("--trace", table.trace, "JSON Lines trace");
    // Kept apart from shotSize because both commands have a --size, each with its own default.
    std::string tableSize = "1280x720";
    tableCommand->add_option("--shots", table.shots, "A folder for pictures of the table now and then");
    tableCommand->add_option("--size", tableSize, "WxH of the pictures");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here as well: exit prints the help and returns 0, while for a
        // real mistake it prints the message and returns a code other than 0.
        return cli.exit(e);
    }
    // By now the companions command has done its work, so only its status is left to pass on.
    if (companionsStatus >= 0) return companionsStatus;
    // A command converts to true when it was given on the command line.
    if (*shotsCommand) {
        // Both numbers must be read: 1280x720 yields 2, while 1280 alone yields 1 and is refused
        // before any picture is made.
        if (std::sscanf(shotSize.c_str(), "%dx%d", &shots.width, &shots.height) != 2) {
            std::cerr << "tarvik-lab: --size wants WxH\n";
            return 2;
        }
        return lab::Shots(shots);
    }
    if (*sideCommand) {
        if (!lab::ParseSeeds(sideSeeds, side.seeds)) {
            std::cerr << "tarvik-lab: --seeds wants A-B\n";
            return 2;
        }
        return lab::Side(side);
    }
    // These two need no further conversion, because the parser has already written every value
    // into their options.
    if (*memoryCommand) return lab::Memory(memory);
    if (*benchCommand) return lab::Bench(bench);
    if (*monkeyCommand) {
        if (!lab::ParseSeeds(monkeySeeds, monkey.seeds)) {
            std::cerr << "tarvik-lab: --seeds wants A-B\n";
            return 2;
        }
        // One name may stand for several modes, and each seed runs once in each: all with two
        // seeds makes six runs.
        lab::ParseServerMode(monkeyServer, monkey.modes);
        return lab::Monkey(monkey);
    }
    if (*tableCommand) {
        if (!lab::ParseSeeds(tableSeeds, table.seeds)) {
            std::cerr << "tarvik-lab: --seeds wants A-B\n";
            return 2;
        }
        // The size is read whether or not --shots was given, so a malformed one stops the command
        // even when no pictures are wanted.
        if (std::sscanf(tableSize.c_str(), "%dx%d", &table.width, &table.height) != 2) {
            std::cerr << "tarvik-lab: --size wants WxH\n";
            return 2;
        }
        return lab::Table(table);
    }
    // Reached only if the chosen command matched none of the tests above, so a command added
    // without a branch or a callback status ends here with 2.
    return 2;
}
