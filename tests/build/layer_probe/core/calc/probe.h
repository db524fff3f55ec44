// A calculation that reaches up into the model: the layer check must refuse it.
#pragma once

#include "calc/field.h"
#include "design/model.h"
#include "numbers/numbers.h"
