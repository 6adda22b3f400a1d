#ifndef CWRUN_H
#define CWRUN_H
/* The runtime's C interface for hosts: load a dialog library the way the
 * system loader does (entry, then module initialiser with 0), find its
 * exports, and choose what drives its dialogs. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CwrunModule CwrunModule;

/* path NULL: the installed libveldrin. On failure returns NULL and writes the
 * reason into error (when error_size > 0). */
CwrunModule *cwrun_load_module(const char *path, char *error, size_t error_size);
void *cwrun_get_proc_address(const CwrunModule *module, const char *name);
void *cwrun_get_proc_ordinal(const CwrunModule *module, unsigned ordinal);

/* Dialogs opened from now on are driven by this script (steps separated by ';'
 * or newlines; dump lines go to standard output). Returns 0, or -1 with the
 * reason in error for a malformed script. */
int cwrun_use_script(const char *script, char *error, size_t error_size);
/* Dialogs opened from now on use the screen (the default when a display exists). */
int cwrun_use_screen(char *error, size_t error_size);

/* The last text a dialog handed over, or NULL; valid until the next dialog. */
const char *cwrun_handed_over_text(void);

#ifdef __cplusplus
}
#endif
#endif
