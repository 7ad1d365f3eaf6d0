/*
 * Keeps the shop's model in one process-wide state and answers lookups, purchases and selections
 * from it. Initialize builds the model, either from configs joined with saved progress or from
 * ready-made items, and then raises onShopInit. Money stays outside: Pay and Reward ask
 * subscribers to move it and announce success only after a yes. Unlocking is a separate call that
 * raises the amount owned, renews the pre-selection and saves. Lookups that need the model throw
 * before Initialize, while IsInit, CanBuySkin and GetCategories can be called earlier.
 */
#include "game/shop/Shop.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "game/shop/DataReader.h"
#include "game/shop/ShopRandom.h"
#include "game/shop/ShopSaver.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Orvane::Shop {

namespace {

struct ShopState {
    std::unique_ptr<::Orvane::Shop::ShopRuntimeData> model;
    /// Whether the model came from configs and is saved (false for ready-made items).
    bool saves = false;
    /// Saved progress of configs that are not linked (switched off or gone): kept in the save.
    std::vector<ItemProgress> unlinked;
    engine::Ref<engine::GameObject> saver;
};

ShopState& State() {
    // Built on the first call, so code that runs during static initialisation can use it whatever
    // the order of the source files.
    static ShopState state;
    return state;
}

// GetCategories returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<CategoryPtr> kNoCategories;

// Creates the saver object at most once while the state refers to it, so a repeated Initialize
// adds no second one. Without a running engine there is no saver, and saving happens only through
// direct SaveProgression calls.
void MakeSaver() {
    if (!engine::Engine::current()) return;
    ShopState& state = State();
    if (state.saver) return;
    engine::GameObject* saver = engine::GameObject::Create("ShopSaver");
    saver->AddComponent<ShopSaver>();
    engine::Object::DontDestroyOnLoad(saver);
    state.saver = saver;
}

// The items of every page, from the saved progress: each config gets the first saved progress
// with its id, or a new one at its base value. A second config with an id already used is skipped.
// `saved` receives the progress read from the file.
ItemLinks LoadItems(const ConfigLinks& links, std::vector<ItemProgressPtr>& saved) {
    DataReader::RemoveStaleTemporaries(ShopRuntimeData::ItemFileName);
    DataReader::RemoveStaleTemporaries(ShopRuntimeData::PreSelectedItemFileName);
    auto progresses = DataReader::ReadJsonListFromFile<ItemProgress>(ShopRuntimeData::ItemFileName);
    std::vector<ItemProgressPtr> pool;
    pool.reserve(progresses.size());
    for (const ItemProgress& progress : progresses)
        pool.push_back(std::make_shared<ItemProgress>(progress));
    // Copied before new progress joins the pool, so it lists just what the file held. The pointers
    // are the ones the items receive, which lets Initialize recognise linked progress by identity.
    saved = pool;
    std::vector<ItemProgressPtr> taken;
    ItemLinks out;
    for (const auto& [pageId, configs] : links) {
        std::vector<ItemPtr> items;
        for (const ItemConfigPtr& config : configs) {
            if (!config) continue;
            ItemProgressPtr progress;
            for (const ItemProgressPtr& candidate : pool)
                if (candidate->configId == config->id) {
                    progress = candidate;
                    break;
                }
            if (!progress) {
                progress = std::make_shared<ItemProgress>();
                progress->configId = config->id;
                progress->currentValue = config->baseValue;
                progress->isUsed = false;
                // Joining the pool makes a later config with the same id find this progress. With
                // two new configs of id 7, the first creates it, and the second finds it already
                // taken and is skipped.
                pool.push_back(progress);
            }
            if (std::find(taken.begin(), taken.end(), progress) != taken.end()) continue;
            taken.push_back(progress);
            items.push_back(std::make_shared<Item>(config, progress));
        }
        // A page whose configs were all skipped still gets its entry, with an empty item list.
        out.emplace_back(pageId, std::move(items));
    }
    return out;
}

// Collects matching items in the order of itemInfos. It gives an empty list without a model, so
// callers that must throw in that case call ShopRuntimeData() first.
template <typename Pred>
std::vector<ItemPtr> InfoItems(Pred pred) {
    std::vector<ItemPtr> out;
    if (!Shop::IsInit()) return out;
    for (const ItemInfo& info : Shop::ShopRuntimeData().itemInfos)
        if (pred(info)) out.push_back(info.item);
    return out;
}

// Matches by pointer, not by id: another Item object built from the same config is not found. The
// result points into the model's itemInfos, so it must not be kept across a new Initialize or a
// Reset.
const ItemInfo* FindInfo(const ItemPtr& item) {
    if (!item || !Shop::IsInit()) return nullptr;
    for (const ItemInfo& info : Shop::ShopRuntimeData().itemInfos)
        if (info.item == item) return &info;
    return nullptr;
}

}  // namespace

