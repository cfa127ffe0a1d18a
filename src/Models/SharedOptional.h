#pragma once

// An optional value kept out of line, read-only and shared by its copies: a
// pointer's width in the record, nothing more while absent. A record that
// many thousands of copies are held of (a calendar's events) keeps its
// seldom-set or oft-repeated fields this way; equal values read together can
// then share one block (json::Decoder::sharedValue).
//
// It reads as a std::optional does; a value is changed by assigning a whole
// new one, never in place, so no copy is ever changed through another.

#include <QHashFunctions>
#include <QSharedData>

#include <compare>
#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

namespace sharedoptional {
template <class U>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
}  // namespace sharedoptional

template <class T>
class SharedOptional {
public:
    using value_type = T;

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(const std::optional<T>& value) {
        if (value) m_box = new Box(*value);
    }
    SharedOptional(std::optional<T>&& value) {
        if (value) m_box = new Box(std::move(*value));
    }
    template <class U>
    requires(!std::same_as<U, T> && std::constructible_from<T, const U&>)
        SharedOptional(const std::optional<U>& value) {
        if (value) m_box = new Box(T(*value));
    }
    // Whatever makes a T (a text for a string, a QUrl for a link).
    template <class U = T>
    requires(std::constructible_from<T, U&&> && !std::same_as<std::remove_cvref_t<U>, SharedOptional> &&
             !std::same_as<std::remove_cvref_t<U>, std::nullopt_t> &&
             !std::same_as<std::remove_cvref_t<U>, std::optional<T>>) SharedOptional(U&& value)
        : m_box(new Box(T(std::forward<U>(value)))) {}

    bool has_value() const { return m_box.data() != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return m_box->value; }
    const T* operator->() const { return &m_box->value; }
    const T& value() const {
        if (!m_box) throw std::bad_optional_access();
        return m_box->value;
    }
    template <class U>
    T value_or(U&& fallback) const {
        return m_box ? m_box->value : T(std::forward<U>(fallback));
    }
    void reset() { m_box.reset(); }
    template <class... Args>
    const T& emplace(Args&&... args) {
        m_box = new Box(T(std::forward<Args>(args)...));
        return m_box->value;
    }

    std::optional<T> optional() const { return m_box ? std::optional<T>(m_box->value) : std::nullopt; }
    operator std::optional<T>() const { return optional(); }

    // Whether the two share one block (equal values need not).
    bool sharesWith(const SharedOptional& other) const { return m_box.data() == other.m_box.data(); }

    friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
        if (a.m_box.data() == b.m_box.data()) return true;
        if (!a.m_box || !b.m_box) return false;
        return a.m_box->value == b.m_box->value;
    }
    friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.m_box; }
    friend bool operator==(const SharedOptional& a, const std::optional<T>& b) {
        return a.m_box ? b && a.m_box->value == *b : !b;
    }
    template <class S, class U>
    requires(std::same_as<S, SharedOptional> && !std::same_as<U, T>) friend bool operator==(const S& a,
                                                                                            const std::optional<U>& b) {
        return a.m_box ? b && a.m_box->value == *b : !b;
    }
    // The record's own type is deduced, so nothing converts into one to compare.
    template <class S, class U>
    requires(std::same_as<S, SharedOptional> && !std::same_as<std::remove_cvref_t<U>, SharedOptional> &&
             !std::same_as<std::remove_cvref_t<U>, std::nullopt_t> &&
             !sharedoptional::IsOptional<std::remove_cvref_t<U>>::value) friend bool
    operator==(const S& a, const U& b) {
        return a.m_box && a.m_box->value == b;
    }

    friend size_t qHash(const SharedOptional& o, size_t seed = 0) {
        using ::qHash;
        return o.m_box ? qHash(o.m_box->value, seed ^ 0x9e3779b9u) : ::qHash(0, seed);
    }

private:
    struct Box : QSharedData {
        explicit Box(T v) : value(std::move(v)) {}
        const T value;
    };
    QExplicitlySharedDataPointer<const Box> m_box;
};
