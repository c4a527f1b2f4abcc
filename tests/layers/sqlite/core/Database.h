#pragma once

// A header of the dictionary that hands SQLite to everything that includes it: the check must
// name it.
#include <sqlite3.h>
