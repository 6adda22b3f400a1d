/*
 * Builds the text for --help and the line for --version and returns them as strings; output is
 * left to the caller. The help consists of two fixed literals with the list of control numbers
 * between them, which another function supplies at run time. The version comes from a macro that
 * the build can define. No option is parsed and no state is kept here: the literals restate rules
 * that other code carries out, so a change to an option, a key, a limit or an exit status has to
 * be repeated in them by hand.
 */
#include "host/help.h"

#include "host/control_numbers.h"

#ifndef VELDRIN_VERSION
// Stands in when the build defines no version, so that the file still compiles. A definition given
// by the build must be a string literal, its quotes included: the macro is used as an operand in a
// std::string addition, where a bare number such as 1.2 would be a double and not compile.
#define VELDRIN_VERSION "unknown"
#endif

namespace veldrin_host {

namespace {

// A raw literal: spaces and line breaks come out as typed, backslashes are not escapes, and a
// closing parenthesis directly followed by a double quote would end it early. It holds percent
// signs, as in %Y-%m-%d, so the text must be written out as data and not passed as a printf
// format. It ends with a newline, so the control list starts on a line of its own. Its limits can
// be checked: 9999 years of 365 days plus 2424 leap days make 3652059, the number of 9999-12-31,
// and 1209600 seconds are 14 days.
constexpr const char* kBeforeControls = R"(usage: veldrin calendar  [--date DATE] [--title TEXT] [--marks TEXT] [options]
       veldrin calendar1 [--date DATE] [--title TEXT] [--ini FILE] [options]
       veldrin --help | --version

Opens a date-picker dialog and prints the chosen date.

  calendar           days, weeks, months and years by keys, spins and the
                     Today button; OK, Enter or a double click on a day chooses
  calendar1          the date in the regional date order; Select, Enter or a
                     double click chooses, Close gives back the starting date
  In both, Enter presses the default button while a spin has the focus, and
  the focused button (as Space does) while a button has it.

Options:
  --date DATE        the starting date: YYYY-MM-DD (years 1..9999) or a day
                     number (1 = 1 January of year 1, up to 3652059); today,
                     0 or no --date starts on today (VELDRIN_TODAY=YYYY-MM-DD
                     fixes it)
  --title TEXT       the window's title instead of "Calendar" (an empty TEXT
                     gives an empty title); the dialog shows TEXT in code
                     page 1252, '?' for what it lacks, the title bar and task
                     list in its whole UTF-8; calendar1 shows no title in the
                     dialog, only in the title bar
  --marks TEXT       calendar only: character d of TEXT is '+' to mark day d
                     of the starting month in red
  --ini FILE         calendar1 only: read the regional settings from FILE,
                     which must be a regular file that can be read
  --events SCRIPT    drive the dialog from SCRIPT instead of the screen;
                     "-" reads the script from standard input
  --report           print result=N, date=YYYY-MM-DD (empty when nothing was
                     chosen) and, when the dialog handed over a text,
                     handover=TEXT, one a line, instead of the plain date;
                     not with --format
  --format FMT       how the plain date is printed, in strftime form (%A the
                     weekday, %d the day, ...; %Y, %G and %F give four-digit
                     years); default %Y-%m-%d
  --clipboard        calendar only: also put the chosen date's short form
                     ("Dec 22, 2026", the text the dialog hands over) on the
                     clipboard, through wl-copy ($WAYLAND_DISPLAY) or xclip
                     or xsel ($DISPLAY); one of them and a display must be
                     there before the dialog opens. Should the tool fail
                     afterwards, the date is still printed, and the failure
                     gives status 2
  --snapshot FILE.png
                     write what the window shows as PNG when the dialog ends
  --scale N          pixel scale of dialog units, 1..8 (default: from the
                     desktop: $GDK_SCALE, else $QT_SCALE_FACTOR, else the
                     X resource Xft.dpi, else the display's resolution;
                     96 dpi is scale 1; on Wayland the window then follows
                     the scale of the output it is on). A scale at which the
                     window would not fit the screen is lowered to the
                     largest that fits
  --window-system x11|wayland
                     the window system to show the dialog on (default:
                     Wayland where $WAYLAND_DISPLAY or a wayland-0 socket
                     in $XDG_RUNTIME_DIR names a compositor, else X11 on
                     $DISPLAY); the same as $VELDRIN_WINDOW_SYSTEM
  --timeout SECONDS  close the dialog by itself SECONDS after the command
                     started (1..1209600)
                     and exit with status 5, printing nothing
  --attach PARENT    the dialog belongs to the host's window PARENT: an X11
                     window id (decimal or 0x-hex), x11:HEX or wayland:HANDLE
                     (a handle exported with xdg-foreign); it opens centred
                     over that window and stays above it. A parent that does
                     not exist, or one of the other window system, is an
                     error (status 2) before the dialog opens
  --names stored|locale
                     stored (the default): English names and labels and a
                     week from Sunday, as the windows are stored. locale:
                     the month and day names, the long date and the first
                     weekday of the LC_TIME locale, and the labels and title
                     in the LC_MESSAGES language where there is a catalogue
                     for it (else English). The locale must be installed,
                     else its names are English too. The printed date,
                     --format, --report and the handed-over text never
                     change. Outranks $VELDRIN_NAMES
  --help             this text
  --version          the version
Options also take their value as --option=VALUE.

Keys and spins:
  calendar           arrows move by a day or a week, Page Up and Page Down by
                     a month, Ctrl+Page Up to the next year and Ctrl+Page Down
                     to the previous one, keypad + and - by a day, Home to
                     today. The year spin runs from 1802 to 2099 and the
                     month spin from 0 to 13, 0 and 13 carrying into the year
                     before or after. Their arrows run downward-is-later: the
                     down arrow gives the next year or month, the up arrow
                     the previous one. A typed value counts as soon as Tab or
                     Enter accepts it
  calendar1          the year spin runs from 1800 to 2099 and the month spin
                     from 0 to 13, carried in the same way; the up arrow
                     gives the next year or month. A value typed into a spin
                     changes the date only at the next arrow press (or click
                     on a day). Close gives back the starting date. The grid
                     of days is one stop of the Tab order, between the month
                     spin and Close (a script reaches Close with one Tab
                     more): Tab lands on the day the date text shows, a
                     dotted frame marks it, the arrow keys move it by a day
                     or a week within the month, Space selects the framed
                     day as a click does, Enter chooses it. A click on a day
                     gives the grid the focus there
  both               from a year outside its spin's range (from --date or a
                     carry) only the arrow that points into the range moves
                     it, straight to the nearest limit. A day or week move
                     stops on 0001-01-01 or 9999-12-31; a month or year move
                     that would leave the years 1..9999 keeps the date. Tab
                     moves the focus forward, Shift+Tab backward. An arrow
                     press, a key that steps a spin or moves the day, and
                     the wheel first accept a typed value and step from it
                     (2030 typed into the year of calendar1, then Up: 2031).
                     The mouse wheel over a spin presses its arrows: wheel
                     up the up arrow

