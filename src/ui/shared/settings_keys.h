// Keys of what the program remembers between runs, in the one settings file
// of ProgramSettings() (window_settings.h).
#pragma once

namespace settings {

// The design files last opened or saved, newest first.
inline constexpr char kRecentProjects[] = "projects/recent";

}  // namespace settings
