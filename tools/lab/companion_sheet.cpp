// `companions DIR`: every companion model in every state and through every camera, drawn by the same
// renderer the game uses, one PNG per companion and state (a strip of frames across the loop), one per
// companion and camera, and a sheet of them all. A fault is a model that does not load, a state or camera
// that a model lacks, or a picture with nothing in it.

#include <SDL.h>
#include <SDL_image.h>

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "core/companions/companion_view.h"
#include "engine/draw.h"
#include "engine/headless/headless_ports.h"
#include "engine/model/model_file.h"
#include "engine/model/raster.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "lab.h"
#include "platform/renderer.h"
#include "platform/sdl_media.h"

namespace lab {

namespace {

namespace model = engine::model;

// An RGBA image in memory, four bytes a pixel, rows from the top with no padding between them.
// SavePng relies on that layout when it takes a row to be width * 4 bytes.
struct Canvas {
    int width, height;
    std::vector<std::uint8_t> rgba;
    // Each colour part runs from 0 to 1 and the cast cuts off the fraction, so 0.5 is stored as
    // 127. The size is widened before multiplying, so a large sheet does not overflow an int.
    Canvas(int w, int h, engine::Color fill)
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = static_cast<std::uint8_t>(fill.r * 255);
            rgba[i + 1] = static_cast<std::uint8_t>(fill.g * 255);
            rgba[i + 2] = static_cast<std::uint8_t>(fill.b * 255);
            rgba[i + 3] = static_cast<std::uint8_t>(fill.a * 255);
        }
    }
    // Lays a picture over the canvas at (x, y), top left.
    void Put(const model::Picture& p, int x, int y) {
        for (int row = 0; row < p.height; ++row)
            for (int col = 0; col < p.width; ++col) {
                int cx = x + col, cy = y + row;
                // Pixels that fall outside the canvas are skipped one by one, so a picture may
                // hang over any edge or lie wholly outside.
                if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                auto src = p.At(col, row);
                auto* dst = &rgba[(static_cast<std::size_t>(cy) * width + cx) * 4];
                // Source-over blending: a source of 200 with alpha 128 over an opaque 100 gives
                // 200 * 0.502 + 100 * 0.498, rounded to 150.
                float a = src[3] / 255.f;
                for (int k = 0; k < 3; ++k)
                    dst[k] = static_cast<std::uint8_t>(std::lround(src[k] * a + dst[k] * (1 - a)));
                // Over an opaque canvas alpha stays at 255, for instance 128 + 255 * 0.498. Over a
                // clear one it becomes the alpha of the picture.
                dst[3] = static_cast<std::uint8_t>(std::lround(src[3] + dst[3] * (1 - a)));
            }
    }
};

