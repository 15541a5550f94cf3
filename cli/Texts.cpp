// SPDX-License-Identifier: GPL-3.0-or-later
#include "Texts.h"

#include "Limits.h"
#include "Spelling.h"
#include "Translation.h"
#include "Utf8.h"

#include "ColourTables.h"
#include "FormatNumber.h"
#include "ValueTexts.h"

#include "CandidateReading.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#ifndef TELVINO_VERSION
// Fallback for a build that does not define the macro itself. A build that does must give it as a
// quoted string, because versionText() adds it to a std::string.
#define TELVINO_VERSION "unknown"
#endif

namespace telvino::cli {
namespace {

// Every text below is English. The command line's own go through the
// catalogue; what is said about bands and values is the core's own in
// Turkish (core/ValueTexts.cpp), and is taken from there in that language.

bool inTurkish()
{
    // The whole tag is compared, so only a bare "tr" picks the core's Turkish sentences; a longer
    // tag such as "tr_TR" would take the English branches below.
    return messageLanguage() == "tr";
}

// formatted() is given its arguments as text, so counts and positions pass through here first.
// They come out as plain digits without grouping, and the decimal separator has no part in them.
std::string number(std::size_t n)
{
    return std::to_string(n);
}

// Brings its own newline, so describe() appends it straight to the text after a finished line
// instead of passing it through its `line` helper.
std::string helpHint()
{
    return formatted(translated("Try '%s --help' for more information."), {ProgramName}) + "\n";
}

// The word depends on what the band means on this page, not on its role alone: the three digit
// positions all read "digit" in English. Outside Turkish the word is English whatever the message
// language, because these words do not go through translated().
std::string_view roleName(const PageLayout& page, std::size_t band)
{
    const BandMeaning meaning = bandMeaning(page, band);
    if (inTurkish())
        return meaningWord(meaning).inside;
    // Without a default label, compilers that check enum switches can point here when a meaning is
    // added. Until it has a case, a new meaning would fall through to the empty name below.
    switch (meaning) {
    case BandMeaning::Digit1:
    case BandMeaning::Digit2:
    case BandMeaning::Digit3: return "digit";
    case BandMeaning::Multiplier: return "multiplier";
    case BandMeaning::Tolerance: return "tolerance";
    case BandMeaning::Voltage: return "working voltage";
    case BandMeaning::TemperatureCoefficient: return "temperature coefficient";
    }
    return {};
}

// The separator goes in front of each name but the first, so an empty list gives empty text and a
// single name stands alone.
std::string joined(std::span<const std::string_view> names, std::string_view between = ", ")
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += between;
        text += names[i];
    }
    return text;
}

// Gathers the names in an array on the stack and hands them to the overload above, which copies
// them into the result before the array goes away. `colours` may hold at most ColourCount entries,
// since first() must not ask for more than the array has.
std::string joined(std::span<const Colour> colours)
{
    std::array<std::string_view, ColourCount> names{};
    for (std::size_t i = 0; i < colours.size() && i < names.size(); ++i)
        names[i] = colourName(colours[i]);
    return joined(std::span(names).first(colours.size()));
}

// Names the bands from index `from` to the last, moved to the front of the array: with five bands
// and `from` 3, bands 3 and 4 land in slots 0 and 1 and two names are joined. `from` must not
// exceed the number of bands, because the subtraction is unsigned; when equal to it, the result is
// empty.
std::string roleList(const PageLayout& page, std::size_t from = 0)
{
    std::array<std::string_view, MaxBands> roles{};
    for (std::size_t i = from; i < page.bands.size(); ++i)
        roles[i - from] = roleName(page, i);
    return joined(std::span(roles).first(page.bands.size() - from));
}

// Gives a single character, '0' plus the index, so index 3 becomes "3". This holds for indexes 0
// to 9; a tenth window page would still fit, an eleventh would need std::to_string.
std::string pageNumber(const PageLayout& page)
{
    return std::string(1, static_cast<char>('0' + page.index));
}

// How messages name a page or kind: its number for the window's pages (in
// the messages' "page 0"), its alias for the others.
std::string designation(const PageLayout& page)
{
    return page.isWindowPage() ? pageNumber(page) : std::string(page.alias);
}

