#pragma once

#include "engine/core/Event.h"
#include "game/shop/Category.h"
#include "game/shop/Item.h"
#include "game/shop/ShopCallback.h"
#include "game/shop/ShopLinks.h"
#include "game/shop/ShopRuntimeData.h"
#include "game/shop/ShopTypes.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace Orvane::Shop {

/// The shop as a service: one runtime model, the events the shop screen listens to, the questions
/// it asks the game about money, and the operations that buy, unlock and select items. Progress is
/// saved after every unlock and selection (and by the ShopSaver on pause, resume and quit).
class Shop {
public:
    /// The message of the error thrown by ShopRuntimeData() before Initialize.
    static constexpr std::string_view kNotInitializedMessage =
        "The Shop hasn't been initialized yet. Please initialize it before trying to access its data.";

    // Events, raised to their subscribers in subscription order.
    /// An item gained an amount (unlocked or partially); autoSelect: the screen should select it.
    static inline engine::Event<const ItemPtr&, bool> itemUnlocked;
    /// An item was put in use (true) or out of use (false).
    static inline engine::Event<const ItemPtr&, bool> selectionChanged;
    static inline engine::Event<const PagePtr&, const CategoryPtr&> pageChanged;
    /// The shown category changed (none when the shop closes) with its current page index.
    static inline engine::Event<const CategoryPtr&, int> categoryChanged;
    /// Open the shop on a category (none: the current one).
    static inline engine::Event<const CategoryPtr&> askToShow;
    static inline engine::Event<> askToHide;
    static inline engine::Event<bool> askForInteractivityUpdate;
    static inline engine::Event<const PagePtr&> paymentSucceeded;
    static inline engine::Event<const PagePtr&> rewardSucceeded;
    /// Fly `amount` of a reward from `source` (valid during the call only) to its counter.
    static inline engine::Event<engine::Transform*, double, RewardType> askForRewardAnimation;
    /// The shop has just been initialised.
    static inline engine::Event<> onShopInit;

    // Questions answered by the game (the last one added answers).
    /// Take `cost` of the currency; true when paid.
    static inline ShopCallback<bool(PaymentType, double)> askToPay;
    /// Give `quantity` of the reward; true when given.
    static inline ShopCallback<bool(RewardType, double)> askToReward;
    /// The balance of a currency.
    static inline ShopCallback<double(PaymentType)> askForCurrency;

    /// Whether Initialize has run.
    static bool IsInit();
    /// The model; throws std::logic_error(kNotInitializedMessage) before Initialize.
    static ::Orvane::Shop::ShopRuntimeData& ShopRuntimeData();

    /// Loads the saved progress for the linked configs, builds the model, makes the "ShopSaver"
    /// object (when an engine runs) and raises onShopInit.
    static void Initialize(const ShopStructure& structure, const ConfigLinks& links);
    /// Builds the model from ready-made items: no loading, no saver, no saving.
    static void Initialize(const ShopStructure& structure, const ItemLinks& links);
    /// Back to no model (for a new game start and for tests); subscribers and answers stay.
    static void Reset();

    /// Whether some page's price is strictly below the coin balance; false before Initialize.
    static bool CanBuySkin();
    /// The askForCurrency answer, or -1 without one.
    static double GetCurrencyAmount(PaymentType paymentType);

    /// Asks the screen to open on `category` (none: the current one): raises askToShow.
    static void Show(const CategoryPtr& category);
    /// Asks the screen to close: raises askToHide.
    static void Hide();
    /// Raises askForInteractivityUpdate (the screen's buttons off during an unlock draw).
    static void ChangeShopInteractivity(bool enable);
    /// Raises categoryChanged.
    static void NotifyCategoryChanged(const CategoryPtr& category, int pageIndex);
    /// Raises pageChanged.
    static void NotifyPageChanged(const PagePtr& page, const CategoryPtr& category);

    /// Asks the game to take `quantity`; when it does, raises the page's price and paymentSucceeded.
    static void Pay(const PagePtr& page, double quantity);
    /// Asks the game to give `quantity` of the page's reward; when it does, raises rewardSucceeded.
    static void Reward(const PagePtr& page, double quantity);

    /// Unlocks the pre-selected item of the page (and draws the next one); nothing when none is left.
    static void UnlockPreSelectedItem(int pageId, bool autoSelect);
    /// Adds one to the item's amount, raises itemUnlocked, optionally draws the next pre-selection
    /// of its page, and saves.
    static void UnlockItem(const ItemPtr& item, bool autoSelect, bool updatePreSelectedItem);
    /// Puts the item in or out of use, raises selectionChanged and saves.
    static void UpdateItemSelectionState(const ItemPtr& item, bool isSelected);
    /// Raises askForRewardAnimation.
    static void LaunchRewardAnimation(engine::Transform* source, double amount, RewardType rewardType);

    // Queries (none / empty when nothing matches).
    /// The page holding the item.
    static PagePtr GetPage(const ItemPtr& item);
    /// The page's items in link order; empty for a page without items.
    static std::vector<ItemPtr> GetItems(int pageId);
    /// A random locked item (any category) that satisfies `condition` (none: every locked item).
    static ItemPtr GetRandomLockedItem(const std::function<bool(const ItemPtr&)>& condition);
    /// Up to `amount` different locked items of the category, drawn at random.
    static std::vector<ItemPtr> GetDistinctLockedItems(int categoryIndex, int amount);
    /// The category's unlocked items, in info order.
    static std::vector<ItemPtr> GetUnlockedItems(int categoryIndex);
    /// The page's unlocked items, in link order.
    static std::vector<ItemPtr> GetUnlockedItems(const PagePtr& page);
    /// Every unlocked item, in info order.
    static std::vector<ItemPtr> GetUnlockedItems();
    /// The next item a purchase on the page unlocks; none when the page has nothing left.
    static ItemPtr GetPreSelectedItem(int pageId);
    /// The category's item in use (extra items in use in that category are put out of use).
    static ItemPtr GetSelectedItem(int categoryIndex);
    /// -1 when the item is not in the shop.
    static int GetCategoryIndex(const ItemPtr& item);
    /// The category holding the item.
    static CategoryPtr GetCategory(const ItemPtr& item);
    /// The category at that index (none out of range).
    static CategoryPtr GetCategory(int categoryIndex);
    /// Every category in tab order (empty before Initialize).
    static const std::vector<CategoryPtr>& GetCategories();

    /// Writes every item's progress and the pre-selections to their save files (nothing for a shop
    /// built from ready-made items). False when a file could not be written.
    static bool SaveProgression();
};

}  // namespace Orvane::Shop
