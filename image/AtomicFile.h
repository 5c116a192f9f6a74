#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Runs write on a temporary file beside path and renames it over path once write succeeded and
// the bytes are on disk. On any failure the result is false and nothing new is left behind,
// so a reader never sees half a file.
bool writeFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write);
