#pragma once

// The device library of this build, whose symbols the isolation test reads; compiled alone, since
// it is the one file of the test program that names a path of this clone.
extern const char* const deviceLibraryPath;
