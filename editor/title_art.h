// The title screen's pictures: an eight-row logo and a title panel, as crunched streams.
#pragma once
#include <cstdint>
#include <span>

namespace vx {

constexpr int kTitleLogoRows = 8;
constexpr int kTitlePanelRow = 10;  // the panel is drawn from this row down

std::span<const std::uint8_t> titleLogoRow(int k);  // k = 0..7
std::span<const std::uint8_t> titlePanel();

}  // namespace vx
