#pragma once

// How much longer a wall-clock limit of a test may be in this build: the sanitizers make the
// program two to four times slower, and their run shares the machine with every other test.
#ifdef ORVELLA_SANITIZE
constexpr double kSlowdown = 4.0;
#else
constexpr double kSlowdown = 1.0;
#endif
