#pragma once

#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/JsonWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Shop {

/// Small save files in the persistent data folder, and the list format the shop saves in:
///
///     {"itemProgresses":[{
///         "configId": 3,
///         "currentValue": 1.0,
///         "isUsed": false
///     },{
///         ...
///     }]}
///
/// (one member named after the list, no whitespace outside the elements, each element a record
/// pretty-printed with four spaces). Files are replaced atomically and the previous good file is
/// kept as "<name>.json.bak", which is read when the main file does not read as a list.
class DataReader {
public:
    /// Whether there is a persistent data folder (start-up sets it; tests and tools may run without
    /// one). Without it no file is read or written: the shop starts afresh and keeps nothing.
    static bool HasDataFolder();
    /// The persistent data folder joined with `fileName`, ".json" appended unless already there.
    static std::string FilePath(std::string_view fileName);
    /// The backup kept beside FilePath(fileName): the same path with ".bak" appended.
    static std::string BackupPath(std::string_view fileName);

    /// Removes what a write cut short by a kill left beside the file and its backup.
    static void RemoveStaleTemporaries(std::string_view fileName);

    /// The whole text of the file, or "" when it does not exist.
    static std::string ReadFile(std::string_view fileName);
    /// Replaces the file's text atomically (creating the folder when needed), keeping the file it
    /// replaces as the backup when that one still reads as a list. False (logged) on failure, and
    /// without a data folder; the old file is then untouched.
    static bool WriteFile(std::string_view content, std::string_view fileName);

    /// The list in the save format above.
    template <typename T>
    static std::string ToJson(std::vector<T>& list, std::string_view listName) {
        std::vector<std::string> elements;
        elements.reserve(list.size());
        for (T& element : list)
            elements.push_back(engine::WriteRecord(element).dump(4));
        return JoinList(elements, listName);
    }

    /// The elements of a list text: any JSON object whose single array member holds records (the
    /// format above, with any whitespace or field order). Empty for empty text; `ok` false (and the
    /// list empty) when the text is not such a list.
    template <typename T>
    static std::vector<T> FromJson(std::string_view json, bool* ok = nullptr) {
        std::vector<T> out;
        std::vector<engine::Json> elements;
        const bool parsed = SplitList(json, elements);
        if (ok) *ok = parsed;
        if (!parsed) return out;
        out.reserve(elements.size());
        for (const engine::Json& element : elements) {
            T record{};
            engine::ReadRecord(element, record, "shop save", "");
            out.push_back(record);
        }
        return out;
    }

    /// Writes the list to the file (see WriteFile); false on failure.
    template <typename T>
    static bool WriteJsonListToFile(std::vector<T>& list, std::string_view listName,
                                    std::string_view fileName) {
        return WriteFile(ToJson(list, listName), fileName);
    }

    /// The list saved in the file: empty when the file is missing or empty; the backup's list when
    /// the main file does not read (logged).
    template <typename T>
    static std::vector<T> ReadJsonListFromFile(std::string_view fileName) {
        std::vector<engine::Json> elements;
        ReadListFile(fileName, elements);
        std::vector<T> out;
        out.reserve(elements.size());
        for (const engine::Json& element : elements) {
            T record{};
            engine::ReadRecord(element, record, FileLabel(fileName), "");
            out.push_back(record);
        }
        return out;
    }

    /// Joins pretty-printed elements into the list text.
    static std::string JoinList(const std::vector<std::string>& elements, std::string_view listName);
    /// Parses a list text into its elements (objects); true for empty text; false when malformed.
    static bool SplitList(std::string_view json, std::vector<engine::Json>& elements);
    /// Reads the main file, falling back on the backup when the main one is malformed.
    static void ReadListFile(std::string_view fileName, std::vector<engine::Json>& elements);
    /// The file name as log lines show it ("ITEM_SAVE.json").
    static std::string FileLabel(std::string_view fileName);
};

}  // namespace Orvane::Shop
