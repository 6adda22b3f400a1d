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
 *   - else the screen, when DISPLAY or WAYLAND_DISPLAY names a display (and
 *     a font can be found to draw its texts);
 *   - else nothing: the dialog returns 0 at once and cwrun_last_error() says why.
 *
 * Every function may be called from any thread. One dialog is open at a time
 * in the process; while it is, calls from other threads fail at once (see
 * veldrin.h). No function lets an exception out or ends the process. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CwrunModule CwrunModule;

/* path NULL: the installed libveldrin. On failure returns NULL and writes the
 * reason into error (when error_size > 0); cwrun_last_error() gives it too.
 * path must name a file with a '/' ("./libveldrin.so.1"); a bare name is
 * refused, not searched for. The file is opened once and checked before the
 * system loader maps it, and what was checked is what is loaded: a file that
 * is not a whole 64-bit shared object for this machine (cut short, another
 * class, byte order or machine, headers or dynamic entries pointing outside
 * the file) is refused with the reason. The library's $ORIGIN is then not
 * its folder: a dependency found only through it does not load (libcwrun,
 * which libveldrin needs, is the one already loaded).
 * Loading a library that is already loaded (also by the system loader)
 * gives a module for the same library with its use count raised. */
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

/* The dialogs opened from now on belong to the host's window `parent`: an
 * X11 window id in decimal or 0x-hex, "x11:HEX", or "wayland:HANDLE" (a
 * handle the host exported with xdg-foreign v2), as desktop portals write
 * them. The dialog then opens centred over that window, stays above it and
 * gets no task-bar entry of its own. A parent that does not exist on the
 * display, or a handle of the other window system, makes the dialog return 0
 * before it opens, with the reason in cwrun_last_error(). NULL or "" goes
 * back to the default: the environment variable VELDRIN_PARENT, in the same
 * form, when it is set. Returns 0, or -1 with the reason in error for a
 * malformed parent. */
int cwrun_set_parent(const char *parent, char *error, size_t error_size);

/* Which names the dialogs opened from now on show: "stored" (the default)
 * for the English names and a week that starts on Sunday, or "locale" for
 * the LC_TIME locale's month and day names, its first weekday and its long
 * date, with the labels in the LC_MESSAGES language where the library has a
 * catalogue for it (English otherwise). The result and the handed-over text
 * are the same either way. NULL or "" goes back to the default: the
 * environment variable VELDRIN_NAMES, in the same form, when it is set (a
 * malformed one makes the dialog return 0 before it opens, with the reason
 * in cwrun_last_error()). Returns 0, or -1 with the reason in error for a
 * value that is neither. */
int cwrun_set_names(const char *names, char *error, size_t error_size);

/* The last text a dialog handed over, or NULL; valid on this thread until the
 * next call of this function. CALENDAR hands over its date's short form
 * ("Dec 22, 2026") when it returns a date; CALENDAR1 hands over nothing. So
 * the text belongs to a call only when that call was CALENDAR and returned a
 * date: after a call that returned 0 it is still an earlier call's text, or
 * NULL. Check the result first. */
const char *cwrun_handed_over_text(void);

/* Day numbers (1 = 1 January of year 1 .. 3652059 = 31 December 9999, as the
 * dialogs give and take them) and calendar dates, both ways. The day number
 * of a real date in years 1..9999, or 0 for anything else (no clamping). */
int32_t cwrun_date_from_ymd(int year, int month, int day);
/* 1 with the year, month (1..12) and day (1..31) of `date` written (each
 * pointer may be NULL); 0, writing nothing, when date is out of range. */
int cwrun_date_to_ymd(int32_t date, int *year, int *month, int *day);

/* The dialogs' texts (titles, marks, handed-over texts) are code page 1252.
 * Converts `length` bytes of UTF-8 into it; a character code page 1252
 * lacks becomes '?', and text that is not valid UTF-8 is taken to be code
 * page 1252 already and copied as it stands. Writes at most out_size - 1
 * bytes and a terminating 0 (nothing when out_size is 0) and returns the
 * length of the whole converted text, so that a larger buffer can be asked
 * for, as with snprintf. utf8 may be NULL when length is 0. Where the
 * dialogs show the locale's own names, their texts are UTF-8 instead: the
 * text is copied as it stands, what is not valid UTF-8 becoming U+FFFD. */
size_t cwrun_text_from_utf8(const char *utf8, size_t length, char *out, size_t out_size);

/* One line saying why the last dialog call (or cwrun_load_module) on this
 * thread returned without the user's choice: no display and no script, the library not loaded, the
 * window could not be opened, no font to draw its texts, another dialog open
 * on another thread, the display lost. Empty after a call that the user ended. Valid until the next
 * dialog call on this thread. */
const char *cwrun_last_error(void);

#ifdef __cplusplus
}
#endif
#endif