// Takes off plain spaces only; tabs and other white space stay. Both loops test for empty before
// looking at an end character, so a text of nothing but spaces ends as empty text instead of
// reading past the view.
std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// Needs f.page set and f.band within its bands. Three wordings are tried from the most telling to
// the plainest: a colour typed in another spelling than its table name, a colour that this band
// would take without the outer spaces, and a bare refusal. All three end with the colours the band
// accepts.
std::string colourRefusal(const Failure& f)
{
    const BandRole bandRole = f.page->bands[f.band].role;
    // True when a colour was read and the band's table has an entry for it. The test of the
    // optional comes first, so a text that is no colour is not dereferenced.
    const auto offered
        = [&](std::optional<Colour> colour) { return colour && entryOf(bandRole, *colour); };
    // Bands are counted from 0 in the code and from 1 in messages, so index 2 is shown as band 3.
    const std::string band = number(f.band + 1);
    const std::string role(roleName(*f.page, f.band));
    const std::string where = designation(*f.page);
    const std::string accepted = joined(roleColours(bandRole));
    // Chooses between the two wordings of each sentence below. Both number their placeholders
    // alike, so one argument list serves either; a change to one wording must keep those numbers
    // in step with the other.
    const bool page = f.page->isWindowPage();

    // What is still refused may be a colour this band does not have, or
    // what the reader would take once the spaces around it are gone.
    if (const auto colour = readColour(f.text); colour && colourName(*colour) != f.text)
        return formatted(page ? translated("band %1$s (%2$s) of page %3$s does not offer %4$s "
                                           "(%5$s); accepted colours: %6$s")
                              : translated("band %1$s (%2$s) of %3$s does not offer %4$s (%5$s); "
                                           "accepted colours: %6$s"),
            {band, role, where, quoted(f.text), colourName(*colour), accepted});
    // folded() refuses spaces, so " red" gets past the test above and is read here once trimmed,
    // giving "did you mean" with the Turkish name. The suggestion is made only if this band offers
    // the colour; otherwise the user would be sent from one refusal to the next.
    if (const auto near = readColour(trimmed(f.text)); offered(near))
        return formatted(page ? translated("band %1$s (%2$s) of page %3$s does not offer %4$s "
                                           "(did you mean %5$s?); accepted colours: %6$s")
                              : translated("band %1$s (%2$s) of %3$s does not offer %4$s (did you "
                                           "mean %5$s?); accepted colours: %6$s"),
            {band, role, where, quoted(f.text), quoted(colourName(*near)), accepted});
    // Reached by text that is no colour, and also by the exact table name of a colour this band
    // lacks, where giving the name again in parentheses would add nothing.
    return formatted(page ? translated("band %1$s (%2$s) of page %3$s does not offer %4$s; "
                                       "accepted colours: %5$s")
                          : translated("band %1$s (%2$s) of %3$s does not offer %4$s; accepted "
                                       "colours: %5$s"),
        {band, role, where, quoted(f.text), accepted});
}

// For the component's own value, written in the way of the page's kind. Tolerances, voltages and
// other band values go through decimalText() instead.
std::string valueText(Decimal value, const PageLayout& page, std::string_view separator)
{
    return formatValue(value, page.kind, separator);
}

// A bare number with no unit; notInTable() adds the unit itself, once per list.
std::string decimalText(Decimal value, std::string_view separator)
{
    return FormatNumber(value.toDouble(), separator);
}

// Fills the "unit:" slot of the unknown-unit sentence in parseText(). A new ComponentKind needs a
// case here, in thisPart() and in aPart(); without one they return empty text and leave a hole in
// the sentence.
std::string_view valueUnits(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Resistor: return "Ω or ohm";
    case ComponentKind::Capacitor: return "F";
    case ComponentKind::Inductor: return "H";
    }
    return {};
}

// Opening clause of the sentence about a unit that belongs to another kind of part. The inductor's
// clause has no "page" in it, as inductors are among the kinds beside the window's pages.
std::string_view thisPart(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Resistor: return "this is a resistor page";
    case ComponentKind::Capacitor: return "this is a capacitor page";
    case ComponentKind::Inductor: return "this is an inductor";
    }
    return {};
}

// Carries its article with it, because the sentence continues with "unit" and "an inductor" needs
// a different article from the others.
std::string_view aPart(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Resistor: return "a resistor";
    case ComponentKind::Capacitor: return "a capacitor";
    case ComponentKind::Inductor: return "an inductor";
    }
    return {};
}

