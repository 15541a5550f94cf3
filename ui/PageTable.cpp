// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTable.h"

namespace telvino {
namespace {

// Each page's band rows and result labels stand in tables of their own, which PageDesigns gathers
// by page. A row's position in its table is the index that the steps in Resets refer to, so
// reordering rows here also changes which control a step means.
constexpr BandRowDesign Resistor4Bands[] = {
    {"Label4", "cb1"},
    {"Label5", "CB2"},
    {"Label6", "CB3"},
    {"Label7", "CB4"},
};
constexpr ResultLabelDesign Resistor4Results[] = {
    {"Label1", {9, 172}},
    {"Label2", {9, 190}},
};

constexpr BandRowDesign Resistor5Bands[] = {
    {"Label11", "cb5_1"},
    {"Label12", "cb5_2"},
    {"Label13", "cb5_3"},
    {"Label14", "cb5_4"},
    {"Label15", "cb5_5"},
};
constexpr ResultLabelDesign Resistor5Results[] = {
    {"Lbl3", {9, 172}},
    {"Lbl4", {9, 190}},
};

constexpr BandRowDesign Capacitor4Bands[] = {
    {"Label17", "ComboBox6"},
    {"Label18", "ComboBox7"},
    {"Label19", "ComboBox8"},
    {"Label20", "ComboBox9"},
};
constexpr ResultLabelDesign Capacitor4Results[] = {
    {"Label8", {9, 172}},
    {"Label9", {9, 190}},
};

constexpr BandRowDesign Capacitor5Bands[] = {
    {"Label22", "ComboBox1"},
    {"Label23", "ComboBox2"},
    {"Label24", "ComboBox3"},
    {"Label25", "ComboBox4"},
    {"Label26", "ComboBox5"},
};
// The order is not that of the positions on the page: the second entry sits to the right of the
// third, both at height 190. Sorting the entries by place would make result(3, 1) and result(3, 2)
// trade labels.
constexpr ResultLabelDesign Capacitor5Results[] = {
    {"Label34", {9, 172}},
    {"Label39", {121, 190}},
    {"Label33", {9, 190}},
};

constexpr BandRowDesign Capacitor6Bands[] = {
    {"Label28", "ComboBox10"},
    {"Label29", "ComboBox11"},
    {"Label30", "ComboBox12"},
    {"Label31", "ComboBox13"},
    {"Label32", "ComboBox14"},
    {"Label37", "ComboBox15"},
};
// Four labels in two columns, at 9 and 121, and two lines, at 172 and 190. The last entry belongs
// to the upper line.
constexpr ResultLabelDesign Capacitor6Results[] = {
    {"Label36", {9, 172}},
    {"Label40", {121, 190}},
    {"Label35", {9, 190}},
    {"Label41", {121, 172}},
};

// Both numbers count from zero: band(3, 0) is the first row of the fourth page, the one with
// ComboBox1.
constexpr ResetStep band(std::size_t page, std::size_t index)
{
    return {ResetStep::Control::Band, page, index};
}

// The index is the position in the page's result table, so result(3, 2) means Label33.
constexpr ResetStep result(std::size_t page, std::size_t index)
{
    return {ResetStep::Control::Result, page, index};
}

// Names each of the 24 band rows and 13 result labels once. A row or label added to a page needs a
// step here too, or the reset order leaves it out.
constexpr ResetStep Resets[] = {
    // Resistor drop-downs, then the values and tolerances of both pages.
    band(0, 0),
    band(0, 1),
    band(0, 2),
    band(0, 3),
    band(1, 0),
    band(1, 1),
    band(1, 2),
    band(1, 3),
    band(1, 4),
    result(0, 0),
    result(1, 0),
    result(0, 1),
    result(1, 1),
    // Capacitor drop-downs: the five-band page, the four-band, the six-band.
    band(3, 0),
    band(3, 1),
    band(3, 2),
    band(3, 3),
    band(3, 4),
    band(2, 0),
    band(2, 1),
    band(2, 2),
    band(2, 3),
    band(4, 0),
    band(4, 1),
    band(4, 2),
    band(4, 3),
    band(4, 4),
    band(4, 5),
    // Capacitor labels.
    result(2, 1),
    result(2, 0),
    result(3, 2),
    result(3, 0),
    result(4, 2),
    result(4, 0),
    result(3, 1),
    result(4, 3),
    result(4, 1),
};

} // namespace

// The page control ends at height 233. The buttons start at 237 and, being 25 high, end at 262,
// inside the client height of 266.
const WindowDesign MainWindowDesign{
    .name = "Form1",
    .title = "Telvino",
    .clientSize = {366, 266},
    .pageControl = "PageControl1",
    .pageControlGeometry = {0, 0, 366, 233},
    .about = {"SpeedButton1", {29, 237, 75, 25}, "Hakkında"},
    .calculate = {"Button3", {158, 237, 75, 25}, "Hesapla"},
    .quit = {"Button2", {239, 237, 75, 25}, "Çıkış"},
};

// The position in this array is the page number used in Resets: 0 and 1 are the resistors, 2 to 4
// the capacitors with four, five and six bands.
const std::array<PageDesign, PageCount> PageDesigns{{
    {"TabSheet1", "Label3", Resistor4Bands, Resistor4Results, "Image1", {233, 21, 105, 105},
        "Dört renk bantlı dikey direnç çizimi; her banttan sola bir çizgi çıkar."},
    {"TabSheet2", "Label10", Resistor5Bands, Resistor5Results, "Image2", {233, 21, 105, 121},
        "Beş renk bantlı dikey direnç çizimi; her banttan sola bir çizgi çıkar."},
    {"TabSheet3", "Label16", Capacitor4Bands, Capacitor4Results, "Image3", {231, 31, 121, 81},
        "Dört yatay renk bantlı, iki bacaklı kondansatör çizimi; her banttan sola bir çizgi "
        "çıkar."},
    {"TabSheet4", "Label21", Capacitor5Bands, Capacitor5Results, "Image4", {231, 31, 121, 113},
        "Beş yatay renk bantlı, iki bacaklı kondansatör çizimi; her banttan sola bir çizgi "
        "çıkar."},
    {"TabSheet5", "Label27", Capacitor6Bands, Capacitor6Results, "Image5", {231, 31, 121, 129},
        "Altı yatay renk bantlı, iki bacaklı kondansatör çizimi; her banttan sola bir çizgi "
        "çıkar."},
}};

// The span points at a constant with static storage, so it stays valid for as long as the program
// runs.
std::span<const ResetStep> resetOrder()
{
    return Resets;
}

} // namespace telvino
