#pragma once

// A window that owns its part.
class Hub {};
