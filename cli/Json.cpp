// SPDX-License-Identifier: GPL-3.0-or-later
#include "Json.h"

#include "StandardSeries.h"
#include "ValueTexts.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace telvino::cli {
namespace {

// Keys in the order a person reads them, not sorted.
using Json = nlohmann::ordered_json;

Json number(double value)
{
    return value;
}

void appendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no infinities; no reading gives one
        return;
    }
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
    if (json.is_number_float()) {
        appendNumber(out, json.get<double>());
    } else if (json.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : json.items()) {
            if (!first)
                out += ',';
            first = false;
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
        out += json.dump();
    }
}

Json seriesNames(SeriesSet set)
{
    Json names = Json::array();
    for (const Series series : AllSeries)
        if (set.contains(series))
            names.push_back(seriesName(series));
    return names;
}

} // namespace

std::string jsonNumber(double value)
{
    std::string out;
    appendNumber(out, value);
    return out;
}

std::string readingJson(const Reading& reading, std::string_view separator)
{
    if (!reading.complete())
        return "null";
    const ComponentKind kind = reading.kind();

    Json json;
    json["page"] = reading.page->index;
    json["results"] = Json::array();
    for (const auto& text : resultTexts(reading, separator))
        json["results"].push_back(text);
    json["unit"] = kind == ComponentKind::Resistor ? "Ohm" : "F";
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
    json["series"] = seriesNames(seriesOf(reading.value));

    json["reversed"] = nullptr;
    if (const auto reversed = reversedReading(reading)) {
        Json other;
        other["colours"] = Json::array();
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

} // namespace telvino::cli
