#ifndef VELDRIN_H
#define VELDRIN_H
/* VELDRIN: two modal date-picker dialogs. Dates are standard dates: day
 * numbers with 1 = Monday 1 January of year 1, 0 = no date
 * (cwrun_date_from_ymd and cwrun_date_to_ymd in cwrun.h convert them).
 *
 * Texts (the title, the marks, what a dialog hands over) are code page 1252,
 * one byte a character; cwrun_text_from_utf8 in cwrun.h converts UTF-8.
 *
 * Link with $(pkg-config --cflags --libs veldrin) or CMake's Veldrin::veldrin
 * and call the dialogs directly; cwrun.h says what drives them and, through
 * cwrun_last_error(), why a call returned 0 without the user's choice.
 *
 * Threads: a dialog runs on its caller's thread until its window closes. One
 * dialog is open at a time in the process: a call from another thread while
 * one is open returns 0 at once, and cwrun_last_error() on that thread says
 * "another dialog is open on another thread". A call from the thread that has
 * the dialog open (from a callback of that dialog) opens a dialog above it. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the calendar on start_date (0: today) and returns the chosen date, or 0
 * when nothing was chosen. A null title leaves the window's own; marks[d - 1]
 * == '+' marks day d of the starting month. Neither text is changed. */
int32_t CALENDAR(int32_t start_date, const char *title, size_t title_length,
                 const char *marks, size_t marks_length);

/* The regional calendar: returns the chosen date, the starting date for Close,
 * or 0 when the window was closed otherwise. */
int32_t CALENDAR1(int32_t start_date);

typedef int32_t (*VeldrinCalendarFunction)(int32_t, const char *, size_t, const char *, size_t);
typedef int32_t (*VeldrinCalendar1Function)(int32_t);

/* Two values shared by every host of the library; the library sets them to 0
 * when it starts and never touches them otherwise. */
#define VELDRIN_GLOBAL_REQUEST_NAME "$GLOBALREQUEST"
#define VELDRIN_GLOBAL_RESPONSE_NAME "$GLOBALRESPONSE"
/* GCC copies an asm label into its assembly as it stands, where a leading '$'
 * would read as an immediate, so it gets the name quoted; Clang quotes it
 * itself and would keep the quotes as part of the name. Either way the ELF
 * symbols are $GLOBALREQUEST and $GLOBALRESPONSE. */
#if defined(__GNUC__) && !defined(__clang__)
#define VELDRIN_SYMBOL_(name) __asm__("\"" name "\"")
#else
#define VELDRIN_SYMBOL_(name) __asm__(name)
#endif
extern int32_t veldrin_global_request VELDRIN_SYMBOL_(VELDRIN_GLOBAL_REQUEST_NAME);
extern int32_t veldrin_global_response VELDRIN_SYMBOL_(VELDRIN_GLOBAL_RESPONSE_NAME);

enum {
  VELDRIN_ORDINAL_CALENDAR = 1,
  VELDRIN_ORDINAL_CALENDAR1 = 2,
  VELDRIN_ORDINAL_GLOBAL_REQUEST = 3,
  VELDRIN_ORDINAL_GLOBAL_RESPONSE = 4
};

#ifdef __cplusplus
}
#endif
#endif
