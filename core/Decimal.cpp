// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace telvino {
namespace {

// Two 64-bit digit strings multiply, and any two aligned ones add, without
// overflow in 128 bits; the result is narrowed again after normalising.
__extension__ using Wide = unsigned __int128;

constexpr std::uint64_t MaxDigits = std::numeric_limits<std::uint64_t>::max();
constexpr int MaxWidePower = 38; // 10^38 < 2^128 < 10^39

constexpr std::array<Wide, MaxWidePower + 1> WidePowers = [] {
    std::array<Wide, MaxWidePower + 1> powers{};
    Wide power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

int digitCount(std::uint64_t digits)
{
    int count = 0;
    for (; digits != 0; digits /= 10)
        ++count;
    return count;
}

// 10^(magnitude - 1) <= value < 10^magnitude, for comparing sizes.
std::int64_t magnitude(Decimal value)
{
    return std::int64_t{value.exponent()} + digitCount(value.digits());
}

std::optional<Decimal> fromWide(Wide digits, std::int64_t exponent)
{
    // 128-bit division is a library call; stay in 64 bits where the digits
    // fit, which is nearly always.
    while (digits > MaxDigits && digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    if (digits > MaxDigits)
        return std::nullopt;
    return Decimal::make(static_cast<std::uint64_t>(digits), exponent);
}

// digits × 10^power, or nullopt past 128 bits.
std::optional<Wide> shifted(std::uint64_t digits, std::int64_t power)
{
    if (power > MaxWidePower)
        return std::nullopt;
    Wide result;
    if (__builtin_mul_overflow(Wide{digits}, WidePowers[power], &result))
        return std::nullopt;
    return result;
}

// Both numbers as digit strings over the smaller exponent.
struct Aligned {
    Wide a;
    Wide b;
    std::int64_t exponent;
};

std::optional<Aligned> align(Decimal a, Decimal b)
{
    const std::int64_t exponent = std::min(a.exponent(), b.exponent());
    const auto wa = shifted(a.digits(), a.exponent() - exponent);
    const auto wb = shifted(b.digits(), b.exponent() - exponent);
    if (!wa || !wb)
        return std::nullopt;
    return Aligned{*wa, *wb, exponent};
}

// Reads what std::to_chars writes for a finite non-negative double in
// scientific notation: "1.23e+02", "5e-02", "1.5e-300".
std::optional<Decimal> parseShortest(std::string_view text)
{
    // At most 17 digits, so they fit. Scientific notation, since the plain
    // form writes a large integer's every digit ("89968060034468216832")
    // rather than the shortest ones.
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
    std::size_t i = 0;
    bool fraction = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (fraction)
            --exponent;
    }
    if (i < text.size()) {
        int power = 0;
        const char* first = text.data() + i + 1;
        if (*first == '+')
            ++first;
        std::from_chars(first, text.data() + text.size(), power);
        exponent += power;
    }
    return Decimal::make(digits, exponent);
}

} // namespace

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value) || value < 0)
        return std::nullopt;
    if (value == 0)
        return Decimal();
    char buffer[32];
    const auto end
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    return parseShortest(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

int Decimal::significantDigits() const
{
    return digitCount(m_digits);
}

double Decimal::toDouble() const
{
    if (isZero())
        return 0.0;
    // std::from_chars rounds correctly, so the text "digitsEexponent" is
    // the exact value's nearest double.
    // 20 digits at most, then "e" and at most 11 characters of exponent.
    char buffer[40];
    char* end = std::to_chars(buffer, buffer + 20, m_digits).ptr;
    const char exponentMark[] = {'e'};
    end = std::copy(exponentMark, exponentMark + 1, end);
    end = std::to_chars(end, buffer + sizeof buffer, m_exponent).ptr;
    double result = 0.0;
    const auto [ptr, error] = std::from_chars(buffer, end, result);
    // Beyond a double's range either way, and with at most 20 digits, the
    // exponent's sign says which way.
    if (error == std::errc::result_out_of_range)
        return m_exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return result;
}

std::string Decimal::toString() const
{
    std::string text = std::to_string(m_digits);
    if (m_exponent != 0)
        text += 'E' + std::to_string(m_exponent);
    return text;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.isZero() || b.isZero())
        return !a.isZero() <=> !b.isZero();
    if (const auto order = magnitude(a) <=> magnitude(b); order != 0)
        return order;
    // Same magnitude, at most 20 digits each: the exponents differ by at
    // most 19, so aligning cannot overflow.
    const auto aligned = align(a, b);
    return aligned->a <=> aligned->b;
}

std::optional<Decimal> add(Decimal a, Decimal b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    // Exponents further apart than 128 bits can align would need more than
    // 38 significant digits, which no Decimal has.
    const auto aligned = align(a, b);
    if (!aligned)
        return std::nullopt;
    Wide sum;
    if (__builtin_add_overflow(aligned->a, aligned->b, &sum))
        return std::nullopt;
    return fromWide(sum, aligned->exponent);
}

std::optional<Decimal> subtract(Decimal a, Decimal b)
{
    if (b > a)
        return std::nullopt;
    if (b.isZero())
        return a;
    const auto aligned = align(a, b);
    if (!aligned)
        return std::nullopt;
    return fromWide(aligned->a - aligned->b, aligned->exponent);
}

std::optional<Decimal> multiply(Decimal a, Decimal b)
{
    if (a.isZero() || b.isZero())
        return Decimal();
    return fromWide(Wide{a.digits()} * b.digits(), std::int64_t{a.exponent()} + b.exponent());
}

std::optional<Decimal> scaled(Decimal value, std::int64_t power)
{
    if (value.isZero())
        return value;
    if (power > 2 * Decimal::MaxExponent || power < 2 * Decimal::MinExponent)
        return std::nullopt;
    return Decimal::make(value.digits(), value.exponent() + power);
}

std::optional<Quotient> divide(Decimal a, Decimal b)
{
    if (b.isZero())
        return std::nullopt;
    if (a.isZero())
        return Quotient{0, true};
    const std::int64_t power = std::int64_t{a.exponent()} - b.exponent();
    Wide numerator = a.digits();
    Wide denominator = b.digits();
    if (power >= 0) {
        const auto n = shifted(a.digits(), power);
        if (!n) // at least 2^128 over at most 2^64
            return std::nullopt;
        numerator = *n;
    } else {
        const auto d = shifted(b.digits(), -power);
        if (!d) // below 2^64 over at least 2^128
            return Quotient{0, false};
        denominator = *d;
    }
    if (numerator <= MaxDigits && denominator <= MaxDigits) { // no 128-bit division
        const auto n = static_cast<std::uint64_t>(numerator);
        const auto d = static_cast<std::uint64_t>(denominator);
        return Quotient{n / d, n % d == 0};
    }
    const Wide floor = numerator / denominator;
    if (floor > MaxDigits)
        return std::nullopt;
    return Quotient{static_cast<std::uint64_t>(floor), numerator % denominator == 0};
}

} // namespace telvino
