// The dictionary's own source file may use SQLite.
#include <sqlite3.h>
