// SPDX-License-Identifier: GPL-3.0-or-later
#include "Json.h"

#include "PrintedCodes.h"
#include "StandardSeries.h"
#include "ValueTexts.h"

#include "CandidateReading.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace telvino::cli {
namespace {

// Keys in the order a person reads them, not sorted.
using Json = nlohmann::ordered_json;

// Wraps a double so that the node stays a floating-point one, which is what write() tests for
// before choosing appendNumber(). Integers assigned directly, such as the dielectric class, skip
// that path and are printed by the library.
Json number(double value)
{
    return value;
}

// Appends the shortest text that reads back as the same double, with an exponent where that is
// shorter: 4700 stays "4700", while 100000 becomes "1e+05". No locale or decimal separator enters
// into it, so the output is JSON whatever the user's settings.
void appendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no infinities; no reading gives one
        return;
    }
    // The longest shortest-form double takes 24 characters, so the conversion always fits and only
    // the end pointer is needed. There is no terminating NUL; append() takes the range up to that
    // pointer.
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The library's own writer escapes strings as JSON wants, but prints some
// doubles with more digits than they need (1.1639999999999999e-10 for
// 1.164e-10): its Grisu2 is not always the shortest. std::to_chars is, and
// writes whole numbers without the library's ".0" (4700), so numbers go
// through it and everything else through the library.
void write(const Json& json, std::string& out)
{
    // Only floating-point nodes leave the library's path. Objects and arrays are walked here
    // rather than dumped whole, because dump() would print the numbers nested inside them itself.
    if (json.is_number_float()) {
        appendNumber(out, json.get<double>());
    } else if (json.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : json.items()) {
            if (!first)
                out += ',';
            first = false;
            // Wrapping the key as a JSON string gives it the quotes and the same escaping as
            // string values.
            out += Json(key).dump();
            out += ':';
            write(value, out);
        }
        out += '}';
    } else if (json.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (i > 0)
                out += ',';
            write(json[i], out);
        }
        out += ']';
    } else {
        // Strings, integers, booleans and null end here. By default dump() throws on a string that
        // is not valid UTF-8, so texts must be checked before they are put into an object;
        // parseArguments() does so for the command line.
        out += json.dump();
    }
}

// The names follow the order of AllSeries, not any order within the set. A value in no series
// gives an empty array, never null.
Json seriesNames(SeriesSet set)
{
    Json names = Json::array();
    for (const Series series : AllSeries)
        if (set.contains(series))
            names.push_back(seriesName(series));
    return names;
}

std::string_view unitName(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Resistor: return "Ohm";
    case ComponentKind::Capacitor: return "F";
    case ComponentKind::Inductor: return "H";
    }
    return {};
}

std::string_view kindName(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Resistor: return "resistor";
    case ComponentKind::Capacitor: return "capacitor";
    case ComponentKind::Inductor: return "inductor";
    }
    return {};
}

// A change of capacitance: one number when the same both ways, else
// [minus, plus] as signed percent.
Json change(const DielectricClass2& range)
{
    // The minus side is held as a magnitude, so it is negated only when both sides are written:
    // plus 22 and minus 82 give [-82,22], while 15 both ways gives plain 15.
    if (range.symmetric())
        return number(range.changePlus.toDouble());
    return Json::array(
        {number(-range.changeMinus.toDouble()), number(range.changePlus.toDouble())});
}

