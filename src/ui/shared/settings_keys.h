// Where the program keeps what it remembers between runs (QSettings): one
// file, named here, and every key the windows use, so keys cannot collide.
#pragma once

namespace settings {

inline constexpr char kOrganization[] = "Velmora";
inline constexpr char kApplication[] = "Velmora";

// The design files last opened or saved, newest first.
inline constexpr char kRecentProjects[] = "projects/recent";

}  // namespace settings
