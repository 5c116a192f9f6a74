#pragma once

#include <cstddef>
#include <optional>

// Lookups in the vocabulary's tables, where each row carries everything known about one word.

// The first row of table whose field equals value, or nullptr.
template <typename Row, size_t size, typename Field, typename Value>
const Row* rowWhere(const Row (&table)[size], Field Row::*field, const Value& value) {
    for (const Row& row : table) {
        if (row.*field == value) return &row;
    }
    return nullptr;
}

// The field of the row found, or nothing.
template <typename Row, typename Field>
std::optional<Field> fieldOf(const Row* row, Field Row::*field) {
    if (!row) return std::nullopt;
    return row->*field;
}
