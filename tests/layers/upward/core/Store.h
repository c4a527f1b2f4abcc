#pragma once

// A file of the dictionary layer that reaches up into the panel: the check must name it.
#include "base/log/Log.h"
#include "ui/panel/Panel.h"