Script steps, separated by ';' or newlines; '#' starts a comment that runs
to the end of its line, steps after a ';' on that line included:
  key NAME           press a key: Enter Esc Tab Shift+Tab Space Home Left
                     Right Up Down PageUp PageDown Ctrl+PageUp Ctrl+PageDown
                     KP_Add KP_Subtract, or a digit 0..9
  click N            click the centre of control N (the hit test decides
                     which control gets it, as for a real click)
  dblclick N         double-click the centre of control N
  click @X,Y         click a point given in dialog units
  spin N up|down     one press of an arrow of spin N
  wheel N up|down    one notch of the mouse wheel over the centre of control
                     N (over a spin it presses the arrow of that name);
                     wheel @X,Y up|down at a point in dialog units
  type N TEXT        type TEXT into spin N and accept it
  close              the window's close box
  shutdown           the session ends
  dump               print the window's state as one line of JSON; its
                     "focus" is the control that has the focus (in the grid
                     of calendar1, the region of the framed day)
  snapshot FILE.png  write what the window shows as PNG
When the script runs out while the dialog is still open, the window is
closed. Dump lines go to standard output as they happen, before the
--report lines.
)";

// The newline right after the opening parenthesis belongs to the text and sets this part off from
// the control list. Shell forms such as ${XDG_CONFIG_HOME:-~/.config} are printed as they stand;
// nothing expands them. The last entry of the exit statuses mirrors StatusOfCancel and
// StatusAfterCancel: SIGHUP gives 129, SIGINT 130 and SIGTERM 143, but a run that ended with a
// chosen date or a failure keeps its own status. Should the base of 128 or the set of signals
// change there, this entry must change with it.
constexpr const char* kAfterControls = R"(
Regional settings of calendar1: section "Intl" of the initialisation file,
entries "iDate" (0 month-day-year, 1 day-month-year, 2 year-month-day;
anything else month-day-year) and "sDate" (the separator: ".", "-" or "_";
anything else gives "/"). The file is --ini FILE, else $VELDRIN_INI, else
${XDG_CONFIG_HOME:-~/.config}/veldrin/win.ini. When no such file exists,
both come from the date format of the LC_TIME locale.

Environment:
  VELDRIN_LIBRARY    the library to load instead of ../lib/libveldrin.so
                     beside the command, or the installed one; a path with
                     a '/' (./libveldrin.so, not libveldrin.so: a bare name
                     is refused, not searched for)
  VELDRIN_EVENTS     a script that drives the dialog when --events is not given
  VELDRIN_INI        the initialisation file when --ini is not given
  VELDRIN_TODAY      today's date, YYYY-MM-DD; any other non-empty value is
                     refused
  VELDRIN_PARENT     the parent window when --attach is not given, in its form
  VELDRIN_NAMES      stored or locale, as --names, when --names is not given;
                     any other non-empty value is refused
  VELDRIN_ACCESSIBILITY
                     1 offers the window to screen readers, 0 never; unset,
                     it follows the desktop's accessibility setting

Exit status:
  0  a date was chosen (printed on standard output)
  1  nothing was chosen
  2  bad usage or bad input: one line on standard error, nothing else done;
     or output that cannot be written (a full disk, a closed pipe); or
     the date was printed but could not be copied (--clipboard) or its
     snapshot could not be written; or the connection to the display was
     lost, or the display server did not answer within 5 seconds
  5  --timeout closed the dialog (it counts from the start, over reading
     a script from standard input and connecting to the display)
  128+N  signal N (SIGINT, SIGTERM, SIGHUP) cancelled the dialog
)";

}  // namespace

// The list goes in the middle because the script steps just before it take control numbers as
// their N. The sum compiles because ControlNumbersText returns a std::string: two character
// pointers cannot be added, so the order of the operands matters if another literal is put in.
// Each call builds a new string that belongs to the caller, and the text already ends with a
// newline.
std::string HelpText() { return kBeforeControls + ControlNumbersText() + kAfterControls; }

// The first literal is wrapped in std::string because the macro is a literal too, and two literals
// cannot be joined with +. Without a version from the build the result is "veldrin unknown" and a
// newline, so the caller need not add one.
std::string VersionText() { return std::string("veldrin ") + VELDRIN_VERSION + "\n"; }

}  // namespace veldrin_host
