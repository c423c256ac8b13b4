#pragma once
// The puzzles' saved games are small JSON objects of integers and arrays of integers, written in a fixed
// member order. This is their reader and writer, and the verdict that a saved text gets when a scene starts:
// restored, dropped as another game's, or dropped as damaged.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tarvik::side {

enum class SaveStatus {
    None = 0,     // the empty text: no game is saved
    Ok = 1,       // `game` holds the document
    Damaged = 2,  // `error` says why; the text is to be cleared
};

template <class Saved>
struct SavedRead {
    SaveStatus status = SaveStatus::None;
    Saved game;
    std::string error;
};

template <class Saved>
SavedRead<Saved> Damaged(std::string error) {
    SavedRead<Saved> read;
    read.status = SaveStatus::Damaged;
    read.error = std::move(error);
    return read;
}

// The members of a parsed object that are integers in the range of int, or arrays holding only such
// integers. A member of any other kind is in neither map, so that it reads as missing.
struct IntDocument {
    std::map<std::string, int> numbers;
    std::map<std::string, std::vector<int>> arrays;
    std::optional<int> Number(const std::string& key) const;
    const std::vector<int>* Array(const std::string& key) const;
};

// None for a text that is not a JSON object.
std::optional<IntDocument> ParseIntDocument(std::string_view text);

using IntMember = std::pair<std::string, std::variant<int, std::vector<int>>>;
// The compact JSON object of the members, in the order given.
std::string WriteIntDocument(const std::vector<IntMember>& members);

// What a scene does with the saved text when it starts.
struct SaveVerdict {
    bool restore = false;    // put the saved game on the board
    bool clearSave = false;  // damaged, or of another side or difficulty: write the empty text
    std::string fault;       // why a damaged text was dropped, for the log
};

template <class Saved>
SaveVerdict Judge(const SavedRead<Saved>& read, bool sameGame) {
    SaveVerdict verdict;
    if (read.status == SaveStatus::Ok && sameGame) {
        verdict.restore = true;
        return verdict;
    }
    verdict.clearSave = read.status != SaveStatus::None;
    if (read.status == SaveStatus::Damaged) verdict.fault = read.error;
    return verdict;
}

}  // namespace tarvik::side
