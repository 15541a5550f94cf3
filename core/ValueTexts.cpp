// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueTexts.h"

#include "FormatNumber.h"
#include "Reading.h"
#include "StandardSeries.h"

namespace telvino {
namespace {

constexpr std::string_view Dash = " \xE2\x80\x93 "; // en dash between the ends of a range

void appendDecimal(std::string& out, Decimal value, std::string_view separator)
{
    appendNumber(out, value.toDouble(), separator);
}

// Divided once at most, both bounds inclusive, as the result labels scale.
void appendValue(std::string& out, Decimal value, ComponentKind kind, std::string_view separator)
{
    const bool resistor = kind == ComponentKind::Resistor;
    std::string_view suffix = resistor ? "" : "pF";
    if (value >= Decimal::of(1, 6)) {
        value = scaled(value, -6).value_or(value);
        suffix = resistor ? "M" : "uF";
    } else if (value >= Decimal::of(1, 3)) {
        value = scaled(value, -3).value_or(value);
        suffix = resistor ? "K" : "nF";
    }
    appendDecimal(out, value, separator);
    out += suffix;
}

std::string_view unitCaption(ComponentKind kind)
{
    return kind == ComponentKind::Resistor ? "(Ohm)" : "(F)";
}

void appendSeriesNames(std::string& out, SeriesSet set)
{
    bool first = true;
    for (const Series series : AllSeries) {
        if (!set.contains(series))
            continue;
        if (!first)
            out += ", ";
        out += seriesName(series);
        first = false;
    }
}

std::size_t seriesCount(SeriesSet set)
{
    std::size_t count = 0;
    for (const Series series : AllSeries)
        count += set.contains(series) ? 1 : 0;
    return count;
}

std::string seriesLine(Decimal value, ComponentKind kind, std::string_view separator)
{
    const SeriesSet set = seriesOf(value);
    std::string line;
    if (!set.empty()) {
        line = seriesCount(set) == 1 ? "Standart seri : " : "Standart seriler : ";
        appendSeriesNames(line, set);
        return line;
    }
    line = "Standart seri yok";
    const auto e24 = nearestInSeries(Series::E24, value);
    const auto e96 = nearestInSeries(Series::E96, value);
    if (!e24 || !e96)
        return line + '.';
    line += "; en yakın E24: ";
    appendValue(line, *e24, kind, separator);
    line += ", en yakın E96: ";
    appendValue(line, *e96, kind, separator);
    return line;
}

std::string_view quantityName(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Value: return "Değer";
    case Quantity::Tolerance: return "Tolerans";
    case Quantity::Voltage: return "Çalışma gerilimi";
    case Quantity::TemperatureCoefficient: return "Sıcaklık katsayısı";
    }
    return {};
}

std::string_view digitsWord(int digits)
{
    switch (digits) {
    case 1: return "bir";
    case 2: return "iki";
    case 3: return "üç";
    default: return "birkaç";
    }
}

struct BandName {
    std::string_view opening; // at the start of a sentence
    std::string_view inside;
};

BandName bandName(BandRole role)
{
    switch (role) {
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance: return {"Tolerans", "tolerans"};
    case BandRole::WorkingVoltage: return {"Çalışma gerilimi", "çalışma gerilimi"};
    case BandRole::Digit: return {"Sıcaklık katsayısı", "sıcaklık katsayısı"};
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier: return {"Çarpan", "çarpan"};
    }
    return {};
}

std::string_view bandUnit(BandRole role)
{
    switch (role) {
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance: return " %";
    case BandRole::WorkingVoltage: return " V";
    default: return "";
    }
}

void appendWiderPage(std::string& out, const EncodeFailure& failure)
{
    if (!failure.widerPage)
        return;
    if (const PageLayout* wider = findPage(*failure.widerPage)) {
        out += ' ';
        out += wider->tabCaption;
        out += " bu değeri gösterir.";
    }
}

} // namespace

std::string formatValue(Decimal value, ComponentKind kind, std::string_view separator)
{
    std::string text;
    appendValue(text, value, kind, separator);
    return text;
}

std::vector<std::string> readingDetails(
    const PageLayout& page, std::span<const std::string_view> colours, std::string_view separator)
{
    const auto reading = readBands(page, colours);
    if (!reading)
        return {};
    std::vector<std::string> lines;

    if (const auto range = toleranceRange(*reading)) {
        std::string line = "Aralık ";
        line += unitCaption(page.kind);
        line += " : ";
        appendValue(line, range->low, page.kind, separator);
        line += Dash;
        appendValue(line, range->high, page.kind, separator);
        lines.push_back(std::move(line));
    }

    lines.push_back(seriesLine(reading->value, page.kind, separator));

    // A mirror image of the same reading (Kahverengi Siyah Siyah Kahverengi
    // backwards is itself) leaves nothing to confuse.
    const auto reversed = reversedReading(page, colours);
    if (reversed && reversed->reading != *reading) {
        std::string line = "Ters okuma : ";
        for (std::size_t i = 0; i < reversed->colours.count; ++i) {
            if (i > 0)
                line += ' ';
            line += reversed->colours.names[i];
        }
        line += " = ";
        appendValue(line, reversed->reading.value, page.kind, separator);
        line += ' ';
        line += unitCaption(page.kind);
        if (reversed->reading.tolerance) {
            line += ", \xC2\xB1"; // ±
            appendDecimal(line, *reversed->reading.tolerance, separator);
            line += " %";
        }
        line += ", ";
        if (reversed->series.empty())
            line += "standart seri yok";
        else
            appendSeriesNames(line, reversed->series);
        lines.push_back(std::move(line));
        lines.emplace_back("Dikkat: bantlar ters sırayla da geçerli bir değer veriyor; tolerans "
                           "bandının hangi uçta olduğuna bakın.");
    }
    return lines;
}

