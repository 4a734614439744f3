#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace tk {

// A text usable as a template argument.
template<std::size_t N>
struct FixedText
{
    char chars[N]{};
    constexpr FixedText(const char (&text)[N]) { std::copy_n(text, N, chars); }
    static constexpr std::size_t length = N - 1;
};

namespace detail {

constexpr std::size_t DigitsOf(int k)
{
    std::size_t n = 1;
    for (; k >= 10; k /= 10)
        ++n;
    return n;
}

template<FixedText Prefix, int K, FixedText Suffix>
constexpr auto NumberedText()
{
    static_assert(K >= 0);
    std::array<char, Prefix.length + DigitsOf(K) + Suffix.length + 1> text{};
    std::size_t at = std::copy_n(Prefix.chars, Prefix.length, text.begin()) - text.begin();
    for (int k = K, i = int(DigitsOf(K)) - 1; i >= 0; --i, k /= 10)
        text[at + std::size_t(i)] = char('0' + k % 10);
    at += DigitsOf(K);
    std::copy_n(Suffix.chars, Suffix.length, text.begin() + std::ptrdiff_t(at));
    return text;
}

template<FixedText Prefix, int K, FixedText Suffix>
inline constexpr auto NumberedStorage = NumberedText<Prefix, K, Suffix>();

template<FixedText First, FixedText Second, FixedText Third>
constexpr auto SplicedText()
{
    std::array<char, First.length + Second.length + Third.length + 1> text{};
    auto at = std::copy_n(First.chars, First.length, text.begin());
    at = std::copy_n(Second.chars, Second.length, at);
    std::copy_n(Third.chars, Third.length, at);
    return text;
}

template<FixedText First, FixedText Second, FixedText Third>
inline constexpr auto SplicedStorage = SplicedText<First, Second, Third>();

} // namespace detail

// The name of the k-th of numbered controls, "Prefix" k "Suffix", kept for the
// program's run like a literal.
template<FixedText Prefix, int K, FixedText Suffix = "">
inline constexpr const char *Numbered = detail::NumberedStorage<Prefix, K, Suffix>.data();

// A name built of three parts ("PorogDA" "On" "IGN_XEdit"), kept like a literal.
template<FixedText First, FixedText Second, FixedText Third>
inline constexpr const char *Spliced = detail::SplicedStorage<First, Second, Third>.data();

// Rows or controls built in parts, as one table.
template<typename T, std::size_t... N>
constexpr std::array<T, (N + ...)> Joined(const std::array<T, N> &...parts)
{
    std::array<T, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + std::ptrdiff_t(at)), at += N), ...);
    return all;
}

} // namespace tk
