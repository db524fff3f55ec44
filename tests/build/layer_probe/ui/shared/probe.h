// Shared window code that names one particular window: the layer check must refuse it.
#pragma once

#include "calc/kind.h"
#include "shared/platform.h"
#include "simulation/simulation_window.h"