bool Shop::IsInit() {
    return State().model != nullptr;
}

::Orvane::Shop::ShopRuntimeData& Shop::ShopRuntimeData() {
    if (!State().model) throw std::logic_error(std::string(kNotInitializedMessage));
    return *State().model;
}

void Shop::Initialize(const ShopStructure& structure, const ConfigLinks& links) {
    MakeSaver();
    auto model = std::make_unique<::Orvane::Shop::ShopRuntimeData>();
    std::vector<ItemProgressPtr> saved;
    model->Initialize(structure, LoadItems(links, saved));
    // Saved progress the model does not hold (its config is switched off or gone) stays in the save.
    State().unlinked.clear();
    for (const ItemProgressPtr& progress : saved) {
        bool held = false;
        // Compares pointers rather than ids. If the file holds id 7 twice, the first entry is
        // linked and the second lands in unlinked, where SaveProgression later drops it because id
        // 7 is already written.
        for (const auto& [pageId, items] : model->links)
            for (const ItemPtr& item : items)
                held = held || item->progress == progress;
        if (!held) State().unlinked.push_back(*progress);
    }
    // The finished model is installed before onShopInit is raised, so subscribers can already
    // query the shop. This also destroys any earlier model, and references taken from it end here.
    State().model = std::move(model);
    State().saves = true;
    onShopInit.Invoke();
}

// Ready-made items bring their own progress: nothing is read from file, no saver is made, and
// SaveProgression writes nothing while this model is in place.
void Shop::Initialize(const ShopStructure& structure, const ItemLinks& links) {
    auto model = std::make_unique<::Orvane::Shop::ShopRuntimeData>();
    model->Initialize(structure, links);
    State().model = std::move(model);
    State().saves = false;
    onShopInit.Invoke();
}

// Leaves the static events alone, so subscribers survive a direct call; the process-state reset at
// the end clears those as well.
void Shop::Reset() {
    ShopState& state = State();
    state.model.reset();
    state.saves = false;
    state.unlinked.clear();
    state.saver = nullptr;
    ShopRandom::Reset();
}

// True when the coin balance exceeds the price of at least one page. An unanswered balance arrives
// as -1, below the zero minimum of a computed price. Asking has a side effect: GetPaymentValue
// stores a first price for a page that has none.
bool Shop::CanBuySkin() {
    if (!IsInit()) return false;
    const double balance = GetCurrencyAmount(PaymentType::Coin);
    for (const CategoryPtr& category : ShopRuntimeData().categories)
        for (const PagePtr& page : category->pages)
            if (balance > page->GetPaymentValue()) return true;
    return false;
}

double Shop::GetCurrencyAmount(PaymentType paymentType) {
    // -1 marks a question nobody answered, which keeps it apart from an empty purse.
    return askForCurrency.Invoke(paymentType).value_or(-1.0);
}

void Shop::Show(const CategoryPtr& category) {
    askToShow.Invoke(category);
}

void Shop::Hide() {
    askToHide.Invoke();
}

void Shop::ChangeShopInteractivity(bool enable) {
    askForInteractivityUpdate.Invoke(enable);
}

void Shop::NotifyCategoryChanged(const CategoryPtr& category, int pageIndex) {
    categoryChanged.Invoke(category, pageIndex);
}

void Shop::NotifyPageChanged(const PagePtr& page, const CategoryPtr& category) {
    pageChanged.Invoke(page, category);
}

void Shop::Pay(const PagePtr& page, double quantity) {
    // Called only for its exception when the shop is not initialised; the same bare call opens
    // other methods below.
    ShopRuntimeData();
    if (!page) return;
    // The subscriber decides whether the payment goes through; a missing answer counts as a
    // refusal and leaves the price as it was.
    if (!askToPay.Invoke(page->payment.paymentType, quantity).value_or(false)) return;
    // Repriced before the event, so subscribers already read the new price. From 100 coins it
    // lands between 100 and 500.
    page->Recalculate();
    paymentSucceeded.Invoke(page);
}

