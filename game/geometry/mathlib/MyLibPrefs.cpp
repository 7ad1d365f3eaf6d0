// Int lists in the preference store. A list under prefix K is K + "count" holding n, then
// K + "0" ... K + (n - 1) holding the elements. Shrinking a list leaves the old tail keys in place:
// the count alone decides what is read back.
#include "engine/prefs/PlayerPrefs.h"
#include "game/geometry/mathlib/MyLib.h"

#include <string>

using engine::PlayerPrefs;

namespace {

constexpr std::string_view kScoreHistoryKey = "ScoreHistory";

std::string ElementKey(std::string_view prefix, size_t index) {
    return std::string(prefix) + std::to_string(index);
}

}  // namespace

void MyLib::PlayerPrefs_SetList(std::string_view Key, const std::vector<int>& InputList) {
    PlayerPrefs::SetInt(std::string(Key) + "count", static_cast<int>(InputList.size()));
    for (size_t i = 0; i < InputList.size(); ++i)
        PlayerPrefs::SetInt(ElementKey(Key, i), InputList[i]);
}

std::vector<int> MyLib::PlayerPrefs_GetList(std::string_view Key) {
    const int count = PlayerPrefs::GetInt(std::string(Key) + "count", 0);
    std::vector<int> list;
    for (int i = 0; i < count; ++i)
        list.push_back(PlayerPrefs::GetInt(ElementKey(Key, static_cast<size_t>(i)), 0));
    return list;
}

void MyLib::AddInScoreHistory(int _Value, int _HistoryMaxLenght) {
    std::vector<int> history = PlayerPrefs_GetList(kScoreHistoryKey);
    history.push_back(_Value);
    if (static_cast<int>(history.size()) > _HistoryMaxLenght) history.erase(history.begin());
    PlayerPrefs_SetList(kScoreHistoryKey, history);
}
