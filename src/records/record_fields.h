#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The fixed-position fields of a record line. Positions count from 1. A field
// is cut short at the line's end; one that starts beyond it is empty and has
// the value 0, so a short or truncated line never reads past its end.
std::string_view Field(std::string_view line, size_t position, size_t width);
// False for a position beyond the line's end.
bool CharacterAt(std::string_view line, size_t position, char expected);
// Two digits, low 8 bits of their value.
uint8_t ByteField(std::string_view line, size_t position);
// Four digits.
uint16_t WordField(std::string_view line, size_t position);
// count two-digit bytes, the first at firstPosition, each step characters on.
std::vector<uint8_t> ByteFields(std::string_view line, size_t count, size_t firstPosition,
                                size_t step);

// The sums the checksums are built from, unreduced: each format wraps them at
// its own width. An address counts as its high byte plus its low byte.
unsigned AddressByteSum(uint16_t address);
unsigned ByteSum(const std::vector<uint8_t>& bytes);
