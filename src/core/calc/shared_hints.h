// The hints that more than one circuit gives a field or a result label in
// the same words (VD1's data, the load, the supply and the common results).
#pragma once

#include <string_view>

namespace velmora::hint {

// Holds hint wording as compile-time constants that descriptor rows refer to by name, so circuits
// using the same constant show the same text. Each view points at a string literal and stays valid
// for the whole run. Units are written into the text and also appear in the rows, so a change of
// unit must be made in both places and in the formulas.
inline constexpr std::string_view kUout = "Стабилизированное номинальное напряжение нагрузки Uн.ном, В";
inline constexpr std::string_view kIlMin = "Минимальный паспортный ток нагрузки Iн.мин, мА";
inline constexpr std::string_view kIlMax = "Максимальный паспортный ток нагрузки Iн.макс, мА";
// A percentage, not volts: DeviationOf turns 15 into the fraction 0.15.
inline constexpr std::string_view kDrop = "Допустимое понижение Uвх.ном относительно номинального значения, %";
inline constexpr std::string_view kRise = "Допустимое повышение Uвх.ном относительно номинального значения, %";
inline constexpr std::string_view kIz1Min = "Минимальный ток стабилизации через VD1, мА";
inline constexpr std::string_view kIz1Max = "Максимальный ток стабилизации через VD1, мА";
inline constexpr std::string_view kT1Min = "Минимальная температура VD1, °C";
inline constexpr std::string_view kT1Nom = "Номинальная температура VD1, °C";
inline constexpr std::string_view kT1Max = "Максимальная температура VD1, °C";
inline constexpr std::string_view kTc1Min = "Минимальный температурный коэффициент применяемого стабилитрона VD1 aст, %/°C";
inline constexpr std::string_view kTc1Max = "Максимальный температурный коэффициент применяемого стабилитрона VD1 aст, %/°C";
inline constexpr std::string_view kRd1 = "Дифференциальное сопротивление стабилитрона VD1, Ом";
// The one-cascade descriptor attaches this to the result row of U, not to an input field.
inline constexpr std::string_view kUin = "Входное номинальное напряжение Uвх.ном, В";
inline constexpr std::string_view kRg = "Сопротивление Rг, Ом";
inline constexpr std::string_view kPRgMax = "Максимальная мощность, выделяющаяся в Rг, Вт";
inline constexpr std::string_view kUlMin = "Минимальное понижение напряжения на нагрузке Uн.мин, В";
inline constexpr std::string_view kUlMax = "Максимальное повышение напряжения на нагрузке Uн.макс, В";
inline constexpr std::string_view kIinMax = "Максимальный ток, потребляемый стабилизатором, Iвх.макс, мА";
inline constexpr std::string_view kPsMax = "Максимальная мощность источника питания Pип.макс, Вт";
inline constexpr std::string_view kEffMin = "Минимальный КПД стабилизатора, %";
inline constexpr std::string_view kEffNom = "Номинальный КПД стабилизатора, %";
// A pure ratio, so its result row has an empty unit.
inline constexpr std::string_view kKst = "Номинальный коэффициент стабилизации напряжения Кстаб.ном, единиц";

}  // namespace velmora::hint
