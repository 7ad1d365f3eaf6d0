// A page's price follows its payment equation, evaluated by muparser with x = the stored price read
// as a float (the price is stored as an int, which the preference store does not read as a float,
// so that part is 0) plus the coin balance. The value is rounded down to its tens, and beyond three
// digits to its two leading digits.
// After each purchase the price is recalculated and clamped to old..5 x old, so it never falls and
// at most quintuples. x is a variable of the parser rather than text pasted into the equation, so
// function names that contain an "x" (max, exp) keep working.
#include "game/shop/Page.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Orvane::Shop {

namespace {

int CoinBalance() {
    if (MoneyManager::instance) return MoneyManager::instance->money();
    return engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::money);
}

// The whole number `value` reads as, or 0: a result with a fraction, out of the int range or not
// finite is no price.
int WholeNumber(double value) {
    if (!std::isfinite(value)) return 0;
    const double rounded = std::round(value);
    if (std::fabs(value - rounded) > 1e-9 * std::max(1.0, std::fabs(value))) return 0;
    if (rounded < static_cast<double>(std::numeric_limits<int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(rounded);
}

}  // namespace

std::string Page::PaymentPref() const {
    return engine::Fmt("Page_{}_Payment", identifier);
}

int Page::GetRoundedToTenValue(int value) {
    if (value <= 0) return 0;
    int digits = 0;
    for (int rest = value; rest > 0; rest /= 10)
        ++digits;
    if (digits <= 1) return value;
    // Two-digit values are rounded to their tens (47 gives 40), longer ones to two leading digits.
    int step = 10;
    for (int i = 0; i < digits - 3; ++i)
        step *= 10;
    return value - value % step;
}

int Page::GetValue(const std::string& originalEquation) const {
    double x = static_cast<double>(engine::PlayerPrefs::GetFloat(PaymentPref())) + CoinBalance();
    double result = 0.0;
    try {
        mu::Parser parser;
        parser.DefineVar("x", &x);
        parser.SetExpr(originalEquation);
        result = parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        engine::Debug::LogWarning(
            engine::Fmt("SHOP: [{}] price equation \"{}\": {}", name, originalEquation, e.GetMsg()));
        return 0;
    }
    return GetRoundedToTenValue(WholeNumber(result));
}

void Page::Init() {
    const std::string key = PaymentPref();
    if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetInt(key, GetValue(payment.equation));
}

int Page::GetPaymentValue(int unlockedItems) {
    (void)unlockedItems;
    Init();
    return engine::PlayerPrefs::GetInt(PaymentPref());
}

int Page::GetRewardValue() {
    return GetPaymentValue() / 2;
}

void Page::Recalculate() {
    const std::string key = PaymentPref();
    const int64_t old = engine::PlayerPrefs::GetInt(key);
    const int64_t value = GetValue(payment.equation);
    const int64_t most = std::min<int64_t>(old * 5, std::numeric_limits<int>::max());
    engine::PlayerPrefs::SetInt(key, static_cast<int>(std::clamp(value, std::min(old, most), most)));
}

std::shared_ptr<Page> Page::Copy() const {
    return std::make_shared<Page>(*this);
}

void Page::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("identifier", identifier);
    v.Field("unlockRandomly", unlockRandomly);
    v.Field("payment", payment);
    v.Field("reward", reward);
    v.Field("message", message);
    v.Field("row", row);
    v.Field("column", column);
}

}  // namespace Orvane::Shop