// Gives just the reason; valueRefusal() puts the argument's number and text in front. In Turkish
// the core writes the whole sentence. Otherwise the error picks the wording, and for some errors
// the quantity being read refines it. `kind` matters only where a unit is concerned.
std::string parseText(const ParseFailure& f, ComponentKind kind)
{
    if (inTurkish())
        return parseMessage(f, kind, quoted);
    const bool resistor = kind == ComponentKind::Resistor;
    const std::string part = quoted(f.part);
    switch (f.error) {
    // The four quantities all return, so the break is reached only by a quantity without a case
    // here, which then ends in the empty text at the bottom.
    case ParseError::Empty:
        switch (f.quantity) {
        case Quantity::Value: return "the value is empty.";
        case Quantity::Tolerance: return "the tolerance is empty.";
        case Quantity::Voltage: return "the working voltage is empty.";
        case Quantity::TemperatureCoefficient: return "the temperature coefficient is empty.";
        }
        break;
    case ParseError::NotANumber: return formatted("not a number: %s", {part});
    case ParseError::TwoSeparators:
        return formatted("more than one decimal separator in the number: %s", {part});
    case ParseError::TwoPrefixes: return formatted("more than one prefix: %s", {part});
    case ParseError::UnknownPrefix:
        return formatted("unknown prefix: %s (prefixes: p, n, u, µ, m, k, M, G).", {part});
    // Tolerance, voltage and temperature coefficient have one fixed unit each, so the sentence can
    // name it. For the value the unit depends on the part, and the prefixes are listed too,
    // because what was not understood may be either.
    case ParseError::UnknownUnit:
        switch (f.quantity) {
        case Quantity::Tolerance:
            return formatted("unknown unit: %s; the tolerance is written in percent.", {part});
        case Quantity::Voltage:
            return formatted("unknown unit: %s; the voltage is written in volts (V).", {part});
        case Quantity::TemperatureCoefficient:
            return formatted(
                "unknown unit: %s; the temperature coefficient is written in ppm/K.", {part});
        case Quantity::Value:
            return formatted("unknown prefix or unit: %1$s (prefixes: p, n, u, µ, m, k, M, G; "
                             "unit: %2$s).",
                {part, valueUnits(kind)});
        }
        break;
    case ParseError::OtherKindUnit: {
        // unitKind() says which kind the unit belongs to. If it cannot tell, the guess is
        // capacitor on a resistor page and resistor on the others. With Capacitor as owner on a
        // resistor page the sentence reads "this is a resistor page; ... is a capacitor unit."
        const ComponentKind owner = unitKind(f.part).value_or(
            resistor ? ComponentKind::Capacitor : ComponentKind::Resistor);
        return formatted("%1$s; %2$s is %3$s unit.", {thisPart(kind), part, aPart(owner)});
    }
    case ParseError::Negative:
        switch (f.quantity) {
        case Quantity::Value: return "the value cannot be negative.";
        case Quantity::Tolerance: return "the tolerance cannot be negative.";
        case Quantity::Voltage: return "the working voltage cannot be negative.";
        case Quantity::TemperatureCoefficient:
            return "the temperature coefficient cannot be negative.";
        }
        break;
    // The limit is taken from MaxParsedDigits rather than written into the sentence, so the
    // message follows the constant.
    case ParseError::TooManyDigits:
        return formatted(
            "at most %s significant digits can be written.", {std::to_string(MaxParsedDigits)});
    case ParseError::OutOfRange: return "the number is too large or too small.";
    // No look at f.quantity is needed: this wording fits the temperature coefficient alone, the
    // one quantity that is given as a digit.
    case ParseError::NotADigit:
        return formatted("the temperature coefficient is a single digit from 0 to 9: %s", {part});
    }
    return {};
}

// Spells out two and three, and leaves other counts as digits so that a page with another number
// of significant digits still gets a complete sentence.
std::string digitsWord(int digits)
{
    switch (digits) {
    case 2: return "two";
    case 3: return "three";
    default: return std::to_string(digits);
    }
}

// Tells what the band lacks and lists what its table has. The unit is added once after the list,
// not after each number: if a tolerance band held 1, 2 and 5, asking for 3 would give "has no 3 %;
// it has: 1, 2, 5 %."
std::string notInTable(const EncodeFailure& f, std::string_view separator)
{
    std::string_view unit;
    // Set by each role in the switch and then passed to formatted() as it is. A role added to
    // BandRole needs a case here, or the pointer would still be null at that point.
    const char* pattern = nullptr;
    switch (f.role) {
    case BandRole::ResistorTolerance:
    case BandRole::CapacitorTolerance:
    case BandRole::InductorTolerance:
        unit = " %";
        pattern = "the tolerance band has no %1$s; it has: %2$s.";
        break;
    case BandRole::TemperatureCoefficient:
        unit = " ppm/K";
        pattern = "the temperature coefficient band has no %1$s; it has: %2$s.";
        break;
    case BandRole::WorkingVoltage:
        unit = " V";
        pattern = "the working voltage band has no %1$s; it has: %2$s.";
        break;
    // Covers the temperature-coefficient digit, so it shares the wording of the ppm/K band but
    // leaves `unit` empty: a digit has none.
    case BandRole::Digit:
        pattern = "the temperature coefficient band has no %1$s; it has: %2$s.";
        break;
    case BandRole::ResistorMultiplier:
    case BandRole::CapacitorMultiplier:
    case BandRole::InductorMultiplier:
        pattern = "the multiplier band has no %1$s; it has: %2$s.";
        break;
    }
    // With a decimal comma, a comma between the numbers would blur them.
    const std::string_view between = separator.find(',') == std::string_view::npos ? ", " : "; ";
    // Doubles as the mark for the first number, which gets no separator before it. With "," as
    // decimal separator the list reads "0,5; 0,25", and with "." it reads "0.5, 0.25".
    std::string values;
    for (const Decimal value : bandValues(f.role)) {
        if (!values.empty())
            values += between;
        values += decimalText(value, separator);
    }
    return formatted(
        pattern, {decimalText(f.value, separator) + std::string(unit), values + std::string(unit)});
}