// Keys are written in the order they are assigned here, so moving a block changes the output. A
// key that does not apply is left out rather than set to null. The scheme is dereferenced
// unchecked, so the reading must have one.
Json codeReadingObject(const Reading& reading, std::string_view separator)
{
    const ComponentKind kind = reading.kind();
    Json json;
    json["scheme"] = schemeKey(*reading.scheme);
    json["kind"] = kindName(kind);
    if (reading.namesValue()) {
        json["value"] = number(siValue(reading.value, kind));
        json["unit"] = unitName(kind);
        json["series"] = seriesNames(seriesOf(reading.value));
    }
    if (reading.tolerance)
        json["tolerance"] = number(reading.tolerance->toDouble());
    // Kept apart from "tolerance" because a range can exist without a single symmetric percentage.
    // For 4700 ohms at 5 % the limits are 4465 and 4935.
    if (const auto range = toleranceRange(reading)) {
        json["minimum"] = number(siValue(range->low, kind));
        json["maximum"] = number(siValue(range->high, kind));
    }
    if (reading.voltage)
        json["voltage"] = number(reading.voltage->toDouble());
    if (reading.dielectric) {
        if (const auto* stable = std::get_if<DielectricClass1>(&*reading.dielectric)) {
            json["class"] = 1;
            json["coefficient"] = number(stable->coefficient);
            json["coefficient_tolerance"] = number(stable->tolerance.toDouble());
        } else {
            // std::get throws if the variant holds anything but this type, so a further dielectric
            // class would need its own branch.
            const auto& range = std::get<DielectricClass2>(*reading.dielectric);
            json["class"] = 2;
            json["low_temperature"] = range.lowTemperature;
            json["high_temperature"] = range.highTemperature;
            json["change"] = change(range);
        }
    }
    if (reading.note)
        json["note"] = makerNoteText(reading, separator);
    return json;
}

Json colourNames(const photo::Candidate& candidate)
{
    Json names = Json::array();
    // A candidate whose colours cannot be given yields an empty array, so "bands" is still an
    // array for every part.
    if (const auto colours = photo::coloursOf(candidate))
        for (const Colour colour : colours->view())
            names.push_back(colourName(colour));
    return names;
}

std::string_view kindAlias(photo::MarkingKind kind)
{
    return photo::pageOf(kind).alias;
}

// A colour of the reader's vocabulary by its Turkish name; null for none
// (a band that may not be there at all).
Json colourOrNull(photo::ColourIndex index)
{
    // The range check has to precede the cast: an index from ColourCount up names no Colour.
    if (index >= ColourCount)
        return nullptr;
    return colourName(static_cast<Colour>(index));
}

Json bandConfidences(const photo::PartReading& part)
{
    Json bands = Json::array();
    for (std::size_t band = 0; band < part.bands.size(); ++band) {
        const photo::BandConfidence& confidence = part.bands[band];
        Json object;
        // The confidences set the number of entries. Should the reading have fewer bands than
        // that, the surplus entries get a null colour instead of reading past its end.
        object["colour"] = band < part.reading.bands.size() ? colourOrNull(part.reading.bands[band])
                                                            : Json(nullptr);
        object["confidence"] = number(confidence.confidence);
        object["doubt"] = photo::inDoubt(confidence);
        object["other"] = colourOrNull(confidence.other);
        object["other_confidence"] = number(confidence.otherConfidence);
        bands.push_back(std::move(object));
    }
    return bands;
}

// The keys every part read from a photo has, the proposed one and the
// others alike: the ones scripts have read from the start first.
Json partObject(const photo::PartReading& part)
{
    const photo::Candidate& best = part.reading;
    const auto reading = photo::readingOf(best);
    Json json;
    json["bands"] = colourNames(best);
    json["kind"] = kindAlias(best.kind);
    // Setting both to null first fixes their place in the key order and keeps them present when
    // the colours do not read; the later assignments replace the values in place.
    json["value"] = nullptr;
    json["tolerance"] = nullptr;
    if (reading) {
        json["value"] = number(siValue(reading->value, ComponentKind::Resistor));
        if (reading->tolerance)
            json["tolerance"] = number(reading->tolerance->toDouble());
    }
    json["confidence"] = number(best.confidence);
    json["alternatives"] = Json::array();
    for (const photo::Candidate& other : part.alternatives) {
        Json alternative;
        alternative["bands"] = colourNames(other);
        alternative["kind"] = kindAlias(other.kind);
        alternative["confidence"] = number(other.confidence);
        json["alternatives"].push_back(std::move(alternative));
    }
    json["box"] = Json::array();
    for (const photo::Point& corner : part.box)
        json["box"].push_back(Json::array({number(corner.x), number(corner.y)}));
    json["value_confidence"] = number(part.valueConfidence);
    json["band_confidences"] = bandConfidences(part);
    return json;
}

} // namespace

