// A file above the dictionary that reaches for SQLite itself: the check must name it.
#include "sqlite3.h"
