// Carries a player database left by an older installation over to the current file "metrics.bytes" at the
// first start, so that an existing player keeps the profile.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tarvik {

struct ImportOptions {
    // Where the oldest installations kept their database.
    std::string appDataDatabase = "/data/data/ru.orvanta.tarvik/app_data/data.db";
    // Copies one file to another, replacing it; throws on failure. The default is the file system's copy.
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> copyFile;
};

struct ImportResult {
    bool metricsFound = false;
    // The old file that became "metrics.bytes", when one did.
    std::optional<std::string> copiedFrom;
};

// `dataFolder` is the persistent data folder followed by "/", `packageFolder` the installed package's folder
// without a trailing "/". Looks at "data.db" in the data folder, then in the package folder, then at the old
// installation path, and copies the first that exists to "metrics.bytes" when that is missing. A copy never
// replaces an existing "metrics.bytes", and a failed copy leaves none: the file is copied under another name
// and renamed into place only when it is complete. A failed copy is logged and the next old file is tried.
ImportResult ImportOldDatabase(const std::string& dataFolder, const std::string& packageFolder,
                               const ImportOptions& options = {});

}  // namespace tarvik
