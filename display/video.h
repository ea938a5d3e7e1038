// The small, fast drawing operations every screen of both programs is built from:
// strided copies and fills over cell buffers, the colour swap that highlights a block,
// the single-line frame, and the copies into display memory.
//
// A cell buffer is any byte area laid out like a Page: two bytes a Cell (character,
// then Attribute), 160 bytes a row. Steps and offsets are in bytes.
//
// The strided operations are the inner loops of every redraw, cursor move and flicker
// step, so they take raw pointers and do no bounds checks: the caller keeps count,
// steps and start inside its buffers. The operations that store into display memory
// know its size and never store outside it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "core/cell.h"

namespace vx {

class Platform;

// Display memory as the drawing code reaches it. With snowCheck on, every store waits
// for a display retrace first and is made one word at a time, as adapters that show
// snow on a mid-frame write need.
struct Video {
  Platform& platform;
  bool snowCheck = false;
};

// count times: *destination := *source; both then advance by their step.
void copyStrided(const std::uint8_t* source, std::uint8_t* destination, int count, int sourceStep,
                 int destinationStep);
// As copyStrided, storing (source byte AND mask) + addend, modulo 256.
void copyMasked(const std::uint8_t* source, std::uint8_t* destination, int count, int sourceStep,
                int destinationStep, std::uint8_t mask, std::uint8_t addend);
// count times: *destination := value, then destination += step.
void fillBytes(std::uint8_t* destination, int count, std::uint8_t value, int step);
// count times: the Cell at destination := value (character in the low byte, Attribute
// in the high byte), then destination += step (2 = consecutive Cells).
void fillWords(std::uint8_t* destination, int count, std::uint16_t value, int step);
// Swaps foreground bits 0-2 with background bits 4-6 of width x height Cells from
// firstCell, rows 160 bytes apart; intensity and blink stay. Used to show marked blocks.
void swapColours(std::uint8_t* firstCell, int width, int height);

// Single-line frame of (width + 2) x (height + 2) Cells in one Attribute, its top-left
// corner at the byte offset into display memory.
void drawFrame(Video video, int offset, Attribute attribute, int width, int height);
// Copies the source bytes into display memory from the byte offset on; what would fall
// outside display memory is not stored.
void copyToDisplay(Video video, std::span<const std::uint8_t> source, int offset);
void showImage(Video video, const Page& image);
// The first count bytes of the image, to the start of display memory: the editable rows.
void showRows(Video video, const Page& image, int count);
void captureDisplay(const Platform& platform, Page& image);
// One Cell (character in the low byte) to display memory at the byte offset.
void showCell(Video video, std::uint16_t cell, int offset);
// The text in one Attribute to display memory from 1-based (column, row) on.
void showText(Video video, std::string_view text, Attribute attribute, int column, int row);

// Writes the text into the cell buffer from 1-based (column, row) on, every character
// with the Attribute; a text longer than the row continues on the next one and stops
// at the end of the buffer.
void putText(std::span<std::uint8_t> buffer, std::string_view text, Attribute attribute, int row, int column);
// count Cells of the buffer from 1-based (column, row) on take the Attribute; their
// characters stay. Stops at the end of the buffer.
void colourCells(std::span<std::uint8_t> buffer, int column, int row, int count, Attribute attribute);

}  // namespace vx
