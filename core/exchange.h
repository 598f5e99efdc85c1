// Currency arithmetic of the operation editor and of the journal's totals: floating-point amounts
// of hundredths cut back to whole hundredths, and amounts exchanged at the quotient of two rates.
//
// A product such as 100 x 1.13 lands just below 113 in binary floating point; cutting it toward
// zero would lose a hundredth that the decimal arithmetic never lost. A value within a few units of
// the last place of a whole number therefore counts as that number before it is cut. Pure
// functions, no toolkit needed.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// `hundredths` cut toward zero to a whole number (a value that is a whole number up to rounding
// error counts as that number). Not finite gives 0; beyond the int64 range gives the nearest end.
inline int64_t TruncateHundredths(double hundredths)
{
    if (!std::isfinite(hundredths))
        return 0;
    const double nearest = std::round(hundredths);
    // A few units of the last place, never enough to move a real fraction of a hundredth.
    const double ulps = std::fabs(hundredths) * 32 * std::numeric_limits<double>::epsilon();
    const double tolerance = std::fmin(1e-9 + ulps, 1e-3);
    const double cut = std::fabs(hundredths - nearest) <= tolerance ? nearest : std::trunc(hundredths);
    if (cut >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (cut <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(cut);
}

// True when `rate` can take part in an exchange: finite and above zero.
inline bool IsUsableRate(double rate)
{
    return std::isfinite(rate) && rate > 0.0;
}

// `amount` (hundredths of a currency worth `fromRate`) in a currency worth `toRate`, both rates in
// units of the base currency: amount x fromRate / toRate, cut toward zero. False, with `result`
// untouched, when either rate is not usable or the product is not finite.
inline bool ExchangeAmount(int64_t amount, double fromRate, double toRate, int64_t& result)
{
    if (!IsUsableRate(fromRate) || !IsUsableRate(toRate))
        return false;
    const double value = static_cast<double>(amount) * fromRate / toRate;
    if (!std::isfinite(value))
        return false;
    result = TruncateHundredths(value);
    return true;
}

// `amount` x `rate` in base-currency hundredths, as a term of a floating-point sum; 0 when the rate
// is not finite, so one broken currency cannot turn a whole total into infinity.
inline double ToBaseHundredths(int64_t amount, double rate)
{
    if (!std::isfinite(rate))
        return 0.0;
    const double value = static_cast<double>(amount) * rate;
    return std::isfinite(value) ? value : 0.0;
}