// Cases that break go on to the hint about a wider page at the end; those that return skip it,
// since a value absent from a band's table or a surplus of values is not cured by more digits.
// f.below and f.above are optional, and each sentence has a shorter form for when they are not
// set.
std::string encodeText(const EncodeFailure& f, const PageLayout& page, std::string_view separator)
{
    if (inTurkish())
        return encodeMessage(f, page, separator);
    const std::string caption(page.tabCaption);
    std::string text;
    switch (f.error) {
    // The two neighbours are named only if both are known, as the sentence has room for a pair and
    // not for one alone.
    case EncodeError::TooManyDigits:
        text = f.below && f.above
            ? formatted("%1$s shows at most %2$s significant digits; nearest: %3$s "
                        "and %4$s.",
                {caption, digitsWord(page.significantDigits), valueText(*f.below, page, separator),
                    valueText(*f.above, page, separator)})
            : formatted("%1$s shows at most %2$s significant digits.",
                {caption, digitsWord(page.significantDigits)});
        break;
    // For a value that is too small the nearest one the page can show lies above it, so f.above is
    // the smallest value of the page. AboveRange mirrors this with f.below.
    case EncodeError::BelowRange:
        text = f.above ? formatted("too small for %1$s; the smallest value is %2$s.",
                   {caption, valueText(*f.above, page, separator)})
                       : formatted("too small for %s.", {caption});
        break;
    case EncodeError::AboveRange:
        text = f.below ? formatted("too large for %1$s; the largest value is %2$s.",
                   {caption, valueText(*f.below, page, separator)})
                       : formatted("too large for %s.", {caption});
        break;
    case EncodeError::NotInTable: return notInTable(f, separator);
    // The bands left after the value are the total less the value bands. With five bands of which
    // three hold the value, the sentence says 2 and roleList() names the bands from index 3 on. If
    // nothing is left, a count of 0 and an empty list would read badly, so that case has its own
    // sentence.
    case EncodeError::TooManyValues:
        if (valueBandCount(page) == page.bands.size())
            return formatted("%s takes nothing after the value.", {caption});
        return formatted("%1$s takes at most %2$s values after the value (%3$s).",
            {caption, number(page.bands.size() - valueBandCount(page)),
                roleList(page, valueBandCount(page))});
    }
    // The page number is looked up again here, and the hint is left out if findPage() knows no
    // such page. The leading space is right because the cases that get here have already written a
    // sentence.
    if (f.widerPage)
        if (const PageLayout* wider = findPage(*f.widerPage)) {
            text += ' ';
            text += formatted("%s shows this value.", {wider->tabCaption});
        }
    return text;
}

std::string valueRefusal(const Failure& f, std::string_view separator)
{
    // f.value and f.page must be set for this problem. The reason is either a text that could not
    // be read or a value that the page cannot show, and each has its own function for the wording.
    const PageTextFailure& failure = *f.value;
    const std::string reason = std::holds_alternative<ParseFailure>(failure.reason)
        ? parseText(std::get<ParseFailure>(failure.reason), f.page->kind)
        : encodeText(std::get<EncodeFailure>(failure.reason), *f.page, separator);
    // The reason is already in the message language and only the frame goes through the catalogue.
    // The same frame is used in describe() for values without codes and for refused photos, so its
    // wording must suit all three.
    return formatted(
        translated("argument %1$s (%2$s): %3$s"), {number(f.argument), quoted(f.text), reason});
}

// A text no scheme reads; in Turkish the core's sentence.
std::string codeRefusal(const CodeFailure& f)
{
    if (inTurkish())
        return codeMessage(f, quoted);
    if (f.error == CodeError::Empty)
        return "the code is empty.";
    // No kind means that the text was tried as any part, so the sentence names none. This must
    // come before the line below, which dereferences the kind.
    if (!f.kind)
        return formatted("no printed code reads this text: %s", {quoted(f.text)});
    // Anything but a resistor is worded as a capacitor. That is enough because --as takes just
    // these two, as readPartKind() shows.
    return formatted(*f.kind == ComponentKind::Resistor ? "no resistor code reads this text: %s"
                                                        : "no capacitor code reads this text: %s",
        {quoted(f.text)});
}

// A value no printed code shows; in Turkish the core's sentence.
std::string noCodes(const Failure& f, std::string_view separator)
{
    // Needs both f.amount and f.page to be set, as neither is tested here.
    if (inTurkish())
        return codesMessage(*f.amount, f.page->kind, separator);
    // Comes before the general sentence because for an inductor the amount makes no difference: no
    // other value would have a code either.
    if (f.page->kind == ComponentKind::Inductor)
        return "inductors have no printed codes here.";
    return formatted("no printed code shows %s.", {valueText(*f.amount, *f.page, separator)});
}

// Why a photo gave no reading; in Turkish the reader's own sentence, as
// the window shows it.
std::string photoFailureText(photo::Failure failure)
{
    if (inTurkish())
        return std::string(photo::failureText(failure));
    using photo::Failure;
    // The using-declaration above makes Failure mean the photo reader's enum in the rest of this
    // function. Without it the name would find this namespace's own Failure, the struct that
    // describe() takes.
    switch (failure) {
    case Failure::Unreadable: return "the file cannot be opened";
    case Failure::Empty: return "the file is empty";
    case Failure::NotAnImage: return "the file is not a JPEG or PNG image";
    case Failure::Truncated: return "the image file is cut short";
    case Failure::Corrupt: return "the image file is damaged";
    case Failure::Unsupported: return "this kind of image cannot be read";
    // The 50 megapixels stand written out here and again in the --photo part of helpText().
    // Neither comes from a constant, so a new limit has to be entered in both.
    case Failure::TooLarge: return "the image is too large (at most 50 megapixels)";
    case Failure::TooSmall: return "the image is too small to read a resistor from";
    case Failure::OutOfMemory: return "not enough memory to read the image";
    case Failure::NoResistor: return "no readable resistor in the photo";
    case Failure::BandsUnclear: return "the bands could not be told apart";
    case Failure::Ambiguous: return "two readings are about equally likely";
    case Failure::CutOff:
        return "the resistor runs off the edge of the photo; not all its bands are in it";
    case Failure::Cancelled: return "the reading was stopped";
    }
    return {};
}