// Same question and answer as Pay, but the page's price stays unchanged.
void Shop::Reward(const PagePtr& page, double quantity) {
    ShopRuntimeData();
    if (!page) return;
    if (!askToReward.Invoke(page->reward.rewardType, quantity).value_or(false)) return;
    rewardSucceeded.Invoke(page);
}

// Does nothing, not even a save, when the page is unknown or has no pre-selected item.
void Shop::UnlockPreSelectedItem(int pageId, bool autoSelect) {
    const ItemPtr item = GetPreSelectedItem(pageId);
    if (item) UnlockItem(item, autoSelect, true);
}

void Shop::UnlockItem(const ItemPtr& item, bool autoSelect, bool updatePreSelectedItem) {
    auto& model = ShopRuntimeData();
    if (!item) return;
    // One call adds one unit, which need not unlock the item: with a maximum of 3 and nothing
    // owned, IsMaxedOut turns true on the third call.
    item->Amount(item->Amount() + 1.0);
    // Raised before the pre-selection is renewed, so a subscriber asking for it here still gets
    // the item just raised. autoSelect is only passed on; nothing is selected in this method.
    itemUnlocked.Invoke(item, autoSelect);
    if (updatePreSelectedItem) {
        for (PreSelectedItem& pre : model.preSelectedItems)
            if (pre.item == item) {
                // Picked after the amount was raised, so the choice is made against the item's new
                // progress.
                pre.item = model.PreSelectItem(pre.page);
                break;
            }
    }
    SaveProgression();
}

// Touches this item only. A caller switching items has to deselect the old one too, otherwise
// GetSelectedItem keeps whichever comes first in itemInfos.
void Shop::UpdateItemSelectionState(const ItemPtr& item, bool isSelected) {
    ShopRuntimeData();
    if (!item) return;
    item->IsUsed(isSelected);
    selectionChanged.Invoke(item, isSelected);
    SaveProgression();
}

void Shop::LaunchRewardAnimation(engine::Transform* source, double amount, RewardType rewardType) {
    askForRewardAnimation.Invoke(source, amount, rewardType);
}

PagePtr Shop::GetPage(const ItemPtr& item) {
    ShopRuntimeData();
    const ItemInfo* info = FindInfo(item);
    return info ? info->page : nullptr;
}

std::vector<ItemPtr> Shop::GetItems(int pageId) {
    const std::vector<ItemPtr>* items = ShopRuntimeData().FindLink(pageId);
    return items ? *items : std::vector<ItemPtr>();
}

ItemPtr Shop::GetRandomLockedItem(const std::function<bool(const ItemPtr&)>& condition) {
    ShopRuntimeData();
    const auto locked = InfoItems([&](const ItemInfo& info) {
        return !info.item->IsMaxedOut() && (!condition || condition(info.item));
    });
    if (locked.empty()) return nullptr;
    // An index is drawn from the whole list, so this relies on Range(0, n) staying within 0 to n -
    // 1.
    return locked[static_cast<size_t>(ShopRandom::Range(0, static_cast<int>(locked.size())))];
}

std::vector<ItemPtr> Shop::GetDistinctLockedItems(int categoryIndex, int amount) {
    ShopRuntimeData();
    auto locked = InfoItems([&](const ItemInfo& info) {
        return info.categoryIndex == categoryIndex && !info.item->IsMaxedOut();
    });
    std::vector<ItemPtr> out;
    // Each pick is removed from the candidates, so no item is drawn twice. Asking for 5 with 3
    // locked gives 3, and an amount of 0 or less gives none.
    while (static_cast<int>(out.size()) < amount && !locked.empty()) {
        const size_t pick = static_cast<size_t>(ShopRandom::Range(0, static_cast<int>(locked.size())));
        out.push_back(locked[pick]);
        locked.erase(locked.begin() + static_cast<long>(pick));
    }
    return out;
}

std::vector<ItemPtr> Shop::GetUnlockedItems(int categoryIndex) {
    ShopRuntimeData();
    return InfoItems(
        [&](const ItemInfo& info) { return info.categoryIndex == categoryIndex && info.item->IsMaxedOut(); });
}

std::vector<ItemPtr> Shop::GetUnlockedItems(const PagePtr& page) {
    std::vector<ItemPtr> out;
    // A null page returns before the model is touched, so this case does not throw even when the
    // shop is not initialised.
    if (!page) return out;
    for (const ItemPtr& item : GetItems(page->identifier))
        if (item->IsMaxedOut()) out.push_back(item);
    return out;
}

