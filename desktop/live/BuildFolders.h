#pragma once

// The folders this program was built from and built in. They live in a file of their own, the only
// one compiled with the paths, so that a clone in another folder finds every other file in the
// compiler cache.
const char* builtFromFolder();
const char* builtInFolder();