// Shares appendNumber() with the object writer, so a number printed alone matches the same number
// inside an object.
std::string jsonNumber(double value)
{
    std::string out;
    appendNumber(out, value);
    return out;
}

std::string readingJson(const Reading& reading, std::string_view separator)
{
    // Must come first: the code below uses the value without a check, and an incomplete reading
    // may have none.
    if (!reading.complete())
        return "null";
    const ComponentKind kind = reading.kind();

    Json json;
    if (reading.page->isWindowPage())
        json["page"] = reading.page->index;
    json["kind"] = reading.page->alias;
    json["results"] = Json::array();
    for (const auto& text : resultTexts(reading, separator))
        json["results"].push_back(text);
    json["unit"] = unitName(kind);
    json["value"] = number(siValue(reading.value, kind));
    if (reading.tolerance) {
        json["tolerance"] = number(reading.tolerance->toDouble());
        if (const auto range = toleranceRange(reading)) {
            json["minimum"] = number(siValue(range->low, kind));
            json["maximum"] = number(siValue(range->high, kind));
        }
    }
    if (reading.voltage)
        json["voltage"] = number(reading.voltage->toDouble());
    if (reading.temperatureDigit)
        json["temperature_digit"] = *reading.temperatureDigit;
    if (reading.temperatureCoefficient)
        json["temperature_coefficient"] = number(reading.temperatureCoefficient->toDouble());
    json["series"] = seriesNames(seriesOf(reading.value));

    // Null holds the key's place at the end of the object and remains when the other end gives no
    // valid reading.
    json["reversed"] = nullptr;
    if (const auto reversed = reversedReading(reading)) {
        Json other;
        other["colours"] = Json::array();
        // A named copy keeps the colours alive while the loop walks the view into them.
        const BandColours colours = *reversed->reading.bandColours(); // a reading is complete
        for (const Colour colour : colours.view())
            other["colours"].push_back(colourName(colour));
        other["value"] = number(siValue(reversed->reading.value, kind));
        if (reversed->reading.tolerance)
            other["tolerance"] = number(reversed->reading.tolerance->toDouble());
        other["series"] = seriesNames(reversed->series);
        json["reversed"] = std::move(other);
    }
    std::string out;
    write(json, out);
    return out;
}

// The text is echoed as given, apart from JSON escaping. No readings give an empty "readings"
// array.
std::string codeJson(
    std::string_view text, std::span<const Reading> readings, std::string_view separator)
{
    Json json;
    json["code"] = text;
    json["readings"] = Json::array();
    for (const Reading& reading : readings)
        json["readings"].push_back(codeReadingObject(reading, separator));
    std::string out;
    write(json, out);
    return out;
}

// The proposed part supplies the top-level keys. The other parts go through partObject() directly,
// so they carry no "other_parts" of their own and the nesting stops at one level.
std::string photoJson(const photo::Proposal& proposal)
{
    Json json = partObject(proposal);
    json["other_parts"] = Json::array();
    for (const photo::PartReading& part : proposal.otherParts)
        json["other_parts"].push_back(partObject(part));
    std::string out;
    write(json, out);
    return out;
}

// A script can tell the outcomes apart by "bands": null here, an array in every proposal. None of
// the other proposal keys is written.
std::string photoDeclineJson(const photo::Decline& decline)
{
    Json json;
    json["bands"] = nullptr;
    json["reason"] = photo::failureText(decline.reason);
    std::string out;
    write(json, out);
    return out;
}

} // namespace telvino::cli
