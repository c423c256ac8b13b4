// tarvik-lab: the real scenes and components on a virtual clock, with no display.

#include <CLI/CLI.hpp>

#include <iostream>

#include <spdlog/spdlog.h>

#include "lab.h"

namespace lab {
void AddCompanionsCommand(CLI::App& cli, int& status);  // companion_sheet.cpp
}

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    CLI::App cli{"tarvik-lab: plays the real game headless and reports faults"};
    cli.require_subcommand(1);

    lab::ShotsOptions shots;
    std::string shotSize = "1280x720";
    auto* shotsCommand = cli.add_subcommand("shots", "A picture of every scene and window");
    shotsCommand->add_option("folder", shots.folder, "Where the pictures go")->required();
    shotsCommand->add_option("--size", shotSize, "WxH");
    shotsCommand->add_option("--lang", shots.language, "en or ru")->check(CLI::IsMember({"en", "ru"}));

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
    std::string tableSize = "1280x720";
    tableCommand->add_option("--shots", table.shots, "A folder for pictures of the table now and then");
    tableCommand->add_option("--size", tableSize, "WxH of the pictures");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (companionsStatus >= 0) return companionsStatus;
    if (*shotsCommand) {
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
    if (*tableCommand) {
        if (!lab::ParseSeeds(tableSeeds, table.seeds)) {
            std::cerr << "tarvik-lab: --seeds wants A-B\n";
            return 2;
        }
        if (std::sscanf(tableSize.c_str(), "%dx%d", &table.width, &table.height) != 2) {
            std::cerr << "tarvik-lab: --size wants WxH\n";
            return 2;
        }
        return lab::Table(table);
    }
    return 2;
}
