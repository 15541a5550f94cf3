// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueTexts.h"

#include "ExactTables.h"
#include "FormatNumber.h"
#include "Reading.h"
#include "StandardSeries.h"

#include <cmath>

namespace telvino {
namespace {

constexpr std::string_view Dash = " \xE2\x80\x93 "; // en dash between the ends of a range
constexpr std::string_view PlusMinus = "\xC2\xB1";
constexpr std::string_view Times = "\xC3\x97";
constexpr std::string_view Minus = "\xE2\x88\x92"; // the minus sign of −20 % and −55 °C
// Split because C is a hexadecimal digit and would otherwise join the \xB0 escape.
constexpr std::string_view Degrees = " \xC2\xB0"
                                     "C";

// The exact value becomes a double here, for display only. Comparisons and scaling have to be done
// on the Decimal before this point.
void appendDecimal(std::string& out, Decimal value, std::string_view separator)
{
    appendNumber(out, value.toDouble(), separator);
}

void appendValue(std::string& out, Decimal value, ComponentKind kind, std::string_view separator)
{
    const ScaledValue shown = scaleToUnit(value, kind);
    appendDecimal(out, shown.value, separator);
    // scaleToUnit() marks ohms without a prefix with a lone space. It is dropped here so that no
    // stray space lands before a comma or bracket; resultText() keeps it.
    if (shown.suffix != " ")
        out += shown.suffix;
}

// Names the plain unit whatever the size of the value; the prefix is written next to the number by
// appendValue().
std::string_view unitCaption(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Resistor: return "(Ohm)";
    case ComponentKind::Capacitor: return "(F)";
    case ComponentKind::Inductor: return "(H)";
    }
    return {};
}

// The component itself, inside a sentence.
std::string_view componentWord(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Resistor: return "direnç";
    case ComponentKind::Capacitor: return "kondansatör";
    case ComponentKind::Inductor: return "bobin";
    }
    return {};
}

// Names come in the order of AllSeries. An empty set appends nothing, so callers test for it first
// and write their own words.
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

// SeriesSet has no size, so each series is asked in turn. The count only picks the singular or
// plural caption.
std::size_t seriesCount(SeriesSet set)
{
    std::size_t count = 0;
    for (const Series series : AllSeries)
        count += set.contains(series) ? 1 : 0;
    return count;
}

// 4.7K belongs to several series and gets the plural caption; 101 ohms is in E192 alone and gets
// the singular. A value in no series gets its nearest neighbours instead: 4800 ohms gives 4.7K for
// E24 and 4.75K for E96.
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
    // There is no neighbour for zero, nor at the very ends of the exponent range. The sentence
    // then closes without suggestions, which also keeps the dereferences below valid.
    if (!e24 || !e96)
        return line + '.';
    line += "; en yakın E24: ";
    appendValue(line, *e24, kind, separator);
    line += ", en yakın E96: ";
    appendValue(line, *e96, kind, separator);
    return line;
}

// Apart from the plain value, the names come from meaningWord(), so the messages and the band
// descriptions use the same words.
std::string_view quantityName(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Value: return "Değer";
    case Quantity::Tolerance: return meaningWord(BandMeaning::Tolerance).opening;
    case Quantity::Voltage: return meaningWord(BandMeaning::Voltage).opening;
    case Quantity::TemperatureCoefficient:
        return meaningWord(BandMeaning::TemperatureCoefficient).opening;
    }
    return {};
}

