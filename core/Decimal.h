// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace telvino {

// A non-negative decimal number held exactly: digits × 10^exponent.
//
// Values typed by a person (0.1 k, 4,7 nF) and the tables' 0.1 and 0.01
// are not binary fractions, so every value the encoder, the series and the
// tolerance range look at is one of these; binary floating point appears
// only where a double is handed out (toDouble).
//
// Always normalised: the digits have no trailing zero, and zero is the one
// value with digits 0 and exponent 0. Two equal numbers therefore have equal
// members, and == is plain member comparison.
class Decimal {
public:
    // Exponents stay far from the int limits so that sums and differences of
    // two of them never overflow.
    static constexpr std::int64_t MaxExponent = 1'000'000'000;
    static constexpr std::int64_t MinExponent = -MaxExponent;

    constexpr Decimal() = default; // zero

    // digits × 10^exponent, normalised; nullopt when the normalised exponent
    // leaves [MinExponent, MaxExponent] (the number is then nonzero).
    static constexpr std::optional<Decimal> make(std::uint64_t digits, std::int64_t exponent)
    {
        if (digits == 0)
            return Decimal();
        while (digits % 10 == 0) {
            digits /= 10;
            ++exponent;
        }
        if (exponent < MinExponent || exponent > MaxExponent)
            return std::nullopt;
        return Decimal(digits, static_cast<std::int32_t>(exponent));
    }

    // For constants: fails to compile (or throws) when make() would fail.
    static constexpr Decimal of(std::uint64_t digits, std::int64_t exponent = 0)
    {
        return make(digits, exponent).value();
    }

    // The shortest decimal that reads back as `value` (the one std::to_chars
    // writes), which for the colour tables is the number they were written
    // as: 0.1 for the double nearest to 0.1. nullopt for negative numbers,
    // infinities and NaN; -0.0 is zero.
    static std::optional<Decimal> fromDouble(double value);

    constexpr std::uint64_t digits() const { return m_digits; }
    constexpr std::int32_t exponent() const { return m_exponent; }
    constexpr bool isZero() const { return m_digits == 0; }

    // Number of digits from the first to the last nonzero one: 4700 has 2,
    // 4.75 has 3. Zero has none.
    int significantDigits() const;

    // The nearest double, ties to even (overflow gives infinity, underflow 0).
    double toDouble() const;

    // "47E2", "5E-2", "0": exact and short, for test output and fuzz reports.
    std::string toString() const;

    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    constexpr Decimal(std::uint64_t digits, std::int32_t exponent)
        : m_digits(digits)
        , m_exponent(exponent)
    { }

    std::uint64_t m_digits = 0;
    std::int32_t m_exponent = 0;
};

// 10^exponent, for exponents from 0 to 19 (the largest power of ten a
// uint64_t holds).
constexpr std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// Exact arithmetic. nullopt when the exact result does not fit a Decimal
// (more than 19 significant digits, or its exponent out of range), and for
// subtract when b > a.
std::optional<Decimal> add(Decimal a, Decimal b);
std::optional<Decimal> subtract(Decimal a, Decimal b);
std::optional<Decimal> multiply(Decimal a, Decimal b);
// value × 10^power
std::optional<Decimal> scaled(Decimal value, std::int64_t power);

// a / b rounded down, and whether nothing was left over.
struct Quotient {
    std::uint64_t floor = 0;
    bool exact = false;
};

// nullopt when b is zero or the quotient is 2^64 or more.
std::optional<Quotient> divide(Decimal a, Decimal b);

} // namespace telvino
