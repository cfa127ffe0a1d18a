#pragma once

#include <QString>
#include <optional>

// Build-time values of the application information file (a resource generated
// from CMake cache variables). Empty or unexpanded values read as absent so
// callers apply their own fallback.
namespace AppInfo {

inline constexpr auto kApiBaseURL = "PlenwickAPIBaseURL";
inline constexpr auto kLinearRedirectURI = "LinearRedirectURI";
inline constexpr auto kGitHubRedirectURI = "GitHubRedirectURI";
inline constexpr auto kSlackAPIBaseURL = "SlackAPIBaseURL";
inline constexpr auto kGoogleCalendarAPIBaseURL = "GoogleCalendarAPIBaseURL";
inline constexpr auto kGooglePeopleAPIBaseURL = "GooglePeopleAPIBaseURL";
inline constexpr auto kGraphAPIBaseURL = "GraphAPIBaseURL";
inline constexpr auto kGitHubAPIBaseURL = "GitHubAPIBaseURL";
inline constexpr auto kGitHubWebURL = "GitHubWebURL";
inline constexpr auto kLinearAPIURL = "LinearAPIURL";
inline constexpr auto kLinearUploadHost = "LinearUploadHost";
inline constexpr auto kCrashReporterKey = "PlenwickCrashReporterKey";
inline constexpr auto kAppcastURL = "PlenwickAppcastURL";
inline constexpr auto kWebsiteURL = "PlenwickWebsiteURL";
inline constexpr auto kTermsURL = "PlenwickTermsURL";
inline constexpr auto kPrivacyURL = "PlenwickPrivacyURL";
inline constexpr auto kSupportEmail = "PlenwickSupportEmail";
inline constexpr auto kMapsSearchURL = "MapsSearchURL";
inline constexpr auto kShortVersion = "CFBundleShortVersionString";
inline constexpr auto kBuildVersion = "CFBundleVersion";

// The value under `key`, or absent when missing, empty or an unexpanded "$(...)" placeholder.
std::optional<QString> value(const char* key);

// Replaces the information file's values for the rest of the process (tests).
void overrideForTesting(const char* key, const std::optional<QString>& value);

}  // namespace AppInfo
