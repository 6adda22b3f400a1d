/* A C host built from the installed package alone (tools/test-install.sh):
 * what the C interface promises a host that cannot see the runtime's code.
 * argv[1] is the installed libveldrin.so.1, argv[2] a folder for copies of it.
 * Prints one line per failed check and exits 1 when there was any. */
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <veldrin/cwrun.h>
#include <veldrin/veldrin.h>

/* Calls the C interface as a plain C program would and counts every broken expectation here
   through check(), which carries on after a failure so that one run shows them all. main() runs
   the date and text conversions first, then feeds the module loader an empty name, a series of cut
   copies and finally the whole library. Only wrong arguments end the run early, with exit code 2.
   The exit code is otherwise decided by this counter alone. */
static int failures = 0;

static void check(int ok, const char *what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

static void dates(void) {
  /* Day 1 is 1 January of year 1, and 0 stands for no date. The rows sit on the edges: 2000 has a
     29 February but 1900 has none, 30 November is valid and 31 November is not, and the INT_MIN
     and INT_MAX rows must not overflow on the way to 0. */
  static const struct { int year, month, day; int32_t date; } cases[] = {
      {1, 1, 1, 1},          {2026, 12, 22, 739972}, {2024, 2, 29, 738945}, {9999, 12, 31, 3652059},
      {2026, 11, 30, 739950}, {2026, 11, 31, 0},     {2026, 2, 29, 0},       {1900, 2, 29, 0},
      {2000, 2, 29, 730179}, {0, 12, 31, 0},         {10000, 1, 1, 0},       {2026, 0, 1, 0},
      {2026, 13, 1, 0},      {2026, 1, 0, 0},        {INT_MIN, INT_MIN, INT_MIN, 0},
      {INT_MAX, INT_MAX, INT_MAX, 0},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    char what[96];
    snprintf(what, sizeof what, "cwrun_date_from_ymd(%d, %d, %d) == %d", cases[i].year, cases[i].month,
             cases[i].day, (int)cases[i].date);
    check(cwrun_date_from_ymd(cases[i].year, cases[i].month, cases[i].day) == cases[i].date, what);
    /* An invalid row has no day number to convert back. */
    if (cases[i].date == 0) continue;
    int year = 0, month = 0, day = 0;
    snprintf(what, sizeof what, "cwrun_date_to_ymd(%d) gives %d-%d-%d", (int)cases[i].date, cases[i].year,
             cases[i].month, cases[i].day);
    check(cwrun_date_to_ymd(cases[i].date, &year, &month, &day) == 1 && year == cases[i].year &&
              month == cases[i].month && day == cases[i].day,
          what);
  }
  /* Every day there and back, across leap and common years alike. */
  int walked = 1;
  /* Stops at the first day that fails, so over three and a half million days make a single check. */
  for (int32_t date = 1; date <= 3652059 && walked; ++date) {
    int year, month, day;
    /* The three variables are set only by a successful conversion, and the && keeps them from
       being read after a failed one. */
    walked = cwrun_date_to_ymd(date, &year, &month, &day) == 1 && cwrun_date_from_ymd(year, month, day) == date;
  }
  check(walked, "every day number converts there and back");
  /* A marker value: a refused conversion must leave the caller's variable alone. */
  int untouched = 77;
  check(cwrun_date_to_ymd(0, &untouched, NULL, NULL) == 0 && untouched == 77, "day 0 is no date");
  check(cwrun_date_to_ymd(3652060, &untouched, NULL, NULL) == 0 && untouched == 77, "day 3652060 is no date");
  check(cwrun_date_to_ymd(-1, NULL, NULL, NULL) == 0, "a negative day is no date");
  check(cwrun_date_to_ymd(739972, NULL, NULL, NULL) == 1, "all pointers may be NULL");
}

static void texts(void) {
  char out[32];
  const char *title = "Z\xC3\xBCrich \xE2\x9C\x93";  /* "Zürich ✓" */
  /* The result counts code page bytes without the terminator. The 11 UTF-8 bytes of the title
     become 8, as ü shrinks from two bytes to one and the check mark from three to one. */
  check(cwrun_text_from_utf8(title, strlen(title), out, sizeof out) == 8 && strcmp(out, "Z\xFCrich ?") == 0,
        "UTF-8 Zürich ✓ becomes code page 1252 with ? for the check mark");
  const char *euro = "\xE2\x82\xAC 5";
  check(cwrun_text_from_utf8(euro, strlen(euro), out, sizeof out) == 3 && strcmp(out, "\x80 5") == 0,
        "the euro sign is byte 0x80");
  /* Room for three characters and the terminator. The returned 8 is not below the buffer size 4,
     which is how a caller sees that the text was cut. */
  char small[4];
  check(cwrun_text_from_utf8(title, strlen(title), small, sizeof small) == 8 && strcmp(small, "Z\xFCr") == 0,
        "a short buffer gets what fits, terminated, and the whole length");
  check(cwrun_text_from_utf8(title, strlen(title), NULL, 0) == 8, "no buffer: the length alone");
  check(cwrun_text_from_utf8(NULL, 0, out, sizeof out) == 0 && out[0] == '\0', "NULL and 0 give an empty text");
  /* A lone 0xE9 at the end starts a UTF-8 sequence that never finishes, so the whole text counts
     as not UTF-8. */
  const char *latin = "Caf\xE9";
  check(cwrun_text_from_utf8(latin, strlen(latin), out, sizeof out) == 4 && strcmp(out, latin) == 0,
        "text that is not UTF-8 is copied as it stands");
}

/* The library cut to `size` bytes is refused with a reason, and the process goes on. */
static void cut_library(const char *library, const char *folder, long size) {
  char path[4096], what[4200], error[512] = "";
  snprintf(path, sizeof path, "%s/cut-%ld.so", folder, size);
  FILE *in = fopen(library, "rb"), *out = fopen(path, "wb");
  if (in == NULL || out == NULL) {
    check(0, "cannot copy the library");
    if (in) fclose(in);
    if (out) fclose(out);
    return;
  }
  for (long at = 0; at < size; ++at) {
    const int c = fgetc(in);
    /* A library shorter than size would be copied whole and not be cut at all, so size has to stay
       below the file's length. */
    if (c == EOF) break;
    fputc(c, out);
  }
  fclose(in);
  /* Closing flushes the buffered bytes. Loading before this could see a shorter file than the one
     asked for. */
  fclose(out);
  CwrunModule *module = cwrun_load_module(path, error, sizeof error);
  snprintf(what, sizeof what, "the library cut to %ld bytes is refused as truncated (error \"%s\", last error \"%s\")",
           size, error, cwrun_last_error());
  check(module == NULL && strstr(error, "truncated") != NULL && strcmp(error, cwrun_last_error()) == 0, what);
  cwrun_free_module(module);
  remove(path);
}

/* A parent is checked where it is set; a window of it is looked up only when
 * a dialog opens on a screen, so a scripted dialog opens whatever it names. */
static void parents(void) {
  char error[256] = "";
  check(cwrun_set_parent("window", error, sizeof error) == -1 && strstr(error, "neither an X11 window id") != NULL,
        "a malformed parent is refused with the reason");
  check(cwrun_set_parent("0x1e00004", error, sizeof error) == 0, "an X11 id is taken");
  check(cwrun_set_parent("wayland:3f2a-77c1", error, sizeof error) == 0, "a Wayland handle is taken");
  check(cwrun_set_parent(NULL, error, sizeof error) == 0 && cwrun_set_parent("", error, sizeof error) == 0,
        "NULL and \"\" go back to VELDRIN_PARENT");
}

/* The names are checked where they are set, and the setting outranks
 * VELDRIN_NAMES, whose malformed value is a dialog's reason for 0. The
 * scripted dialog's dump line shows the labels (tools/test-install.sh reads
 * it under a locale with a catalogue). */
static void names(void) {
  char error[256] = "";
  check(cwrun_set_names("Locale", error, sizeof error) == -1 &&
            strstr(error, "names must be \"stored\" or \"locale\", not \"Locale\"") != NULL,
        "a malformed names setting is refused with the reason");
  check(cwrun_set_names("stored", error, sizeof error) == 0 && cwrun_set_names(NULL, error, sizeof error) == 0 &&
            cwrun_set_names("", error, sizeof error) == 0,
        "stored is taken, and NULL and \"\" go back to VELDRIN_NAMES");
  setenv("VELDRIN_NAMES", "bogus", 1);
  check(cwrun_use_script("key Enter", error, sizeof error) == 0 && CALENDAR1(739972) == 0 &&
            strcmp(cwrun_last_error(), "VELDRIN_NAMES: names must be \"stored\" or \"locale\", not \"bogus\"") == 0,
        "a malformed VELDRIN_NAMES makes the dialog return 0 and names it");
  check(cwrun_set_names("locale", error, sizeof error) == 0 && cwrun_use_script("dump; key Enter", error, sizeof error) == 0 &&
            CALENDAR1(739972) == 739972,
        "the setting outranks VELDRIN_NAMES, and the result is the same");
  fflush(stdout);
  unsetenv("VELDRIN_NAMES");
  cwrun_set_names(NULL, error, sizeof error);
  cwrun_use_default_driver();
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: installed_host LIBRARY FOLDER\n");
    return 2;
  }
  dates();
  texts();
  parents();
  names();

  char error[256] = "";
  check(cwrun_load_module("", error, sizeof error) == NULL && strstr(error, "empty module name") != NULL &&
            strcmp(error, cwrun_last_error()) == 0,
        "an empty module name is refused and named");
  /* A bare name is not searched for, though the installed library answers to it. */
  check(cwrun_load_module("libveldrin.so.1", error, sizeof error) == NULL &&
            strstr(error, "a name without a '/' is not looked up") != NULL,
        "a bare library name is refused");
  for (long size = 1024; size <= 0xE000; size += 0x1A00) cut_library(argv[1], argv[2], size);
  cut_library(argv[1], argv[2], 0xE000);

  /* The whole library still loads: it is the one this host is linked with. */
  CwrunModule *whole = cwrun_load_module(argv[1], error, sizeof error);
  check(whole != NULL && cwrun_get_proc_ordinal(whole, VELDRIN_ORDINAL_CALENDAR) != NULL, "the whole library loads");
  cwrun_free_module(whole);
  printf("%s\n", failures == 0 ? "the C interface keeps its promises" : "the C interface broke a promise");
  return failures == 0 ? 0 : 1;
}
