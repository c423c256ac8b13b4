/*
 * Reads a model from JSON text and stops at the first mistake with an error that names the source
 * and the place in it. ParseModel takes the sections in a fixed order: colours come before the
 * parts that name them, and parts before the states whose tracks must find them. Reader carries
 * the source name and the colour table through the checks, and its AddPart flattens the tree of
 * parts into a list, parents first, writing mirrored parts out twice. The meshes are built last,
 * from the finished parts.
 */
#include "engine/model/model_file.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine::model {

namespace {

using Json = nlohmann::json;

// Holds what the checks share: the source's name for messages and the colours defined so far. Its
// methods are const, so the table grows only where ParseModel fills it.
struct Reader {
    std::string origin;
    std::map<std::string, Color> colors;

    // Being noreturn lets functions such as ParseColor and ParseWave end in a call to it without
    // returning a value.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ModelFileError(origin + ": " + where + ": " + what);
    }

    // Refusing unknown keys turns a misspelt optional key into an error instead of a silent
    // default. It also proves that the value is an object, which the key lookups after it rely on.
    void OnlyKeys(const Json& object, const std::string& where,
                  std::initializer_list<const char*> keys) const {
        if (!object.is_object()) Fail(where, "wants an object");
        std::set<std::string> allowed(keys.begin(), keys.end());
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!allowed.contains(it.key())) Fail(where, "unknown key \"" + it.key() + "\"");
    }

    float Number(const Json& value, const std::string& where) const {
        if (!value.is_number()) Fail(where, "wants a number");
        return value.get<float>();
    }

    // A single number fills all three components whatever the minimum, so a scale of 2 means (2,
    // 2, 2). A shorter list leaves the rest at 0: [0.1, 0.4] with a minimum of 2 gives (0.1, 0.4,
    // 0).
    glm::vec3 Vector(const Json& value, const std::string& where, int minimum = 3) const {
        if (value.is_number()) {
            float v = value.get<float>();
            return {v, v, v};
        }
        if (!value.is_array() || value.size() < static_cast<std::size_t>(minimum) || value.size() > 3)
            Fail(where, "wants " + std::to_string(minimum) + " to 3 numbers");
        glm::vec3 out(0);
        for (std::size_t i = 0; i < value.size(); ++i) out[static_cast<int>(i)] = Number(value[i], where);
        return out;
    }

    Color ParseColor(const Json& value, const std::string& where) const {
        if (!value.is_string()) Fail(where, "wants a colour name or #RRGGBB");
        auto text = value.get<std::string>();
        // The table is asked first, so a defined name wins over reading the text as hex.
        if (auto it = colors.find(text); it != colors.end()) return it->second;
        if (text.size() == 7 && text[0] == '#') {
            // Builds the number one hex digit at a time, in either case: "#FF8000" ends as
            // 16744448, with red in the highest byte.
            std::uint32_t rgb = 0;
            for (std::size_t i = 1; i < 7; ++i) {
                char c = text[i];
                int digit = c >= '0' && c <= '9'   ? c - '0'
                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                   : -1;
                if (digit < 0) Fail(where, "bad colour \"" + text + "\"");
                rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
            }
            return Color::Hex(rgb);
        }
        Fail(where, "unknown colour \"" + text + "\"");
    }

    // The caller must have checked that the "shape" key is there.
    Shape ParseShape(const Json& part, const std::string& where) const {
        Shape shape;
        const auto& kind = part.at("shape");
        if (!kind.is_string()) Fail(where, "\"shape\" wants a name");
        auto k = kind.get<std::string>();
        if (k == "box")
            shape.kind = Shape::Kind::Box;
        else if (k == "ellipsoid")
            shape.kind = Shape::Kind::Ellipsoid;
        else if (k == "cylinder" || k == "cone")
            shape.kind = Shape::Kind::Cylinder;
        else if (k == "torus")
            shape.kind = Shape::Kind::Torus;
        else
            Fail(where, "unknown shape \"" + k + "\"");
        if (!part.contains("size")) Fail(where, "a shape wants a \"size\"");
        // A torus needs radius and tube. The others pass with one number here, and a cylinder's
        // list is checked more closely below.
        shape.size = Vector(part.at("size"), where + ".size", shape.kind == Shape::Kind::Torus ? 2 : 1);
        const Json& size = part.at("size");
        if (shape.kind == Shape::Kind::Cylinder && size.is_array()) {
            // [radius, height] or [bottom radius, height, top radius]; a cone's top is a point.
            if (size.size() < 2) Fail(where + ".size", "a cylinder wants a radius and a height");
            // [0.2, 1] becomes (0.2, 1, 0.2) for a cylinder and (0.2, 1, 0) for a cone. With three
            // numbers the given top radius stays.
            if (size.size() == 2) shape.size.z = k == "cone" ? 0 : shape.size.x;
        }
        if (part.contains("at")) shape.at = Vector(part.at("at"), where + ".at");
        if (part.contains("turn")) shape.turn = Vector(part.at("turn"), where + ".turn");
        // The fraction is cut off, so 8.9 gives 8 facets; 0 leaves the choice to the kind's
        // default.
        if (part.contains("detail"))
            shape.detail = static_cast<int>(Number(part.at("detail"), where + ".detail"));
        if (shape.size.x <= 0 || (shape.kind != Shape::Kind::Torus && shape.size.y <= 0))
            Fail(where + ".size", "must be above 0");
        return shape;
    }

    // Adds the part (and its children) once, or twice when it is mirrored or inside a mirrored part.
    void AddPart(Model& model, const Json& node, int parent, const std::string& side, bool mirrored,
                 const std::string& where, bool twin = false) const {
        // Both twins of a mirrored node pass through here with the same JSON, so the key list has
        // to cover every kind of part.
        OnlyKeys(node, where,
                 {"name", "shape", "size", "at", "turn", "detail", "colour", "offset", "rotate", "scale",
                  "mirror", "smooth", "unlit", "unmirrored", "children"});
        if (!node.contains("name") || !node.at("name").is_string()) Fail(where, "a part wants a name");
        std::string group = node.at("name").get<std::string>();
        std::string here = where + " \"" + group + "\"";
        bool mirror = node.value("mirror", false);
        // A second mirror would need a second suffix on names that already end in .L or .R. The
        // twin calls below carry a side themselves and are let through.
        if (mirror && !twin && !side.empty()) Fail(here, "is inside a mirrored part already");
        if (mirror && !twin) {
            // The whole left subtree is added before the right one. A mirrored "eye" becomes
            // "eye.L" and "eye.R", both in group "eye"; the twin flag keeps the two calls from
            // splitting the node again.
            AddPart(model, node, parent, ".L", false, where, true);
            AddPart(model, node, parent, ".R", true, where, true);
            return;
        }
        Part part;
        part.group = group;
        part.name = group + side;
        // Compares full names, suffix included, so twins do not clash while two plain parts of one
        // name do. FindPart returns the first match and would hide the second.
        if (model.FindPart(part.name) >= 0) Fail(here, "the name is used twice");
        part.parent = parent;
        part.mirrored = mirrored;
        if (node.contains("offset")) part.offset = Vector(node.at("offset"), here + ".offset");
        if (node.contains("rotate")) part.rotate = Vector(node.at("rotate"), here + ".rotate");
        if (node.contains("scale")) part.scale = Vector(node.at("scale"), here + ".scale");
        if (node.contains("shape")) {
            // The colour is read only along with a shape, and is white when none is given.
            part.shape = ParseShape(node, here);
            part.color = ParseColor(node.value("colour", Json("#FFFFFF")), here + ".colour");
        } else if (node.contains("size") || node.contains("colour")) {
            Fail(here, "has a size or colour but no shape");
        }
        part.smooth = node.value("smooth", false);
        part.unlit = node.value("unlit", false);
        // An offset of (0.3, 1, 0) with a rotation of (10, 20, 5) becomes (-0.3, 1, 0) with (10,
        // -20, -5). The turn about x looks the same in the mirror and keeps its sign.
        if (mirrored) {
            // The mirror image in x: positions flip, and turns about y and z run the other way. An
            // "unmirrored" part keeps its place on the same side of its parent in both twins: the light
            // puts a glint on the same side of either eye.
            if (!node.value("unmirrored", false)) part.offset.x = -part.offset.x;
            part.rotate.y = -part.rotate.y;
            part.rotate.z = -part.rotate.z;
            // The shape's own placement is mirrored too. The solids themselves are symmetric in x,
            // so no negative scale is needed and the triangles keep their winding.
            if (part.shape) {
                part.shape->at.x = -part.shape->at.x;
                part.shape->turn.y = -part.shape->turn.y;
                part.shape->turn.z = -part.shape->turn.z;
            }
        }
        // The part goes in before its children, which gives them a valid parent index and keeps
        // the order PartMatrices depends on. The local part is moved from and must not be read
        // after this.
        model.parts.push_back(std::move(part));
        // Children get an index, not a pointer, because adding them can move the list in memory.
        int index = static_cast<int>(model.parts.size()) - 1;
        if (node.contains("children")) {
            const Json& children = node.at("children");
            if (!children.is_array()) Fail(here + ".children", "wants a list");
            // Side and mirroring pass down, so a child of "ear.R" is named with .R and flipped
            // within its parent's space. The twin flag is not passed, which makes a mirror inside
            // a mirror fail.
            for (const auto& child : children) AddPart(model, child, index, side, mirrored, here);
        }
    }

    Wave ParseWave(const Json& value, const std::string& where) const {
        if (!value.is_string()) Fail(where, "wants a wave name");
        auto name = value.get<std::string>();
        if (name == "hold") return Wave::Constant;
        if (name == "sine") return Wave::Sine;
        if (name == "hop") return Wave::Hop;
        if (name == "pulse") return Wave::Pulse;
        Fail(where, "unknown wave \"" + name + "\" (hold, sine, hop, pulse)");
    }
};

}  // namespace

