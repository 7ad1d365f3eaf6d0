// Save files of the shop. The writer produces one exact text (a single-member object, no
// whitespace outside the pretty-printed elements) so that files stay byte-identical from one
// version to the next; the reader parses the text as JSON and so takes any whitespace and field
// order. Every write replaces the file atomically (a kill leaves the old or the new file whole),
// and the file being replaced is kept as "<name>.json.bak" when it still reads, so that a main file
// broken outside the game falls back on the last good one.
#include "game/shop/DataReader.h"

#include "engine/assets/JsonFiles.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"

#include <filesystem>

namespace Orvane::Shop {

namespace {

constexpr std::string_view kExtension = ".json";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string DataReader::FileLabel(std::string_view fileName) {
    std::string name(fileName);
    if (!EndsWith(name, kExtension)) name += kExtension;
    return name;
}

bool DataReader::HasDataFolder() {
    return !engine::Application::persistentDataPath().empty();
}

std::string DataReader::FilePath(std::string_view fileName) {
    return engine::JoinPath(engine::Application::persistentDataPath(), FileLabel(fileName));
}

std::string DataReader::BackupPath(std::string_view fileName) {
    return FilePath(fileName) + ".bak";
}

void DataReader::RemoveStaleTemporaries(std::string_view fileName) {
    if (!HasDataFolder()) return;
    const std::string folder = std::filesystem::path(FilePath(fileName)).parent_path().string();
    if (folder.empty() || !std::filesystem::is_directory(folder)) return;
    const std::string name = FileLabel(fileName);
    engine::RemoveStaleTemporaries(folder, name);
    engine::RemoveStaleTemporaries(folder, name + ".bak");
}

std::string DataReader::ReadFile(std::string_view fileName) {
    if (!HasDataFolder()) return {};
    return engine::ReadTextFile(FilePath(fileName));
}

bool DataReader::WriteFile(std::string_view content, std::string_view fileName) {
    if (!HasDataFolder()) {
        engine::Debug::LogOnce(engine::LogLevel::Info, "shop no data folder",
                               "SHOP: no data folder; the shop's progress is kept for this run only");
        return false;
    }
    const std::string path = FilePath(fileName);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !engine::EnsureDirectory(folder)) {
        engine::Debug::LogError(
            engine::Fmt("SHOP: [{}] cannot make the folder \"{}\"", FileLabel(fileName), folder));
        return false;
    }
    // The file about to be replaced becomes the backup, unless it is itself broken (then the
    // backup already holds the last good one).
    const std::string previous = engine::ReadTextFile(path);
    std::vector<engine::Json> elements;
    if (!previous.empty() && previous != content && SplitList(previous, elements))
        engine::WriteFileAtomic(BackupPath(fileName), previous);
    if (!engine::WriteFileAtomic(path, content)) {
        engine::Debug::LogError(engine::Fmt("SHOP: [{}] the save could not be written", FileLabel(fileName)));
        return false;
    }
    return true;
}

std::string DataReader::JoinList(const std::vector<std::string>& elements, std::string_view listName) {
    std::string text = "{\"";
    text += listName;
    text += "\":[";
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ',';
        text += elements[i];
    }
    text += "]}";
    return text;
}

bool DataReader::SplitList(std::string_view json, std::vector<engine::Json>& elements) {
    elements.clear();
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    engine::Json root = engine::Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return false;
    const engine::Json* list = nullptr;
    for (const auto& [key, value] : root.items()) {
        if (value.is_array()) {
            list = &value;
            break;
        }
    }
    if (!list) return root.empty();
    for (const engine::Json& element : *list) {
        if (!element.is_object()) {
            elements.clear();
            return false;
        }
        elements.push_back(element);
    }
    return true;
}

void DataReader::ReadListFile(std::string_view fileName, std::vector<engine::Json>& elements) {
    // A missing or empty file is no save yet; only a file that does not read falls back.
    const std::string text = ReadFile(fileName);
    if (SplitList(text, elements)) return;
    engine::Debug::LogWarning(
        engine::Fmt("SHOP: [{}] the save is unreadable; reading its backup", FileLabel(fileName)));
    const std::string backup = HasDataFolder() ? engine::ReadTextFile(BackupPath(fileName)) : std::string();
    if (!SplitList(backup, elements)) {
        engine::Debug::LogWarning(
            engine::Fmt("SHOP: [{}] the backup is unreadable too; starting afresh", FileLabel(fileName)));
        elements.clear();
    }
}

}  // namespace Orvane::Shop