// A signed number with the minus sign of running text: −750, +1,5, 0.
void appendSigned(std::string& out, double value, std::string_view separator)
{
    // The sign is written here and the number passed without it, so a negative value cannot also
    // get the sign appendNumber() might write. Zero gets no sign.
    if (value < 0)
        out += Minus;
    else if (value > 0)
        out += '+';
    appendNumber(out, std::fabs(value), separator);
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

// What a band of `role` after the value's bands stands for: the digit
// role there is the temperature coefficient.
Word bandName(BandRole role)
{
    switch (role) {
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance:
    case BandRole::InductorTolerance: return meaningWord(BandMeaning::Tolerance);
    case BandRole::WorkingVoltage: return meaningWord(BandMeaning::Voltage);
    // Valid only for bands after the value's own, as encodeMessage() uses it; for a value band,
    // Digit would get the wrong name.
    case BandRole::Digit:
    case BandRole::TemperatureCoefficient: return meaningWord(BandMeaning::TemperatureCoefficient);
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier:
    case BandRole::InductorMultiplier: return meaningWord(BandMeaning::Multiplier);
    }
    return {};
}

// The leading space is part of the unit, so callers append it directly after the number. Digits
// and multipliers have no unit and give an empty text.
std::string_view bandUnit(BandRole role)
{
    switch (role) {
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance:
    case BandRole::InductorTolerance: return " %";
    case BandRole::WorkingVoltage: return " V";
    case BandRole::TemperatureCoefficient: return " ppm/K";
    default: return "";
    }
}

// Appends a complete sentence with a space in front, so callers must close their own sentence
// first. Without a wider page, or when findPage() does not find it, nothing is added.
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

// The first form opens a sentence and the second stands inside one. Both are spelled out, so no
// caller has to change the case of UTF-8 text. The three digit bands share one word;
// bandDescription() puts the ordinal in front.
Word meaningWord(BandMeaning meaning)
{
    switch (meaning) {
    case BandMeaning::Digit1:
    case BandMeaning::Digit2:
    case BandMeaning::Digit3: return {"Basamak", "basamak"};
    case BandMeaning::Multiplier: return {"Çarpan", "çarpan"};
    case BandMeaning::Tolerance: return {"Tolerans", "tolerans"};
    case BandMeaning::Voltage: return {"Çalışma gerilimi", "çalışma gerilimi"};
    case BandMeaning::TemperatureCoefficient: return {"Sıcaklık katsayısı", "sıcaklık katsayısı"};
    }
    return {};
}

// Only digit bands are numbered: the second digit gives "2. basamak", while a tolerance band gives
// its word alone.
std::string bandDescription(const PageLayout& page, std::size_t band)
{
    const BandMeaning meaning = bandMeaning(page, band);
    std::string text;
    switch (meaning) {
    case BandMeaning::Digit1: text = "1. "; break;
    case BandMeaning::Digit2: text = "2. "; break;
    case BandMeaning::Digit3: text = "3. "; break;
    default: break;
    }
    text += meaningWord(meaning).inside;
    return text;
}

std::string colourMeaning(BandRole role, Colour colour, std::string_view separator)
{
    const auto value = exactValue(role, colour);
    // Empty text tells the caller that this colour stands for nothing in this role.
    if (!value)
        return {};
    std::string text(colourName(colour));
    text += ": ";
    switch (role) {
    // Written from digits() alone, without exponent or separator, which suits a value of one
    // digit.
    case BandRole::Digit: text += std::to_string(value->digits()); break;
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier:
    case BandRole::InductorMultiplier:
        text += Times;
        appendDecimal(text, *value, separator);
        break;
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance:
    case BandRole::InductorTolerance:
        text += PlusMinus;
        appendDecimal(text, *value, separator);
        text += bandUnit(role);
        break;
    case BandRole::WorkingVoltage:
    case BandRole::TemperatureCoefficient:
        appendDecimal(text, *value, separator);
        text += bandUnit(role);
        break;
    }
    return text;
}

// Each kind tests its limits from the largest down and takes the first that fits. A limit belongs
// to the larger unit, so 1 000 000 ohms is 1 M and not 1000 K. Values below the last limit, zero
// included, stay in the working unit.
ScaledValue scaleToUnit(Decimal value, ComponentKind kind)
{
    // Exact, so a scaled value is always a Decimal again.
    switch (kind) {
    case ComponentKind::Resistor:
        if (value >= Decimal::of(1, 6))
            return {*scaled(value, -6), "M"};
        if (value >= Decimal::of(1, 3))
            return {*scaled(value, -3), "K"};
        // The lone space means "no prefix"; appendValue() compares with exactly this text, so the
        // two must change together.
        return {value, " "};
    case ComponentKind::Capacitor:
        // No page shows a millifarad; printed codes go up to farads.
        if (value >= Decimal::of(1, 12))
            return {*scaled(value, -12), "F"};
        // Limits are in picofarads: 2 200 000 pF lies between 10^6 and 10^9 and becomes 2.2 uF.
        if (value >= Decimal::of(1, 9))
            return {*scaled(value, -9), "mF"};
        if (value >= Decimal::of(1, 6))
            return {*scaled(value, -6), "uF"};
        if (value >= Decimal::of(1, 3))
            return {*scaled(value, -3), "nF"};
        return {value, "pF"};
    // Limits are in microhenries and stop at millihenries, so one henry is shown as 1000 mH.
    case ComponentKind::Inductor:
        if (value >= Decimal::of(1, 3))
            return {*scaled(value, -3), "mH"};
        return {value, "uH"};
    }
    return {value, " "};
}

std::string formatValue(Decimal value, ComponentKind kind, std::string_view separator)
{
    std::string text;
    appendValue(text, value, kind, separator);
    return text;
}

std::string resultText(const Reading& reading, Result result, std::string_view separator)
{
    const std::string_view caption = resultCaption(result, reading.kind());
    std::string text;
    // Only a starting size; a longer text would still grow as needed.
    text.reserve(caption.size() + 32); // room for any number and suffix: one allocation
    text += caption;
    switch (result) {
    case Result::Value: {
        // Scaled here rather than through appendValue(), so the suffix is kept even when it is the
        // lone space of plain ohms.
        const ScaledValue shown = scaleToUnit(reading.value, reading.kind());
        appendDecimal(text, shown.value, separator);
        text += shown.suffix;
        break;
    }
    case Result::Tolerance:
        // A missing tolerance is shown as a default Decimal instead of leaving the caption bare.
        // Voltage and the temperature coefficients are treated in the same way.
        appendDecimal(text, reading.tolerance.value_or(Decimal()), separator);
        break;
    case Result::Voltage:
        appendDecimal(text, reading.voltage.value_or(Decimal()), separator);
        break;
    case Result::TemperatureCoefficient:
        text += std::to_string(reading.temperatureDigit.value_or(0));
        break;
    case Result::TemperatureCoefficientPpm:
        appendDecimal(text, reading.temperatureCoefficient.value_or(Decimal()), separator);
        break;
    }
    return text;
}

// One text for each entry of the page's results, in that order, so positions match the layout. A
// reading without a page gives an empty list.
std::vector<std::string> resultTexts(const Reading& reading, std::string_view separator)
{
    std::vector<std::string> texts;
    if (!reading.page)
        return texts;
    for (const ResultLayout& result : reading.page->results)
        texts.push_back(resultText(reading, result.result, separator));
    return texts;
}

// Returns nothing for an incomplete reading, otherwise one to four lines: the range if there is
// one, the series line, and a reversed reading followed by its warning. Callers can't rely on a
// fixed position for the series line, since the range may be absent.
std::vector<std::string> readingDetails(const Reading& reading, std::string_view separator)
{
    if (!reading.complete())
        return {};
    const ComponentKind kind = reading.kind();
    std::vector<std::string> lines;

    if (const auto range = toleranceRange(reading)) {
        std::string line = "Aralık ";
        line += unitCaption(kind);
        line += " : ";
        appendValue(line, range->low, kind, separator);
        line += Dash;
        appendValue(line, range->high, kind, separator);
        lines.push_back(std::move(line));
    }

    lines.push_back(seriesLine(reading.value, kind, separator));

    // A mirror image of the same reading (Kahverengi Siyah Siyah Kahverengi
    // backwards is itself) leaves nothing to confuse.
    const auto reversed = reversedReading(reading);
    // Both lines below belong together: the warning makes sense only after the reversed reading it
    // speaks of.
    if (reversed && !sameMeaning(reversed->reading, reading)) {
        std::string line = "Ters okuma : ";
        for (std::size_t band = 0; band < reversed->reading.bandCount; ++band) {
            if (band > 0)
                line += ' ';
            // Dereferenced without a check: this relies on a reversed reading having a colour for
            // each of its bandCount bands.
            line += colourName(*reversed->reading.colours[band]);
        }
        line += " = ";
        appendValue(line, reversed->reading.value, kind, separator);
        line += ' ';
        line += unitCaption(kind);
        if (reversed->reading.tolerance) {
            line += ", \xC2\xB1"; // ±
            appendDecimal(line, *reversed->reading.tolerance, separator);
            line += " %";
        }
        line += ", ";
        // Written in lower case, since it continues the line; seriesLine() has the form that opens
        // one.
        if (reversed->series.empty())
            line += "standart seri yok";
        else
            appendSeriesNames(line, reversed->series);
        lines.push_back(std::move(line));
        std::string warning = "Dikkat: bantlar ters sırayla da geçerli bir değer veriyor; ";
        warning += meaningWord(BandMeaning::Tolerance).inside;
        warning += " bandının hangi uçta olduğuna bakın.";
        lines.push_back(std::move(warning));
    }
    return lines;
}

std::string parseMessage(const ParseFailure& failure, ComponentKind kind, ShowTyped shown)
{
    // `shown` prepares the typed text for display; without it the text goes into the message as it
    // is. Decisions below use failure.part, the message uses part.
    const std::string part = shown ? shown(failure.part) : failure.part;
    const bool resistor = kind == ComponentKind::Resistor;
    const std::string_view noun = quantityName(failure.quantity);
    std::string text;
    switch (failure.error) {
    case ParseError::Empty:
        text += noun;
        text += " boş.";
        break;
    case ParseError::NotANumber: text = "Bu bir sayı değil: " + part; break;
    case ParseError::TwoSeparators: text = "Sayıda birden çok ondalık ayırıcı var: " + part; break;
    case ParseError::TwoPrefixes: text = "Birden çok önek var: " + part; break;
    case ParseError::UnknownPrefix:
        text = "Bilinmeyen önek: " + part + " (önekler: p, n, u, µ, m, k, M, G).";
        break;
    case ParseError::UnknownUnit:
        // The advice depends on what was read. Tolerance, voltage and temperature coefficient take
        // no prefix, so their messages name only the expected unit.
        switch (failure.quantity) {
        case Quantity::Tolerance:
            text = "Bilinmeyen birim: " + part + "; ";
            text += meaningWord(BandMeaning::Tolerance).inside;
            text += " yüzde olarak yazılır.";
            break;
        case Quantity::Voltage:
            text = "Bilinmeyen birim: " + part + "; gerilim volt (V) olarak yazılır.";
            break;
        case Quantity::TemperatureCoefficient:
            text = "Bilinmeyen birim: " + part + "; ";
            text += meaningWord(BandMeaning::TemperatureCoefficient).inside;
            text += " ppm/K olarak yazılır.";
            break;
        // After a value the unknown text may be a failed prefix or a failed unit, so the message
        // lists both, with the unit of the page's own kind.
        case Quantity::Value:
            text = "Bilinmeyen önek ya da birim: " + part
                + " (önekler: p, n, u, µ, m, k, M, G; birim: ";
            switch (kind) {
            case ComponentKind::Resistor: text += "Ω ya da ohm)."; break;
            case ComponentKind::Capacitor: text += "F)."; break;
            case ComponentKind::Inductor: text += "H)."; break;
            }
            break;
        }
        break;
    case ParseError::OtherKindUnit: {
        switch (kind) {
        case ComponentKind::Resistor: text = "Bu bir direnç sayfası; "; break;
        case ComponentKind::Capacitor: text = "Bu bir kondansatör sayfası; "; break;
        case ComponentKind::Inductor: text = "Bu bir bobin; "; break;
        }
        // Looks up the original part, because `shown` may have changed the text and unitKind()
        // needs an exact match.
        const auto owner = unitKind(failure.part);
        text += part + " ";
        // If the unit has no known owner, the message falls back to a capacitor on resistor pages
        // and to a resistor elsewhere.
        text += componentWord(
            owner.value_or(resistor ? ComponentKind::Capacitor : ComponentKind::Resistor));
        text += " birimidir.";
        break;
    }
    case ParseError::Negative:
        text += noun;
        text += " negatif olamaz.";
        break;
    case ParseError::TooManyDigits:
        // Built from the parser's own limit, so the message follows when MaxParsedDigits changes.
        text = "En çok " + std::to_string(MaxParsedDigits) + " anlamlı basamak yazılabilir.";
        break;
    case ParseError::OutOfRange: text = "Sayı çok büyük ya da çok küçük."; break;
    case ParseError::NotADigit:
        text = meaningWord(BandMeaning::TemperatureCoefficient).opening;
        text += " 0 ile 9 arasında tek bir rakamdır: " + part;
        break;
    }
    return text;
}

std::string encodeMessage(
    const EncodeFailure& failure, const PageLayout& page, std::string_view separator)
{
    // The page's caption opens the sentence and most cases append to it; NotInTable replaces it,
    // because its sentence is about a band.
    std::string text(page.tabCaption);
    switch (failure.error) {
    case EncodeError::TooManyDigits:
        text += " en çok ";
        text += digitsWord(page.significantDigits);
        text += " anlamlı basamak gösterir";
        // The neighbours are named only as a pair, since the wording joins two values with "ve".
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
        // For a value that is too small, `above` is the smallest one the page can show; for one
        // that is too large, `below` is the largest.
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
        // Assigned, not appended: this drops the page caption. The refused value gets its unit at
        // once, while the list of possible values gets it a single time, at the end.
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
        // The count of value bands is also the index of the first band after them. With 4 value
        // bands out of 6 the message allows 2 more and names bands 4 and 5, counted from zero.
        const std::size_t first = valueBandCount(page);
        // Without further bands the sentence ends here, so there is no "at most 0" and no empty
        // bracket.
        if (first == page.bands.size()) {
            text += " değerden sonra bant almaz.";
            break;
        }
        text
            += " değerden sonra en çok " + std::to_string(page.bands.size() - first) + " bant alır";
        for (std::size_t i = first; i < page.bands.size(); ++i) {
            text += i == first ? " (" : ", ";
            text += meaningWord(bandMeaning(page, i)).inside;
        }
        text += page.bands.size() > first ? ")." : ".";
        break;
    }
    }
    return text;
}

