/*
 * Gives the ad enums their fixed text names. The results point at string literals, so they stay
 * valid for the whole run and the caller frees nothing. The switches have no default label, which
 * lets a compiler that warns about unhandled enumerators point out a newly added one; the return
 * after each switch covers a value outside the enumerators.
 */
#include "platform/ads_sdk/AdTypes.h"

#include "platform/ads_sdk/SecondaryAds.h"

namespace sr::ads_sdk {

std::string_view toString(AdPosition position) {
    switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "topLeft";
    case AdPosition::TopRight: return "topRight";
    case AdPosition::BottomLeft: return "bottomLeft";
    case AdPosition::BottomRight: return "bottomRight";
    case AdPosition::Center: return "center";
    }
    return "top";
}

std::string_view toString(TagForUnderAgeOfConsent tag) {
    switch (tag) {
    case TagForUnderAgeOfConsent::True: return "true";
    case TagForUnderAgeOfConsent::False: return "false";
    case TagForUnderAgeOfConsent::Unspecified: return "unspecified";
    }
    return "unspecified";
}

// With no switch here, any value other than Primary reads as "secondary", so a third network would
// need its own case.
std::string_view toString(Network network) {
    return network == Network::Primary ? "primary" : "secondary";
}

// These words are input as well as output: parseFormat in Knobs.cpp matches text against them, so
// changing one also changes the knob paths and placement lists that are accepted.
std::string_view toString(Format format) {
    switch (format) {
    case Format::Banner: return "banner";
    case Format::Interstitial: return "interstitial";
    case Format::Rewarded: return "rewarded";
    case Format::AppOpen: return "appOpen";
    }
    return "interstitial";
}

const char* toString(SecondaryInitError error) {
    switch (error) {
    case SecondaryInitError::InternalError: return "INTERNAL_ERROR";
    case SecondaryInitError::InvalidArgument: return "INVALID_ARGUMENT";
    case SecondaryInitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    // The fallback shares its text with InternalError, so the string alone can't tell an
    // out-of-range value from that error.
    return "INTERNAL_ERROR";
}

const char* toString(SecondaryLoadError error) {
    switch (error) {
    case SecondaryLoadError::InitializeFailed: return "INITIALIZE_FAILED";
    case SecondaryLoadError::InternalError: return "INTERNAL_ERROR";
    case SecondaryLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case SecondaryLoadError::NoFill: return "NO_FILL";
    case SecondaryLoadError::Timeout: return "TIMEOUT";
    }
    return "INTERNAL_ERROR";
}

const char* toString(SecondaryShowError error) {
    switch (error) {
    case SecondaryShowError::NotInitialized: return "NOT_INITIALIZED";
    case SecondaryShowError::NotReady: return "NOT_READY";
    case SecondaryShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case SecondaryShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case SecondaryShowError::NoConnection: return "NO_CONNECTION";
    case SecondaryShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case SecondaryShowError::InternalError: return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

}  // namespace sr::ads_sdk
