// The design check and the synthesis for the page (see views.cpp).
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora::web {

using nlohmann::json;

// The series, tolerances and derating the page offers, as the check window
// offers them.
json Choices(std::string_view sep);

// Request: the form ("kind", "fields") and the choices ("series" index,
// "tolerance" %, "derating", for the check "values" typed per resistor, for
// the synthesis "objective" 0 or 1).
json DesignCheckView(const json& request, std::string_view sep);
json SynthesisView(const json& request, std::string_view sep);

}  // namespace velmora::web
