#ifndef CWRUN_H
#define CWRUN_H
/* The runtime's C interface for hosts: load a dialog library the way the
 * system loader does (entry, then module initialiser with 0), find its
 * exports, choose what drives its dialogs, and learn why a dialog gave 0.
 *
 * A host linked with the library (cc host.c $(pkg-config --libs veldrin))
 * needs none of the loading: the library is started when the program starts,
 * and CALENDAR and CALENDAR1 can be called directly.
 *
 * What drives the dialogs, until the host chooses with the functions below:
 *   - the script in the environment variable VELDRIN_EVENTS, when it is set
 *     (the language of `veldrin --events`; its steps run on across the dialogs
 *     the process opens, and the dialog closes when they run out), so a host's
 *     own tests can drive its dialogs without changing its code;
 *   - else the screen, when DISPLAY or WAYLAND_DISPLAY names a display;
 *   - else nothing: the dialog returns 0 at once and cwrun_last_error() says why.
 *
 * Every function may be called from any thread. One dialog is open at a time
 * in the process; while it is, calls from other threads fail at once (see
 * veldrin.h). No function lets an exception out or ends the process. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CwrunModule CwrunModule;

/* path NULL: the installed libveldrin. On failure returns NULL and writes the
 * reason into error (when error_size > 0). Loading a library that is already
 * loaded (also by the system loader) gives a module for the same library with
 * its use count raised. */
CwrunModule *cwrun_load_module(const char *path, char *error, size_t error_size);
/* One use less, and the module given by cwrun_load_module is freed; the
 * library is unloaded when no use is left. NULL is ignored. */
void cwrun_free_module(CwrunModule *module);
void *cwrun_get_proc_address(const CwrunModule *module, const char *name);
void *cwrun_get_proc_ordinal(const CwrunModule *module, unsigned ordinal);

/* Dialogs opened from now on are driven by this script (steps separated by ';'
 * or newlines; dump lines go to standard output). Returns 0, or -1 with the
 * reason in error for a malformed script. */
int cwrun_use_script(const char *script, char *error, size_t error_size);
/* Dialogs opened from now on use the screen. Returns 0, or -1 with the reason
 * in error when no display can be opened. */
int cwrun_use_screen(char *error, size_t error_size);
/* Back to the default above. Returns 0, or -1 while another thread has a dialog open. */
int cwrun_use_default_driver(void);

/* The last text a dialog handed over, or NULL; valid on this thread until the
 * next call of this function. */
const char *cwrun_handed_over_text(void);

/* One line saying why the last dialog call on this thread returned without
 * the user's choice: no display and no script, the library not loaded, the
 * window could not be opened, another dialog open on another thread, the
 * display lost. Empty after a call that the user ended. Valid until the next
 * dialog call on this thread. */
const char *cwrun_last_error(void);

#ifdef __cplusplus
}
#endif
#endif
