#pragma once
// The product's names as the plug-in, its windows and the maker's server know them.
#include <cstdint>

namespace YOmbrelProduct {

inline constexpr char Name[] = "YOmbrel";
inline constexpr char Maker[] = "Corvalen";
// The program version the update check compares with the server's newest.
inline constexpr char Version[] = "7.10";
// The maker's server recognises the program's posts by the current UTC year times this.
inline constexpr int32_t YearCodeFactor = 7919;

} // namespace YOmbrelProduct
