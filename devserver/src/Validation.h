#pragma once

#include <httplib.h>

#include <string>

namespace devserver {

inline constexpr size_t kMaxEmailLength = 254;
inline constexpr size_t kMaxNameBytes = 200;
inline constexpr size_t kMaxDeviceIdBytes = 200;
// The most a stored JSON value may hold (as compact text) and nest, so that every
// client reads it back: the documents, and what the simulators keep and mirror.
inline constexpr size_t kMaxDocumentBytes = 2 * 1024 * 1024;
inline constexpr int kMaxDocumentDepth = 128;

// White space and line breaks cut from both ends (Unicode-aware).
std::string trimmed(const std::string& s);
// Trimmed and lower-cased, as the client sends it.
std::string normalizedEmail(const std::string& s);
// One "@" between a local part and a dotted domain, no spaces or control
// characters, at most 254 characters.
bool isValidEmail(const std::string& email);
// Length in characters (code points) of UTF-8 text.
size_t characterCount(const std::string& utf8);

// A peer address of this machine: any 127.x, ::1, or a 127.x written as IPv6.
bool isLoopbackAddress(const std::string& address);
// Whom a request counts against in per-client limits: its peer's address, with
// every address of this machine as one client (any of them reaches us from here,
// so a new one is no new client).
std::string clientOf(const std::string& peerAddress);

// A Host header naming this machine: "localhost", "127.0.0.1" or "[::1]", with an optional port.
bool isLoopbackHost(const std::string& host);
// An Origin header of a page served by this server: "http://" and a loopback host
// with `localPort` (an absent port is 80).
bool isSameLoopbackOrigin(const std::string& origin, const std::string& localPort);

// "http://<host>" as the client reached us, when its Host header names this
// machine; otherwise `fallback`.
std::string requestBase(const httplib::Request& req, const std::string& fallback);

}  // namespace devserver