// Counterpart of photoFailureText() for when the reader itself could not be used. A library that
// does not load and one without its entry point share a sentence; the detail that describe() adds
// can still tell them apart.
std::string loadFailure(photo::LoadError error)
{
    if (inTurkish())
        return std::string(photo::loadFailureText(error));
    switch (error) {
    case photo::LoadError::NotFound: return "the photo reader is not installed";
    case photo::LoadError::Unloadable:
    case photo::LoadError::NoEntryPoint: return "the photo reader cannot be loaded";
    case photo::LoadError::WrongVersion: return "the photo reader belongs to another version";
    }
    return {};
}

// The decoder's or the loader's own words, in parentheses, when they are
// fit to print. They come from libraries in English (the C library's in the
// C locale's character set), so a Turkish message goes without them.
std::string withDetail(std::string sentence, std::string_view detail)
{
    // One failed condition is enough to leave the sentence as it was, so a detail that is empty,
    // too long, not UTF-8 or holding control characters costs the user nothing but the extra
    // words. The length is checked before the text is scanned. "the image file is damaged" with
    // the detail "bad marker" becomes "the image file is damaged (bad marker)".
    if (!inTurkish() && !detail.empty() && detail.size() <= MaxArgumentBytes && isValidUtf8(detail)
        && !hasControlCharacters(detail)) {
        sentence += " (";
        sentence += detail;
        sentence += ')';
    }
    return sentence;
}

// What else a band in doubt may be: another colour, or no band at all.
std::string bandDoubt(const photo::BandConfidence& band)
{
    // NoBand has to be tested before the range check below; a marker lying outside the colours
    // would otherwise be reported as merely uncertain.
    if (band.other == photo::NoBand)
        return translated("uncertain: this band may not be there");
    // Guards the cast below: a number that is not a colour index must not reach colourName(). The
    // doubt is still reported, just without naming an alternative.
    if (band.other >= ColourCount)
        return translated("uncertain");
    return formatted(
        translated("uncertain: may be %s"), {colourName(static_cast<Colour>(band.other))});
}

} // namespace

// One line per band, in the order of the reading, each with its Turkish colour name and, if in
// doubt, a note in parentheses such as "(uncertain: may be ...)". The result is empty when the
// reading cannot be turned into colours.
std::vector<std::string> photoBandLines(const photo::PartReading& part)
{
    std::vector<std::string> lines;
    const auto colours = photo::coloursOf(part.reading);
    if (!colours)
        return lines;
    for (std::size_t band = 0; band < colours->count; ++band) {
        std::string line(colourName(colours->colours[band]));
        // The confidences are a list of their own and may be shorter than the list of colours. The
        // index is checked first, and a band without a confidence is printed without a note.
        if (band < part.bands.size() && photo::inDoubt(part.bands[band]))
            line += " (" + bandDoubt(part.bands[band]) + ")";
        lines.push_back(std::move(line));
    }
    return lines;
}

// One and many are separate catalogue entries, because the noun and the closing words both change.
// A count of 0 would come out as "0 more resistors", so this is meant for photos that do have
// others.
std::string describeOtherParts(std::string_view path, std::size_t count)
{
    const std::string sentence = count == 1
        ? std::string(translated("the photo shows 1 more resistor; --json lists it"))
        : formatted(
            translated("the photo shows %s more resistors; --json lists them"), {number(count)});
    return std::string(ProgramName) + ": " + quoted(path) + ": " + sentence + "\n";
}

// Names the photo by its path, while describe() gives the argument's number as well for a refused
// photo. It takes the bare reason, so no detail from the decoder is added here.
std::string describeDecline(std::string_view path, photo::Failure reason)
{
    return std::string(ProgramName) + ": " + quoted(path) + ": " + photoFailureText(reason) + "\n";
}

