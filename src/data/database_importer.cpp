/*
 * Walks a fixed list of old database paths and turns the first that copies successfully into the
 * target file. A failed copy comes back as false instead of an exception, so the walk goes on to
 * the next path. The target's presence on disk decides whether anything is still to be done.
 */
#include "data/database_importer.h"

#include <array>
#include <system_error>

#include "engine/log.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing.
    std::error_code error;
    return fs::exists(path, error);
}

void CopyWhole(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Copies to "<target>.part" and renames it to the target once the copy is whole.
bool CopyThenRename(const std::string& source, const std::string& target, const ImportOptions& options) {
    const fs::path part = target + ".part";
    std::error_code ignored;
    try {
        // Clears what an interrupted run may have left under the temporary name.
        fs::remove(part, ignored);
        if (options.copyFile) {
            options.copyFile(source, part);
        } else {
            CopyWhole(source, part);
        }
        // The rename would replace an existing target, so its absence is checked again after the
        // copy.
        if (Exists(target)) {
            fs::remove(part, ignored);
            return false;
        }
        fs::rename(part, target);
        return true;
    } catch (const std::exception& e) {
        engine::Error("copying {} to {} failed: {}", source, target, e.what());
        fs::remove(part, ignored);
        return false;
    }
}

}  // namespace

ImportResult ImportOldDatabase(const std::string& dataFolder, const std::string& packageFolder,
                               const ImportOptions& options) {
    ImportResult result;
    engine::Info("PATH: {}; OTHER:{}", dataFolder, packageFolder);
    const std::string target = dataFolder + "metrics.bytes";
    // Records the state before any copying, so it stays false even when a copy succeeds below.
    result.metricsFound = Exists(target);
    engine::Info("{}", result.metricsFound ? "metrics.bytes FOUND" : "metrics.bytes NOT FOUND");

    struct Candidate {
        std::string path;
        std::string label;
    };
    const std::array<Candidate, 3> candidates{{{dataFolder + "data.db", "data.db"},
                                               {packageFolder + "/data.db", packageFolder + "/data.db"},
                                               {options.appDataDatabase, options.appDataDatabase}}};
    for (const Candidate& candidate : candidates) {
        const bool found = Exists(candidate.path);
        engine::Info("{}{}", candidate.label, found ? " FOUND" : " NOT FOUND");
        // No early exit: later paths are still logged, but after a successful copy the target
        // exists and they are skipped.
        if (!found || result.metricsFound || Exists(target)) continue;
        if (CopyThenRename(candidate.path, target, options)) {
            engine::Info("{} copied to {}", candidate.path, target);
            result.copiedFrom = candidate.path;
        }
    }
    return result;
}

}  // namespace tarvik
