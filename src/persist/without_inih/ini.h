#pragma once
// The one call of inih the runtime makes, for builds where inih is not available (the web
// build: its source package is not on every mirror). Same rules as inih's default build:
// ';' and '#' start comment lines, ';' after a blank starts an inline comment, '=' or ':'
// splits name and value, a UTF-8 byte-order mark at the start is skipped, section names
// keep at most 49 bytes, and a line that is none of these counts as an error and is
// skipped.
#ifdef __cplusplus
extern "C" {
#endif

typedef int (*ini_handler)(void* user, const char* section, const char* name, const char* value);

// Calls `handler` for each name and value in the text; returns 0, or the number of the
// first line in error.
int ini_parse_string(const char* string, ini_handler handler, void* user);

#ifdef __cplusplus
}
#endif