// The one place where every problem gets its words.
std::string describe(const Failure& f, std::string_view separator)
{
    // Which fields of `f` are read depends on f.problem, and pointers and optionals among them
    // (page, value, code, amount, photo, load) are dereferenced untested. Whoever reports a
    // problem must fill in the fields its case uses. `separator` matters just for ValueRefused and
    // NoCodes, where numbers are written out.
    std::string text(ProgramName);
    text += ": ";
    // Ends the sentence with a newline. The program name is put in once, above, so a help hint
    // that follows stands on a line without it.
    const auto line = [&](std::string sentence) { text += sentence + "\n"; };
    switch (f.problem) {
    // Gives the length and not the text itself, which by definition is too long to repeat in a
    // message.
    case Problem::ArgumentTooLong:
        line(formatted(translated("argument %1$s is %2$s bytes long; at most %3$s bytes are "
                                  "accepted"),
            {number(f.argument), number(f.text.size()), number(MaxArgumentBytes)}));
        break;
    case Problem::ArgumentNotUtf8:
        line(formatted(translated("argument %1$s is not valid UTF-8: %2$s"),
            {number(f.argument), quoted(f.text)}));
        break;
    case Problem::UnknownOption:
        line(formatted(translated("unknown option %s"), {quoted(f.text)}));
        text += helpHint();
        break;
    // The option goes in unquoted here and in the cases after it, since it is one the program
    // knows. An unknown option is quoted because it may be any text at all.
    case Problem::MissingValue:
        line(formatted(translated("option %s needs a value"), {f.text}));
        text += helpHint();
        break;
    case Problem::RepeatedOption:
        line(formatted(translated("option %s is given more than once"), {f.text}));
        break;
    // The one problem that reads f.other, the second of the two options.
    case Problem::ConflictingOptions:
        line(formatted(
            translated("options %1$s and %2$s cannot be used together"), {f.text, f.other}));
        break;
    case Problem::SeparatorEmpty:
        line(translated("the decimal separator must not be empty"));
        break;
    case Problem::SeparatorTooLong:
        line(formatted(translated("the decimal separator %1$s is %2$s bytes long; at most %3$s "
                                  "bytes are accepted"),
            {quoted(f.text), number(f.text.size()), number(MaxSeparatorBytes)}));
        break;
    case Problem::SeparatorControl:
        line(formatted(
            translated("the decimal separator %s holds a control character"), {quoted(f.text)}));
        break;
    case Problem::NoPage:
        line(translated("no page given"));
        text += helpHint();
        break;
    // The page numbers and aliases are part of the sentence and do not come from the tables, so a
    // new page or kind has to be added here by hand, and in the translation too.
    case Problem::UnknownPage:
        line(formatted(translated("unknown page %1$s; the page is one of 0, 1, 2, 3, 4, an alias "
                                  "r4, r5, c4, c5, c6 or a tab caption such as Direnç(4), or one "
                                  "of the other kinds r3, r6, l4 (see %2$s --help)"),
            {quoted(f.text), ProgramName}));
        break;
    case Problem::ListWithColours:
        line(formatted(translated("--list takes only a page, not %s"), {quoted(f.text)}));
        break;
    // Window pages and kinds without optional bands have one right count. The third wording names
    // two counts and says that the last band may be left off, which fits exactly one optional
    // band: l4 needs 3 or 4 colours. A kind with two optional bands would need another sentence.
    case Problem::WrongColourCount:
        if (f.page->isWindowPage())
            line(formatted(translated("page %1$s (%2$s) needs %3$s colours, one per band (%4$s); "
                                      "%5$s given"),
                {pageNumber(*f.page), f.page->tabCaption, number(f.page->bands.size()),
                    roleList(*f.page), number(f.given)}));
        else if (f.page->optionalBands == 0)
            line(formatted(translated("%1$s (%2$s) needs %3$s colours, one per band (%4$s); %5$s "
                                      "given"),
                {f.page->alias, f.page->tabCaption, number(f.page->bands.size()), roleList(*f.page),
                    number(f.given)}));
        else
            line(formatted(translated("%1$s (%2$s) needs %3$s or %4$s colours, one per band "
                                      "(%5$s), the last of which may be left off; %6$s given"),
                {f.page->alias, f.page->tabCaption, number(f.page->fewestBands()),
                    number(f.page->bands.size()), roleList(*f.page), number(f.given)}));
        break;
    // The choices come from the role of the blank band itself, so they are the same colours that
    // --list prints for it.
    case Problem::BlankColour:
        line(formatted(f.page->isWindowPage()
                ? translated("band %1$s (%2$s) of page %3$s is blank; choose one of: %4$s")
                : translated("band %1$s (%2$s) of %3$s is blank; choose one of: %4$s"),
            {number(f.band + 1), roleName(*f.page, f.band), designation(*f.page),
                joined(roleColours(f.page->bands[f.band].role))}));
        break;
    case Problem::ColourNotOffered: line(colourRefusal(f)); break;
    case Problem::NoValue:
        line(translated("--encode needs a value after the page"));
        text += helpHint();
        break;
    // The braces are needed because `first` is initialised inside the case, and C++ does not let a
    // jump to a later label pass over that.
    case Problem::WrongValueCount: {
        // Doubles as the number of value bands and the index of the first band after them. With
        // five bands and three for the value, the message asks for nothing or 2 values and names
        // the bands from index 3. OTHER values are all or none, so giving one of the two is
        // refused as well.
        const std::size_t first = valueBandCount(*f.page);
        if (f.page->isWindowPage())
            line(formatted(translated("page %1$s (%2$s) takes after the value either nothing or "
                                      "%3$s values, one per remaining band (%4$s); %5$s given"),
                {pageNumber(*f.page), f.page->tabCaption, number(f.page->bands.size() - first),
                    roleList(*f.page, first), number(f.given)}));
        else if (first == f.page->bands.size())
            line(formatted(translated("%1$s (%2$s) takes nothing after the value; %3$s given"),
                {f.page->alias, f.page->tabCaption, number(f.given)}));
        else
            line(formatted(translated("%1$s (%2$s) takes after the value either nothing or %3$s "
                                      "values, one per remaining band (%4$s); %5$s given"),
                {f.page->alias, f.page->tabCaption, number(f.page->bands.size() - first),
                    roleList(*f.page, first), number(f.given)}));
        break;
    }
    case Problem::ValueRefused: line(valueRefusal(f, separator)); break;
    case Problem::AsWithoutCode: line(translated("--as goes only with --code")); break;
    case Problem::UnknownPartKind:
        line(formatted(translated("unknown kind of part %s for --as; it is resistor or capacitor"),
            {quoted(f.text)}));
        break;
    // No argument number here: the words after TEXT belong to the code, so what is refused may
    // span several arguments, as in 104K 2A.
    case Problem::CodeRefused: line(codeRefusal(*f.code)); break;
    case Problem::CodesArguments:
        line(formatted(translated("--codes takes a page or kind and one value, such as "
                                  "--codes r4 4k7; %s given after the page"),
            {number(f.given)}));
        break;
    case Problem::NoCodes:
        line(formatted(translated("argument %1$s (%2$s): %3$s"),
            {number(f.argument), quoted(f.text), noCodes(f, separator)}));
        break;
    case Problem::PhotoArguments:
        line(formatted(translated("--photo takes only a file, not %s"), {quoted(f.text)}));
        break;
    case Problem::PhotoRefused:
        line(formatted(translated("argument %1$s (%2$s): %3$s"),
            {number(f.argument), quoted(f.text),
                withDetail(photoFailureText(*f.photo), f.detail)}));
        break;
    // Here the reader is at fault and not the file, so neither an argument number nor a path is
    // given.
    case Problem::NoPhotoReader: line(withDetail(loadFailure(*f.load), f.detail)); break;
    }
    return text;
}

