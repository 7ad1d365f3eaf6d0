// A process that buys skins and saves after each purchase is killed at random moments, over and
// over; every restart must find a save that reads and holds every purchase acknowledged before the
// kill.
#include "../ShopTestSupport.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/shop/DataReader.h"
#include "game/shop/ItemProgress.h"
#include "game/shop/Shop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Orvane::Shop::ConfigLinks;
using Orvane::Shop::DataReader;
using Orvane::Shop::ItemProgress;
using Orvane::Shop::PaymentType;
using Orvane::Shop::Shop;
using shoptest::Config;
using shoptest::MakePage;
using shoptest::ShopTest;
using shoptest::Structure;

namespace {

constexpr int kItems = 9;

struct Ack {
    int id;
    int amount;
};

// Nine skins that never max out, so that every purchase adds one more to an amount.
ConfigLinks Skins() {
    ConfigLinks links{{0, {}}};
    for (int id = 0; id < kItems; ++id)
        links[0].second.push_back(Config(id, id == 0 ? 1.0 : 0.0, 1e9));
    return links;
}

// The buyer: starts the shop from the saves in the data folder, then buys the page's pick again
// and again, acknowledging each purchase (item id and its new amount) once UnlockItem returned.
[[noreturn]] void RunBuyer(int ackFd, uint32_t seed) {
    engine::Random::InitState(static_cast<int32_t>(seed));
    Shop::askToPay.Add(static_cast<void*>(nullptr), [](PaymentType, double) { return true; });
    Shop::Initialize(Structure({{MakePage(0, true, "10")}}), Skins());
    const auto page = Shop::GetCategory(0)->pages.front();
    for (;;) {
        Shop::Pay(page, page->GetPaymentValue());
        const auto item = Shop::GetPreSelectedItem(0);
        if (!item) _exit(3);
        Shop::UnlockItem(item, true, true);
        const Ack ack{item->Id(), static_cast<int>(item->Amount())};
        if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(4);
    }
}

}  // namespace

TEST_F(ShopTest, KilledBuyerAlwaysRestartsWithEveryAcknowledgedPurchase) {
    std::mt19937 random(20270101u);
    std::map<int, int> acknowledged;  // id -> highest amount acknowledged
    int purchases = 0;
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(engine::Fmt("run {}", run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            RunBuyer(fds[1], random());
        }
        close(fds[1]);
        ASSERT_GT(pid, 0);
        // Killed at a random moment: after a random number of acknowledged purchases (none: during
        // start-up), a random part of the way through the next one (the time between the last two
        // acknowledgements tells how long one takes).
        const int killAfter = std::uniform_int_distribution<int>(0, 4)(random);
        const double fraction = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        using Clock = std::chrono::steady_clock;
        auto lastAck = Clock::now();
        Clock::duration cycle = std::chrono::milliseconds(5);
        int got = 0;
        bool killed = false;
        for (;;) {
            if (!killed && got >= killAfter) {
                std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(cycle * fraction));
                kill(pid, SIGKILL);
                killed = true;
            }
            Ack ack{};
            const ssize_t n = read(fds[0], &ack, sizeof ack);
            if (n < 0 && errno == EINTR) continue;
            if (n != sizeof ack) break;
            const auto now = Clock::now();
            if (got > 0) cycle = now - lastAck;
            lastAck = now;
            ++got;
            acknowledged[ack.id] = std::max(acknowledged[ack.id], ack.amount);
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the buyer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        purchases += got;

        // The main file itself reads (no fallback needed), and holds every acknowledged purchase.
        const std::string text = DataReader::ReadFile("ITEM_SAVE");
        std::vector<engine::Json> elements;
        if (!text.empty()) {
            ASSERT_TRUE(DataReader::SplitList(text, elements)) << text;
        }
        std::map<int, double> saved;
        for (const ItemProgress& progress : DataReader::FromJson<ItemProgress>(text))
            saved[progress.configId] = progress.currentValue;
        for (const auto& [id, amount] : acknowledged)
            ASSERT_GE(saved[id], amount) << "item " << id;
    }
    EXPECT_GT(purchases, 200) << "the buyer got to buy between the kills";
    // Starting again clears what the cut writes left behind: only the saves and their backups stay.
    Shop::Initialize(Structure({{MakePage(0, true, "10")}}), Skins());
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"ITEM_SAVE.json", "ITEM_SAVE.json.bak",
                                            "PRESELECTED_ITEM_SAVE.json", "PRESELECTED_ITEM_SAVE.json.bak"}));
    std::printf("%d purchases acknowledged over 200 kills\n", purchases);
}
