#pragma once
// AdTypes: the small value types both ad SDK interfaces speak in: requests
// with their extras, banner geometry, load and presentation errors, rewards,
// paid-event values and the names of networks and formats.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sr::ads_sdk {

/// One ad request. Built fresh for every load; carries string extras such as
/// "npa" ("1" asks for non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;  ///< key order, so the record is stable

    AdRequest& addExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
};

/// Banner size in density-independent pixels.
struct AdSize {
    int widthDp = 0;
    int heightDp = 0;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

/// Where a banner is anchored on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view toString(AdPosition position);

enum class ScreenOrientation { Portrait, Landscape };

/// A failed load, as the primary network reports it.
struct LoadError {
    int code = 0;
    std::string message;
};

/// A failed presentation of a full-screen ad.
struct AdError {
    int code = 0;
    std::string message;
};

/// Primary error codes (the same numbers a phone SDK uses).
namespace error_code {
inline constexpr int kInternalError = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNoFill = 3;
inline constexpr int kNotReady = 4;          ///< show of an ad that is not loaded
inline constexpr int kAlreadyShowing = 5;    ///< another full-screen ad covers the screen
inline constexpr int kPresentFailed = 6;     ///< the ad could not be displayed
}  // namespace error_code

/// What a rewarded ad grants when watched to the end.
struct Reward {
    std::string type = "Reward";
    double amount = 1.0;
};

/// Revenue of one impression: a 64-bit amount in millionths of the currency.
struct AdValue {
    std::string currencyCode = "USD";
    std::int64_t valueMicros = 0;
};

/// Outcome of the primary SDK's initialisation.
struct InitializationStatus {
    bool succeeded = false;
    std::string description;
};

/// Under-age-of-consent tagging of every request. Unspecified leaves the
/// decision to the network; the game always sets true or false.
enum class TagForUnderAgeOfConsent { Unspecified, True, False };
std::string_view toString(TagForUnderAgeOfConsent tag);

struct RequestConfiguration {
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
};

enum class Network { Primary, Secondary };
std::string_view toString(Network network);

/// Ad formats. The secondary network serves only Interstitial and Rewarded.
enum class Format { Banner, Interstitial, Rewarded, AppOpen };
std::string_view toString(Format format);  ///< "banner", "interstitial", "rewarded", "appOpen"

/// A UTC wall clock, in seconds since 1970-01-01T00:00:00Z (fractions kept).
/// The game reads it for ad freshness; the simulation's can be moved forward.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double utcNowSeconds() const = 0;
};

}  // namespace sr::ads_sdk