// Mixes fixed blocks from the catalogue with lists built from the tables. Pages, other kinds and
// colour names follow the tables by themselves; the options, aliases, accepted forms and examples
// are plain text and have to be kept in step by hand. The program's name is also written out in
// the blocks, so changing ProgramName does not reach it.
std::string helpText()
{
    std::string text = translated(
        "Usage: telvino-cli [--decimal-separator SEP] [--json | --details] PAGE COLOUR...\n"
        "       telvino-cli [--decimal-separator SEP] --encode PAGE VALUE [OTHER...]\n"
        "       telvino-cli [--decimal-separator SEP] [--json] [--as KIND] --code TEXT\n"
        "       telvino-cli --codes PAGE VALUE\n"
        "       telvino-cli [--json | --details] --photo FILE\n"
        "       telvino-cli --list PAGE\n"
        "       telvino-cli --help | --version\n"
        "\n"
        "Decodes the colour bands of a resistor, capacitor or inductor and prints the\n"
        "results, one per line, as the Telvino window shows them. Give the page (or\n"
        "another kind of part) and one colour name per band, in band order. With\n"
        "--encode it goes the other way: from a value to the colours of the bands.\n"
        "With --code it reads a code printed on a part (472, 4K7, 01C, 104K 2A, X7R)\n"
        "every way it can be read; --codes gives the printed codes of a value.\n"
        "With --photo it reads a resistor's bands from a JPEG or PNG photo.\n");
    text += "\n";
    text += translated("Pages:\n");
    // The roles go through roleName(), so these lines follow the message language even though they
    // are not in the catalogue.
    for (const auto& page : PageLayouts)
        text += "  " + pageNumber(page) + "  " + std::string(page.tabCaption) + ": "
            + roleList(page) + "\n";
    text += translated("Other kinds, by their alias:\n");
    // These kinds are shown by alias because they are not window pages, and pageNumber() is meant
    // for those.
    for (const auto& kind : OtherBandKinds)
        text += "  " + std::string(kind.alias) + " " + std::string(kind.tabCaption) + ": "
            + roleList(kind) + "\n";
    // States behaviour that is decided elsewhere, such as the ±20 % defaults, the JSON keys and
    // the photo limit. A change to any of these must be carried over to this text and its
    // translation.
    text += translated(
        "A page is given by its number, by its alias (r4, r5, c4, c5, c6) or by its\n"
        "tab caption (Direnç(4) ...). A three-band resistor is ±20 %; the inductor's\n"
        "tolerance band may be left off, and it is then ±20 % too.\n"
        "\n"
        "Options:\n"
        "  --json                   print the results as one JSON object: page, kind,\n"
        "                           results, unit, value (in ohms, farads or henries),\n"
        "                           tolerance, minimum, maximum, voltage,\n"
        "                           temperature_digit, temperature_coefficient, series,\n"
        "                           reversed; with --code: code and its readings\n"
        "  --details                after the results, the tolerance range, the standard\n"
        "                           series (or the nearest standard values) and the\n"
        "                           reversed reading, as the window's tooltip gives them\n"
        "  --encode                 print the colours of VALUE, one per line: the value\n"
        "                           bands, or every band when OTHER gives the value of\n"
        "                           each of the remaining bands\n"
        "  --code TEXT              print every reading of the printed code TEXT, one per\n"
        "                           line; the words after TEXT belong to it (104K 2A)\n"
        "  --as KIND                with --code, only the readings as a resistor or as a\n"
        "                           capacitor\n"
        "  --codes                  print the printed codes of VALUE on PAGE's kind of\n"
        "                           part, as \"scheme: code\" lines (smd3, smd4, eia96,\n"
        "                           rkm for resistors; cap3, rkm for capacitors)\n"
        "  --photo FILE             read the bands of the resistor in the photo FILE\n"
        "                           (JPEG or PNG, at most 50 megapixels) and print their\n"
        "                           colours, one per line, first digit first; a band in\n"
        "                           doubt says after its colour what else it may be, and\n"
        "                           other resistors in the photo are counted on stderr;\n"
        "                           with --json: bands, kind, value, tolerance,\n"
        "                           confidence, alternatives, box, value_confidence,\n"
        "                           band_confidences, other_parts; with --details: what\n"
        "                           they mean\n"
        "  --decimal-separator SEP  write numbers with SEP instead of the locale's\n"
        "                           decimal separator (LC_ALL, LC_NUMERIC, LANG)\n"
        "  -l, --list PAGE          print the colours each band of PAGE accepts\n"
        "  -h, --help               print this help and exit\n"
        "  --version                print the version and exit\n");
    text += "\n";
    text += translated("Colours: ");
    // Lists the names as the tables have them, in table order. The English names in the block
    // below are fixed text and must match what readColour() accepts.
    text += joined(ColourNames);
    text += "\n";
    text += translated(
        "  in any case, with the Turkish letters also as plain ASCII (sari, kirmizi,\n"
        "  gumus), or in English: black, brown, red, orange, yellow, green, blue,\n"
        "  violet or purple, grey or gray, white, gold, silver. The results always\n"
        "  use the Turkish names.\n"
        "\n"
        "Values for --encode and --codes: 4k7, 4.7k, \"4,7 kΩ\", 470R, 100nF, 2u2, 6.8p,\n"
        "4.7uH; a plain number is ohms on resistors, picofarads on capacitors and\n"
        "microhenries on inductors. OTHER is a tolerance in percent (5, 0.5), a working\n"
        "voltage in volts (250), the temperature-coefficient digit, or on r6 the\n"
        "temperature coefficient in ppm/K (50), in band order.\n"
        "\n"
        "Printed codes for --code: chip resistors 472, 4701, 4R7, 0 (smd3, smd4),\n"
        "EIA-96 01C (eia96), the letter-and-digit code 4K7, R47, 4n7J, p68 (rkm),\n"
        "capacitor codes 104, 104K, 104K 2A, 2A104K, 104J100V (cap3), dielectric codes\n"
        "X7R, C0G (dielectric). The readings are in Turkish, as the window lists them.\n"
        "\n"
        "Examples:\n"
        "  telvino-cli 0 Sarı Mor Kırmızı Altın\n"
        "  telvino-cli r4 sari mor kirmizi gold\n"
        "  telvino-cli r6 Turuncu Beyaz Siyah Turuncu Kahverengi Kırmızı\n"
        "  telvino-cli l4 Sarı Mor Altın Gümüş\n"
        "  telvino-cli --details 0 Kahverengi Siyah Kırmızı Kahverengi\n"
        "  telvino-cli --json c4 Kahverengi Siyah Turuncu Kırmızı\n"
        "  telvino-cli --encode 0 4k7 5\n"
        "  telvino-cli --encode 4 6.8p 10 100 5\n"
        "  telvino-cli --code 47R\n"
        "  telvino-cli --code 104K 2A\n"
        "  telvino-cli --json --as capacitor --code 103\n"
        "  telvino-cli --codes r4 4k7\n"
        "  telvino-cli --photo resistor.jpg\n"
        "  telvino-cli --json --photo resistor.png\n"
        "\n"
        "Exit status: 0 on success, 2 on bad arguments (or a photo that is not a readable\n"
        "JPEG or PNG), 3 when the photo shows no resistor whose value can be read with\n"
        "confidence (or only one cut off by its edge), 1 when the output cannot be\n"
        "written.\n");
    return text;
}

// Prints a heading and then one line per band, numbered from 1. The colours come from
// roleColours(), the same source as in the refusals, so a colour listed here is one those messages
// call accepted.
std::string listText(const PageLayout& page)
{
    // A window page is headed by its number and another kind by its alias, which are both forms
    // that the user can type back as PAGE.
    std::string text
        = (page.isWindowPage()
                  ? formatted(translated("Page %1$s, %2$s:"), {pageNumber(page), page.tabCaption})
                  : formatted(translated("Kind %1$s, %2$s:"), {page.alias, page.tabCaption}))
        + "\n";
    for (std::size_t band = 0; band < page.bands.size(); ++band)
        text += "  "
            + formatted(translated("band %1$s, %2$s: %3$s"),
                {number(band + 1), roleName(page, band),
                    joined(roleColours(page.bands[band].role))})
            + "\n";
    return text;
}

// Not passed through the catalogue, so the output is the same in each language: the program name,
// a space and the version on one line.
std::string versionText()
{
    return std::string(ProgramName) + " " + TELVINO_VERSION + "\n";
}

} // namespace telvino::cli
