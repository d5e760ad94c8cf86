#pragma once
// How the framework shuts down: None releases every component and stays; Restart does the
// same and then runs the launch again; Quit does the same and then ends the application.

#include <cstdint>

namespace framework {

enum class ShutdownType : std::uint8_t { None = 0, Restart = 1, Quit = 2 };

const char* ToString(ShutdownType type);

}  // namespace framework
