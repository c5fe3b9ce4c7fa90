#pragma once

// The width of the full-screen page's column (gFullScreenColumns), in characters.
namespace GlobalsModule {

constexpr int kFewestColumns = 40;
constexpr int kMostColumns = 120;
constexpr int kStandardColumns = 70;

} // namespace GlobalsModule