bool SavePng(const std::string& file, int width, int height, const std::uint8_t* rgba) {
    // The surface borrows the caller's pixels without copying them, so they must live until it is
    // freed; freeing it leaves them alone. The const_cast is there because SDL takes a plain
    // pointer, though saving only reads. ABGR8888 names a packed 32-bit value, which on a
    // little-endian machine lies in memory as R, G, B, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Looks at the alpha bytes alone, from index 3 in steps of four, and stops at the first that is
// not zero. Colour under zero alpha does not count, and a picture with no pixels is blank.
bool Blank(const model::Picture& p) {
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        if (p.rgba[i] > 0) return false;
    return true;
}

// The companions as the game shows them: views on a felt strip in a world on the virtual clock, through the
// real picture port and the software target. A fault is a view that never drew or an exception.
void InGame(const std::string& assets, const std::vector<std::string>& names, const std::string& file,
            Report& report, const std::string& replay) {
    // Set before SDL starts, so that SDL leaves SIGINT and SIGTERM to the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Zero asks for no subsystem, so no video device or window is needed.
    SDL_Init(0);
    // One atlas serves both the picture port, which is given it here, and the offscreen target
    // that renders the draw list at the end.
    auto atlas = std::make_shared<platform::Atlas>();
    engine::headless::HeadlessPorts headless;
    headless.device->assetFolder = assets;
    engine::Ports ports = headless.Make();
    // Replaces the picture port of the headless set. It has to happen before the world is built
    // from these ports.
    ports.images = std::make_shared<platform::SdlImages>(atlas, assets + "/images");
    // Three companions give a width of 490. Their seats, 140 wide, centre on 95, 245 and 395,
    // which leaves 10 between neighbours and 25 at either end. Changing the step of 150 means
    // changing it in the seat positions too.
    const engine::Vec2 size{static_cast<float>(40 + 150 * names.size()), 220};
    engine::World world(ports, 1);
    world.SetScreenSize(size);
    std::vector<tarvik::CompanionView*> views;
    {
        // The scope covers only the building of the objects; stepping and drawing below name the
        // world themselves.
        engine::World::Scope scope(world);
        auto& root = world.CreateRoot("Felt");
        root.SetRootRect({size.x / 2, size.y / 2, size.x, size.y});
        root.Add<engine::Image>("", engine::Color::Hex(0x22664F));
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto& seat = root.AddChild(names[i]);
            seat.Anchor({0, 0}, {0.5f, 0.5f}, {95.f + 150.f * static_cast<float>(i), 110}, {140, 140});
            auto& view = seat.Add<tarvik::CompanionView>(names[i]);
            // A tap at the table: the person's companion is glad, the others bristle; one is sad.
            view.Play(i == 0       ? tarvik::CompanionState::Joy
                      : i % 3 == 1 ? tarvik::CompanionState::Aggression
                      : i % 3 == 2 ? tarvik::CompanionState::Sad
                                   : tarvik::CompanionState::Idle);
            // The pointers are borrowed from objects in the world, and stand in the order of
            // names, so the check at the end can pair them by index.
            views.push_back(&view);
        }
    }
    // 45 steps of a sixtieth make 0.75 seconds of virtual time, so the picture catches the
    // reactions under way and each view has had frames in which to draw.
    for (int frame = 0; frame < 45; ++frame) world.Step(1.0 / 60);
    engine::DrawList list;
    world.Draw(list);
    platform::Offscreen target(static_cast<int>(size.x), static_cast<int>(size.y), atlas);
    target.Render(list, size);
    if (!target.SavePng(file)) report.Fault("cannot write " + file, replay);
    for (std::size_t i = 0; i < views.size(); ++i)
        if (views[i]->Renders() == 0) report.Fault(names[i] + " never drew at the table", replay);
    for (const auto& line : world.ExceptionLog()) report.Fault("exception: " + line, replay);
}

struct Options {
    std::string folder;
    int size = 256;
    int frames = 6;
};