// Throws ModelFileError for the mistakes checked here; the origin is used only as the start of
// messages.
Model ParseModel(const std::string& text, const std::string& origin) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Gives broken JSON the same error type as a bad model, and keeps the library's own text
        // about the position.
        throw ModelFileError(origin + ": " + e.what());
    }
    Reader reader{origin, {}};
    reader.OnlyKeys(root, "top", {"name", "colours", "frame", "shadow", "cameras", "parts", "states"});
    Model model;
    model.name = root.value("name", std::string());
    if (root.contains("colours")) {
        const Json& colors = root.at("colours");
        if (!colors.is_object()) reader.Fail("colours", "wants an object");
        // The entries come in key order, and each is looked up in the table so far. A colour may
        // thus name another that sorts before it: "skin" can refer to "base", but not the other
        // way round.
        for (auto it = colors.begin(); it != colors.end(); ++it)
            reader.colors[it.key()] = reader.ParseColor(it.value(), "colours." + it.key());
    }
    if (root.contains("frame")) {
        const Json& frame = root.at("frame");
        reader.OnlyKeys(frame, "frame", {"centre", "radius"});
        if (frame.contains("centre")) model.frameCentre = reader.Vector(frame.at("centre"), "frame.centre");
        if (frame.contains("radius")) model.frameRadius = reader.Number(frame.at("radius"), "frame.radius");
        // The radius sets the camera's distance in Frame, so 0 would put the eye at the sphere's
        // centre.
        if (model.frameRadius <= 0) reader.Fail("frame.radius", "must be above 0");
    }
    if (root.contains("shadow")) {
        // One number makes a round shadow, two give x and z; a third is accepted and dropped.
        glm::vec3 s = reader.Vector(root.at("shadow"), "shadow", 2);
        model.shadow = {s.x, s.y};
    }
    if (root.contains("cameras")) {
        const Json& cameras = root.at("cameras");
        if (!cameras.is_object()) reader.Fail("cameras", "wants an object");
        for (auto it = cameras.begin(); it != cameras.end(); ++it) {
            std::string where = "cameras." + it.key();
            reader.OnlyKeys(it.value(), where, {"yaw", "pitch", "fov", "zoom"});
            CameraRig rig;
            // The rig's own defaults serve as fallbacks, so a missing key leaves the field as
            // CameraRig sets it.
            rig.yawDegrees = it->value("yaw", rig.yawDegrees);
            rig.pitchDegrees = it->value("pitch", rig.pitchDegrees);
            rig.fovDegrees = it->value("fov", rig.fovDegrees);
            rig.zoom = it->value("zoom", rig.zoom);
            // Both ends are excluded. Frame divides by the sine of half this angle, which must
            // stay well above 0.
            if (rig.fovDegrees <= 1 || rig.fovDegrees >= 150)
                reader.Fail(where + ".fov", "must lie in 1 to 150");
            model.cameras[it.key()] = rig;
        }
    }
    if (!root.contains("parts") || !root.at("parts").is_array() || root.at("parts").empty())
        reader.Fail("parts", "wants a list of parts");
    // Top parts have no parent, no side and no mirroring; AddPart recurses into the rest.
    for (const auto& node : root.at("parts")) reader.AddPart(model, node, -1, "", false, "parts");

    if (root.contains("states")) {
        const Json& states = root.at("states");
        if (!states.is_object()) reader.Fail("states", "wants an object");
        for (auto it = states.begin(); it != states.end(); ++it) {
            std::string where = "states." + it.key();
            reader.OnlyKeys(it.value(), where, {"period", "tracks"});
            State state;
            state.period = it->contains("period") ? reader.Number(it->at("period"), where + ".period") : 2.f;
            // Evaluate divides the time by the period.
            if (state.period <= 0) reader.Fail(where + ".period", "must be above 0");
            if (it->contains("tracks")) {
                const Json& tracks = it->at("tracks");
                if (!tracks.is_array()) reader.Fail(where + ".tracks", "wants a list");
                for (std::size_t k = 0; k < tracks.size(); ++k) {
                    const Json& t = tracks[k];
                    std::string here = where + ".tracks[" + std::to_string(k) + "]";
                    reader.OnlyKeys(t, here,
                                    {"part", "move", "turn", "scale", "wave", "cycles", "phase", "width"});
                    Track track;
                    if (!t.contains("part") || !t.at("part").is_string()) reader.Fail(here, "wants a part");
                    track.part = t.at("part").get<std::string>();
                    // Checks against the finished list with the same match that Evaluate uses, by
                    // name or group. A track for "ear" finds both twins and one for "ear.L" a
                    // single part, while a misspelt name fails here instead of moving nothing.
                    bool known = false;
                    for (const auto& part : model.parts)
                        known = known || part.name == track.part || part.group == track.part;
                    if (!known) reader.Fail(here, "no part is called \"" + track.part + "\"");
                    // Whatever the track leaves out stays at 0 and adds nothing to the pose.
                    if (t.contains("move")) track.move = reader.Vector(t.at("move"), here + ".move");
                    if (t.contains("turn")) track.turn = reader.Vector(t.at("turn"), here + ".turn");
                    if (t.contains("scale")) track.scale = reader.Vector(t.at("scale"), here + ".scale");
                    if (t.contains("wave")) track.wave = reader.ParseWave(t.at("wave"), here + ".wave");
                    if (t.contains("cycles"))
                        track.cycles = static_cast<int>(reader.Number(t.at("cycles"), here + ".cycles"));
                    // Tested after the fraction is cut off: 2.9 counts as 2, and 0.5 becomes 0 and
                    // is refused. Whole cycles keep the state's loop free of a jump.
                    if (track.cycles < 1) reader.Fail(here + ".cycles", "must be 1 or more");
                    if (t.contains("phase")) track.phase = reader.Number(t.at("phase"), here + ".phase");
                    if (t.contains("width")) track.width = reader.Number(t.at("width"), here + ".width");
                    state.tracks.push_back(track);
                }
            }
            model.states[it.key()] = std::move(state);
        }
    }
    // Needs the final shapes and colours, mirroring included, so it comes after the parts are
    // done.
    model.BuildMeshes();
    return model;
}

Model LoadModel(const std::string& path) {
    // Binary mode hands the parser the file's bytes without line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ModelFileError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // The path doubles as the origin, so messages begin with the file they concern.
    return ParseModel(text.str(), path);
}

}  // namespace engine::model