std::string parseMessage(const ParseFailure& failure, ComponentKind kind)
{
    const bool resistor = kind == ComponentKind::Resistor;
    const std::string_view noun = quantityName(failure.quantity);
    std::string text;
    switch (failure.error) {
    case ParseError::Empty:
        text += noun;
        text += " boş.";
        break;
    case ParseError::NotANumber: text = "Bu bir sayı değil: " + failure.part; break;
    case ParseError::TwoSeparators:
        text = "Sayıda birden çok ondalık ayırıcı var: " + failure.part;
        break;
    case ParseError::TwoPrefixes: text = "Birden çok önek var: " + failure.part; break;
    case ParseError::UnknownPrefix:
        text = "Bilinmeyen önek: " + failure.part + " (önekler: p, n, u, µ, m, k, M, G).";
        break;
    case ParseError::UnknownUnit:
        switch (failure.quantity) {
        case Quantity::Tolerance:
            text = "Bilinmeyen birim: " + failure.part + "; tolerans yüzde olarak yazılır.";
            break;
        case Quantity::Voltage:
            text = "Bilinmeyen birim: " + failure.part + "; gerilim volt (V) olarak yazılır.";
            break;
        default:
            text = "Bilinmeyen önek ya da birim: " + failure.part
                + (resistor ? " (önekler: p, n, u, µ, m, k, M, G; birim: Ω ya da ohm)."
                            : " (önekler: p, n, u, µ, m, k, M, G; birim: F).");
            break;
        }
        break;
    case ParseError::OtherKindUnit:
        text = resistor ? "Bu bir direnç sayfası; " + failure.part + " kondansatör birimidir."
                        : "Bu bir kondansatör sayfası; " + failure.part + " direnç birimidir.";
        break;
    case ParseError::Negative:
        text += noun;
        text += " negatif olamaz.";
        break;
    case ParseError::TooManyDigits:
        text = "En çok " + std::to_string(MaxParsedDigits) + " anlamlı basamak yazılabilir.";
        break;
    case ParseError::OutOfRange: text = "Sayı çok büyük ya da çok küçük."; break;
    case ParseError::NotADigit:
        text = "Sıcaklık katsayısı 0 ile 9 arasında tek bir rakamdır: " + failure.part;
        break;
    }
    return text;
}

std::string encodeMessage(
    const EncodeFailure& failure, const PageLayout& page, std::string_view separator)
{
    std::string text(page.tabCaption);
    switch (failure.error) {
    case EncodeError::TooManyDigits:
        text += " en çok ";
        text += digitsWord(page.significantDigits);
        text += " anlamlı basamak gösterir";
        if (failure.below && failure.above) {
            text += "; en yakın: ";
            appendValue(text, *failure.below, page.kind, separator);
            text += " ve ";
            appendValue(text, *failure.above, page.kind, separator);
        }
        text += '.';
        appendWiderPage(text, failure);
        break;
    case EncodeError::BelowRange:
        text += " için çok küçük";
        if (failure.above) {
            text += "; en küçük değer: ";
            appendValue(text, *failure.above, page.kind, separator);
        }
        text += '.';
        appendWiderPage(text, failure);
        break;
    case EncodeError::AboveRange:
        text += " için çok büyük";
        if (failure.below) {
            text += "; en büyük değer: ";
            appendValue(text, *failure.below, page.kind, separator);
        }
        text += '.';
        appendWiderPage(text, failure);
        break;
    case EncodeError::NotInTable: {
        text = bandName(failure.role).opening;
        text += " bandında ";
        appendDecimal(text, failure.value, separator);
        text += bandUnit(failure.role);
        text += " yok; olanlar: ";
        // With a decimal comma, a comma between the numbers would blur them.
        const std::string_view between
            = separator.find(',') == std::string_view::npos ? ", " : "; ";
        const auto values = bandValues(failure.role);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += between;
            appendDecimal(text, values[i], separator);
        }
        text += bandUnit(failure.role);
        text += '.';
        break;
    }
    case EncodeError::TooManyValues: {
        const std::size_t first = valueBandCount(page);
        text
            += " değerden sonra en çok " + std::to_string(page.bands.size() - first) + " bant alır";
        for (std::size_t i = first; i < page.bands.size(); ++i) {
            text += i == first ? " (" : ", ";
            text += bandName(page.bands[i].role).inside;
        }
        text += page.bands.size() > first ? ")." : ".";
        break;
    }
    }
    return text;
}

std::string pageTextMessage(
    const PageTextFailure& failure, const PageLayout& page, std::string_view separator)
{
    if (const auto* parse = std::get_if<ParseFailure>(&failure.reason))
        return parseMessage(*parse, page.kind);
    return encodeMessage(std::get<EncodeFailure>(failure.reason), page, separator);
}

} // namespace telvino