std::vector<ItemPtr> Shop::GetUnlockedItems() {
    ShopRuntimeData();
    return InfoItems([](const ItemInfo& info) { return info.item->IsMaxedOut(); });
}

ItemPtr Shop::GetPreSelectedItem(int pageId) {
    for (const PreSelectedItem& pre : ShopRuntimeData().preSelectedItems)
        if (pre.page && pre.page->identifier == pageId) return pre.item;
    return nullptr;
}

// Also repairs the flags while it reads: in every category the first used item stays and later
// ones are cleared. With A and B of category 0 both used, A is returned and B loses its flag. The
// loop runs to the end so that all categories are covered, and the change reaches the file with
// the next save.
ItemPtr Shop::GetSelectedItem(int categoryIndex) {
    auto& model = ShopRuntimeData();
    std::vector<int> seen;
    ItemPtr selected;
    for (const ItemInfo& info : model.itemInfos) {
        if (!info.item->IsUsed()) continue;
        if (std::find(seen.begin(), seen.end(), info.categoryIndex) != seen.end()) {
            info.item->IsUsed(false);
            continue;
        }
        seen.push_back(info.categoryIndex);
        if (info.categoryIndex == categoryIndex) selected = info.item;
    }
    return selected;
}

int Shop::GetCategoryIndex(const ItemPtr& item) {
    ShopRuntimeData();
    const ItemInfo* info = FindInfo(item);
    return info ? info->categoryIndex : -1;
}

CategoryPtr Shop::GetCategory(const ItemPtr& item) {
    ShopRuntimeData();
    const ItemInfo* info = FindInfo(item);
    return info ? info->category : nullptr;
}

CategoryPtr Shop::GetCategory(int categoryIndex) {
    const auto& categories = ShopRuntimeData().categories;
    // The negative check comes first because the cast would turn -1 into a huge index.
    if (categoryIndex < 0 || static_cast<size_t>(categoryIndex) >= categories.size()) return nullptr;
    return categories[static_cast<size_t>(categoryIndex)];
}

const std::vector<CategoryPtr>& Shop::GetCategories() {
    if (!IsInit()) return kNoCategories;
    return ShopRuntimeData().categories;
}

bool Shop::SaveProgression() {
    ShopState& state = State();
    // Having nothing to save counts as success.
    if (!state.model || !state.saves) return true;
    std::vector<ItemProgress> progresses;
    for (const auto& [pageId, items] : state.model->links)
        for (const ItemPtr& item : items)
            progresses.push_back(*item->progress);
    // Items dropped from the model (switched off) or saved under no config keep their progress.
    std::vector<int> written;
    // The ids are gathered before unlinked progress is appended, so an unlinked entry gives way
    // only to one held by the model.
    for (const ItemProgress& progress : progresses)
        written.push_back(progress.configId);
    for (const ItemProgress& progress : state.unlinked)
        if (std::find(written.begin(), written.end(), progress.configId) == written.end())
            progresses.push_back(progress);
    std::vector<PreSelectedItemData> preSelections;
    for (const PreSelectedItem& pre : state.model->preSelectedItems)
        if (pre.page && pre.item) preSelections.push_back({pre.page->identifier, pre.item->Id()});
    // Each result is stored first, so the second file is written even when the first write fails.
    const bool itemsSaved =
        DataReader::WriteJsonListToFile(progresses, "itemProgresses", ShopRuntimeData::ItemFileName);
    const bool preSaved = DataReader::WriteJsonListToFile(preSelections, "preSelectedItemDataList",
                                                          ShopRuntimeData::PreSelectedItemFileName);
    return itemsSaved && preSaved;
}

// The model and the saver; subscribers and answers are static members, cleared here too.
PC_PROCESS_STATE_RESET(Game, "shop", [] {
    Shop::Reset();
    Shop::itemUnlocked.Clear();
    Shop::selectionChanged.Clear();
    Shop::pageChanged.Clear();
    Shop::categoryChanged.Clear();
    Shop::askToShow.Clear();
    Shop::askToHide.Clear();
    Shop::askForInteractivityUpdate.Clear();
    Shop::paymentSucceeded.Clear();
    Shop::rewardSucceeded.Clear();
    Shop::askForRewardAnimation.Clear();
    Shop::onShopInit.Clear();
    Shop::askToPay.Clear();
    Shop::askToReward.Clear();
    Shop::askForCurrency.Clear();
});

}  // namespace Orvane::Shop
