#pragma once

#include <string>

namespace scenario {
struct Scenario;
}

// --watch: the window, rebuilt and taken over by each new build, for a program in its build folder;
// any other program is refused with exit status 2.
int watchWindow(char* programPath);

// The new build's side: take over the window handed over in file, or exit with status 3 when this
// build cannot replay its session.
int resumeWindow(char* programPath, const std::string& file);

// --mesh FILE --watch: the mesh window the same way, from mesh (FILE as the caller read and checked
// it); a new build takes over with resumeMeshWindow, which does not read FILE.
int watchMeshWindow(char* programPath, const std::string& meshFile, const scenario::Scenario& mesh);
int resumeMeshWindow(char* programPath, const std::string& meshFile, const std::string& file);
