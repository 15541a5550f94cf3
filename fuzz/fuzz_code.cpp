// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the printed-code reader with anything a person could type or
// paste, and the code writer with any value, and checks what must hold:
// every reading of a text is a code of its scheme that reads back as the
// same value, the readings of one kind are those of both narrowed, a
// tolerance's range holds the value, and every reading has its line; every
// code written for a value reads back as that value by its scheme.
#include "FuzzCheck.h"

#include "PrintedCodes.h"
#include "Reading.h"
#include "ValueParser.h"
#include "ValueTexts.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

using namespace telvino;

namespace {

// `code` is read by `scheme` as `value` on a part of `kind`.
bool readsBackAs(const std::string& code, CodeScheme scheme, ComponentKind kind, Decimal value)
{
    const auto readings = readCode(code, kind);
    if (!readings)
        return false;
    for (const Reading& reading : *readings)
        if (reading.scheme == scheme && reading.kind() == kind && reading.value == value)
            return true;
    return false;
}

void checkReading(const Reading& reading)
{
    FUZZ_CHECK(reading.scheme.has_value());
    FUZZ_CHECK(!reading.page);
    FUZZ_CHECK(reading.complete());
    const ComponentKind kind = reading.kind();
    FUZZ_CHECK(kind == ComponentKind::Resistor || kind == ComponentKind::Capacitor);
    FUZZ_CHECK(reading.dielectric.has_value() == (*reading.scheme == CodeScheme::Dielectric));
    FUZZ_CHECK(!reading.note || *reading.scheme == CodeScheme::Eia96);
    // At most one form of tolerance.
    FUZZ_CHECK(int{reading.tolerance.has_value()} + int{reading.absoluteTolerance.has_value()}
            + int{reading.asymmetricTolerance.has_value()}
        <= 1);
    if (const auto range = toleranceRange(reading))
        FUZZ_CHECK(range->low <= reading.value && reading.value <= range->high);

    const std::string line = codeReadingLine(reading, ",");
    FUZZ_CHECK(line.starts_with(schemeName(*reading.scheme)));
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    if (reading.note)
        FUZZ_CHECK(line.ends_with(makerNoteText(reading, ",")));

    // The value the text was read as is a code of the scheme again.
    if (reading.namesValue()) {
        const auto code = encodeCode(*reading.scheme, reading.value, kind);
        FUZZ_CHECK(code.has_value());
        FUZZ_CHECK(readsBackAs(*code, *reading.scheme, kind, reading.value));
    }
}

void codeText(const std::string& text)
{
    const auto readings = readCode(text);
    if (!readings) {
        const CodeFailure& failure = readings.error();
        FUZZ_CHECK(failure.text == text);
        FUZZ_CHECK(!failure.kind);
        FUZZ_CHECK((failure.error == CodeError::Empty) == trimSpaces(text).empty());
        FUZZ_CHECK(!codeMessage(failure).empty());
    } else {
        FUZZ_CHECK(!readings->empty());
        for (const Reading& reading : *readings)
            checkReading(reading);
        FUZZ_CHECK(codeReadingLines(*readings, ".").size() == readings->size());
    }
    // Narrowed to a kind: the same readings of that kind, in the same order.
    for (const ComponentKind kind : {ComponentKind::Resistor, ComponentKind::Capacitor}) {
        std::vector<const Reading*> expected;
        if (readings)
            for (const Reading& reading : *readings)
                if (reading.kind() == kind)
                    expected.push_back(&reading);
        const auto narrowed = readCode(text, kind);
        FUZZ_CHECK(narrowed.has_value() == !expected.empty());
        if (!narrowed) {
            FUZZ_CHECK(narrowed.error().kind == kind);
            continue;
        }
        FUZZ_CHECK(narrowed->size() == expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            FUZZ_CHECK((*narrowed)[i].scheme == expected[i]->scheme);
            FUZZ_CHECK(sameMeaning((*narrowed)[i], *expected[i]));
        }
    }
    FUZZ_CHECK(!readCode(text, ComponentKind::Inductor));
}

void valueCodes(FuzzedDataProvider& data)
{
    const bool resistor = data.ConsumeBool();
    const ComponentKind kind = resistor ? ComponentKind::Resistor : ComponentKind::Capacitor;
    // Mostly the few digits and exponents codes show, now and then any.
    const std::uint64_t digits = data.ConsumeBool()
        ? data.ConsumeIntegralInRange<std::uint64_t>(0, 9999)
        : data.ConsumeIntegral<std::uint64_t>();
    const auto exponent = data.ConsumeIntegralInRange<std::int64_t>(-24, 24);
    const auto value = Decimal::make(digits, exponent);
    if (!value)
        return;
    for (const PrintedCode& code : codesForValue(*value, kind)) {
        FUZZ_CHECK(!code.text.empty() && code.text.size() <= MaxCodeBytes);
        FUZZ_CHECK(encodeCode(code.scheme, *value, kind) == code.text);
        FUZZ_CHECK(readsBackAs(code.text, code.scheme, kind, *value));
    }
    FUZZ_CHECK(codesForValue(*value, ComponentKind::Inductor).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeIntegralInRange(0, 3) == 0)
        valueCodes(data);
    else
        codeText(data.ConsumeRemainingBytesAsString());
    return 0;
}
