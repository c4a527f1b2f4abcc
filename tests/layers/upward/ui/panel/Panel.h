#pragma once

// The panel may use the dictionary below it.
#include "core/Store.h"
