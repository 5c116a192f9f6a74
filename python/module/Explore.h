#pragma once

#include <pybind11/pybind11.h>

// varnel.explore(...): the UI atlas (explore/) as Python values.
void defineExplore(pybind11::module_& module);