int Run(const Options& options) {
    Report report;
    // main fills this variable when it finds the folder; the relative path serves only if it is
    // still unset.
    const char* assetsEnv = std::getenv("TARVIK_ASSETS");
    std::string assets = assetsEnv ? assetsEnv : "assets";
    // Comes before any picture is saved, since writing a PNG does not create its folder. A folder
    // that already exists is no error.
    std::filesystem::create_directories(options.folder);
    std::string replay =
        "tarvik-lab companions " + options.folder + " --size " + std::to_string(options.size);
    auto names = tarvik::CompanionModelNames(assets);
    if (names.empty()) report.Fault("no companion models under " + assets + "/companions", replay);

    const int cell = options.size, pad = 8;
    // One column for each state, then two for the game cameras drawn at the end of each row.
    const int columns = static_cast<int>(tarvik::kCompanionStates.size() + 2);
    // With cells of 256 and a pad of 8 the step is 264, so three companions make a sheet 800 high,
    // with a pad on every side.
    Canvas sheet(pad + columns * (cell + pad), pad + static_cast<int>(names.size()) * (cell + pad),
                 engine::Color::Hex(0x3A2A1E));
    model::RenderOptions render;
    render.width = render.height = cell;
    // The outline grows with the picture: 256 pixels give about 2.33, while 64 would give 0.58 and
    // is raised to 0.8, and 1024 is held at 3.
    render.outline = std::clamp(static_cast<float>(cell) / 110.f, 0.8f, 3.f);
    double milliseconds = 0;
    int pictures = 0;

    for (std::size_t row = 0; row < names.size(); ++row) {
        const std::string& name = names[row];
        // Counted before loading, so a companion that fails to load is still a run.
        report.Run();
        model::Model companion;
        try {
            companion = model::LoadModel(tarvik::CompanionModelFile(assets, name));
        } catch (const std::exception& e) {
            // One bad model costs only its own row, which stays empty on the sheet; the rest are
            // still drawn.
            report.Fault(e.what(), replay);
            continue;
        }
        // Renders one picture, times it, counts it and checks it for blankness. The clock covers
        // posing, camera and rendering, not blending or saving. Every blank picture is its own
        // fault, so a state that shows nothing gives seven at the default six frames: six for the
        // strip and one for the sheet.
        auto draw = [&](const std::string& state, const std::string& cameraName, double t) {
            auto start = std::chrono::steady_clock::now();
            auto picture = model::Render(companion, model::Evaluate(companion, state, t),
                                         model::ModelCamera(companion, cameraName), render);
            milliseconds +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ++pictures;
            if (Blank(picture))
                report.Fault(name + " " + state + " through " + cameraName + " draws nothing", replay);
            return picture;
        };
        for (auto cameraName : tarvik::kCompanionCameras)
            if (!companion.cameras.contains(std::string(cameraName)))
                report.Fault(name + " has no camera " + std::string(cameraName), replay);
        int column = 0;
        for (auto stateId : tarvik::kCompanionStates) {
            std::string state(tarvik::CompanionStateName(stateId));
            if (!companion.HasState(state)) report.Fault(name + " has no state " + state, replay);
            // at() throws for an unknown state, so a missing one takes a period of 1 and the
            // drawing goes on after the fault.
            float period = companion.HasState(state) ? companion.states.at(state).period : 1.f;
            Canvas strip(options.frames * cell, cell, engine::Color(0, 0, 0, 0));
            // Times run from 0 up to, but not including, the period, since the end of the loop is
            // its start again. A period of 2 over four frames gives 0, 0.5, 1 and 1.5. The float
            // comes first in the product, so nothing is lost to integer division.
            for (int f = 0; f < options.frames; ++f)
                strip.Put(draw(state, std::string(tarvik::kCameraMenuProfile), period * f / options.frames),
                          f * cell, 0);
            SavePng(options.folder + "/" + name + "-" + state + ".png", strip.width, strip.height,
                    strip.rgba.data());
            // The sheet shows each state a quarter of the way into its loop, where it is well under way.
            sheet.Put(draw(state, std::string(tarvik::kCameraMenuProfile), period * 0.25),
                      pad + column * (cell + pad), pad + static_cast<int>(row) * (cell + pad));
            ++column;
        }
        // column carries on from the states, so these two fill the last cells of the row.
        for (auto cameraName : {tarvik::kCameraGameLeft, tarvik::kCameraGameRight}) {
            auto picture = draw("Idle", std::string(cameraName), 0);
            SavePng(options.folder + "/" + name + "-" + std::string(cameraName) + ".png", picture.width,
                    picture.height, picture.rgba.data());
            sheet.Put(picture, pad + column * (cell + pad), pad + static_cast<int>(row) * (cell + pad));
            ++column;
        }
    }
    SavePng(options.folder + "/sheet.png", sheet.width, sheet.height, sheet.rgba.data());
    // Skipped without names, as there would be no seats to show.
    if (!names.empty()) InGame(assets, names, options.folder + "/in-game.png", report, replay);
    // The guard keeps the average from dividing by zero when no model loaded.
    if (pictures > 0)
        std::printf("%d pictures of %d×%d, %.2f ms each\n", pictures, cell, cell, milliseconds / pictures);
    return report.Finish();
}

}  // namespace

void AddCompanionsCommand(CLI::App& cli, int& status) {
    // The parser keeps references to these fields and writes them after this function has
    // returned. The copy of the pointer held by the callback keeps them alive for as long as the
    // command exists.
    auto options = std::make_shared<Options>();
    auto* command =
        cli.add_subcommand("companions", "Every companion in every state, and a sheet of them all");
    command->add_option("folder", options->folder, "Where the pictures go")->required();
    command->add_option("--size", options->size, "Pixels a side")->check(CLI::Range(16, 1024));
    command->add_option("--frames", options->frames, "Frames in each state's strip")
        ->check(CLI::Range(1, 24));
    // Runs inside cli.parse, once the arguments are accepted. status is held by reference, so the
    // caller's variable must outlive the parse.
    command->callback([options, &status] { status = Run(*options); });
}

}  // namespace lab