// The reason holds either failure. `shown` goes only to the parse message, since encodeMessage()
// quotes values and captions, not typed text.
std::string pageTextMessage(const PageTextFailure& failure, const PageLayout& page,
    std::string_view separator, ShowTyped shown)
{
    if (const auto* parse = std::get_if<ParseFailure>(&failure.reason))
        return parseMessage(*parse, page.kind, shown);
    return encodeMessage(std::get<EncodeFailure>(failure.reason), page, separator);
}

} // namespace telvino

namespace telvino {
namespace {

// ±5 %, ±0,25pF, +80/−20 %; empty without a tolerance.
std::string toleranceText(const Reading& reading, std::string_view separator)
{
    // The first form present wins: percent, then absolute, then asymmetric. The result has no
    // leading space or comma; codeReadingLine() adds them when the text is not empty.
    std::string text;
    if (reading.tolerance) {
        text += PlusMinus;
        appendDecimal(text, *reading.tolerance, separator);
        text += " %";
    } else if (reading.absoluteTolerance) {
        text += PlusMinus;
        // An absolute tolerance is an amount in the component's unit, so formatValue() supplies
        // the suffix and no percent sign follows.
        text += formatValue(*reading.absoluteTolerance, reading.kind(), separator);
    } else if (const auto& asymmetric = reading.asymmetricTolerance) {
        text += '+';
        appendDecimal(text, asymmetric->plus, separator);
        text += '/';
        text += Minus;
        appendDecimal(text, asymmetric->minus, separator);
        text += " %";
    }
    return text;
}

void appendDielectric(std::string& out, const Dielectric& dielectric, std::string_view separator)
{
    // Class 1 is described by a coefficient with its tolerance: -750 and 120 read as "−750 ±120
    // ppm/K". Class 2 is described by a temperature range and the change of capacitance within it.
    if (const auto* stable = std::get_if<DielectricClass1>(&dielectric)) {
        out += "sınıf 1, ";
        out += meaningWord(BandMeaning::TemperatureCoefficient).inside;
        out += ' ';
        appendSigned(out, stable->coefficient, separator);
        out += ' ';
        out += PlusMinus;
        appendDecimal(out, stable->tolerance, separator);
        out += " ppm/K";
        return;
    }
    // Anything but class 1 must be class 2 here; std::get throws if the variant holds something
    // else.
    const auto& range = std::get<DielectricClass2>(dielectric);
    out += "sınıf 2, ";
    appendSigned(out, range.lowTemperature, separator);
    out += Degrees;
    out += Dash;
    appendSigned(out, range.highTemperature, separator);
    out += Degrees;
    out += ", kapasite değişimi ";
    // A symmetric change needs one number after "±". Otherwise both are written with their signs
    // added here, so changeMinus is expected as a magnitude: 22 and 82 read as "+22/−82 %".
    if (range.symmetric()) {
        out += PlusMinus;
        appendDecimal(out, range.changePlus, separator);
    } else {
        out += '+';
        appendDecimal(out, range.changePlus, separator);
        out += '/';
        out += Minus;
        appendDecimal(out, range.changeMinus, separator);
    }
    out += " %";
}

} // namespace

std::string_view schemeName(CodeScheme scheme)
{
    switch (scheme) {
    case CodeScheme::Smd3: return "SMD direnç, 3 rakam";
    case CodeScheme::Smd4: return "SMD direnç, 4 rakam";
    case CodeScheme::Eia96: return "EIA-96";
    case CodeScheme::Rkm: return "harf-rakam kodu";
    case CodeScheme::Cap3: return "kondansatör kodu";
    case CodeScheme::Dielectric: return "dielektrik kodu";
    }
    return {};
}

// Gives a full sentence with its own full stop, or empty text when the reading has no note.
std::string makerNoteText(const Reading& reading, std::string_view separator)
{
    if (!reading.note)
        return {};
    std::string text = "Bazı üreticiler ";
    text += reading.note->letter;
    text += " harfini ";
    text += Times;
    appendDecimal(text, reading.note->multiplier, separator);
    text += " olarak kullanır; o zaman değer ";
    appendValue(text, reading.note->value, reading.kind(), separator);
    text += " olur.";
    return text;
}

std::string codeReadingLine(const Reading& reading, std::string_view separator)
{
    std::string line(reading.scheme ? schemeName(*reading.scheme) : std::string_view());
    // A dielectric code describes a material's behaviour and not a component value, so the line
    // ends before value, tolerance and voltage.
    if (reading.dielectric) {
        line += " : ";
        appendDielectric(line, *reading.dielectric, separator);
        return line;
    }
    const ComponentKind kind = reading.kind();
    line += ' ';
    line += unitCaption(kind);
    line += " : ";
    appendValue(line, reading.value, kind, separator);
    // Only for resistors: a zero there is a jumper, and the words explain the bare 0.
    if (kind == ComponentKind::Resistor && reading.value.isZero())
        line += ", sıfır ohm köprü";
    if (const std::string tolerance = toleranceText(reading, separator); !tolerance.empty()) {
        line += ", ";
        line += tolerance;
        // Nested in the tolerance, so the low and high ends appear only in brackets after the
        // tolerance they come from.
        if (const auto range = toleranceRange(reading)) {
            line += " (";
            appendValue(line, range->low, kind, separator);
            line += Dash;
            appendValue(line, range->high, kind, separator);
            line += ')';
        }
    }
    if (reading.voltage) {
        line += ", ";
        appendDecimal(line, *reading.voltage, separator);
        line += " V";
    }
    if (reading.note) {
        // The full stop closes the reading before the note's own sentence. Without a note the line
        // ends without one.
        line += ". ";
        line += makerNoteText(reading, separator);
    }
    return line;
}

// One line for each reading, in the same order, so an index into the result is also an index into
// `readings`.
std::vector<std::string> codeReadingLines(
    std::span<const Reading> readings, std::string_view separator)
{
    std::vector<std::string> lines;
    lines.reserve(readings.size());
    for (const Reading& reading : readings)
        lines.push_back(codeReadingLine(reading, separator));
    return lines;
}

std::string codeMessage(const CodeFailure& failure, ShowTyped shown)
{
    // Comes first because there is no text to quote; the component kind does not change this
    // message.
    if (failure.error == CodeError::Empty)
        return "Kod boş.";
    std::string text = "Hiçbir ";
    // With a kind the message speaks of that component's codes, without one of printed codes in
    // general.
    if (failure.kind) {
        text += componentWord(*failure.kind);
        text += " kodu";
    } else {
        text += "basılı kod";
    }
    text += " bu yazıyı okumuyor";
    // Unlike parseMessage(), the typed text is quoted only when `shown` is given; otherwise it is
    // left out and the sentence simply ends.
    if (shown) {
        text += ": ";
        text += shown(failure.text);
    } else {
        text += '.';
    }
    return text;
}

std::string printedCodeLine(const PrintedCode& code)
{
    std::string line(schemeName(code.scheme));
    line += " : ";
    line += code.text;
    return line;
}

std::string codesMessage(Decimal value, ComponentKind kind, std::string_view separator)
{
    // Decided by the kind alone, before the value is looked at: for inductors the answer is the
    // same whatever the value.
    if (kind == ComponentKind::Inductor)
        return "Bobinler için basılı kod yok.";
    std::string text = "Hiçbir basılı kod ";
    appendValue(text, value, kind, separator);
    text += " değerini göstermiyor.";
    return text;
}

} // namespace telvino
