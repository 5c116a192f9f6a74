#pragma once

// A part that calls back into its owner instead of signalling.
class Part {};
