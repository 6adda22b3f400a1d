/* A host that loads the dialog library the way the system loader does and
 * calls both dialogs. Build: cc host.c $(pkg-config --cflags --libs veldrin)
 * On the screen: ./a.out; from scripts: ./a.out 'key Right; key Enter' 'key Enter' */
#include <stdio.h>
#include <string.h>

#include <veldrin/cwrun.h>
#include <veldrin/veldrin.h>

int main(int argc, char **argv) {
  char error[256];
  CwrunModule *library = cwrun_load_module(NULL, error, sizeof error);
  if (!library) {
    fprintf(stderr, "host: %s\n", error);
    return 2;
  }
  int driven = argc > 1 ? cwrun_use_script(argv[1], error, sizeof error)
                         : cwrun_use_screen(error, sizeof error);
  if (driven != 0) {
    fprintf(stderr, "host: %s\n", error);
    cwrun_free_module(library);
    return 2;
  }

  VeldrinCalendarFunction calendar =
      (VeldrinCalendarFunction)cwrun_get_proc_address(library, "CALENDAR");
  VeldrinCalendar1Function calendar1 =
      (VeldrinCalendar1Function)cwrun_get_proc_ordinal(library, VELDRIN_ORDINAL_CALENDAR1);
  int32_t *request = cwrun_get_proc_address(library, VELDRIN_GLOBAL_REQUEST_NAME);
  int32_t *response = cwrun_get_proc_address(library, VELDRIN_GLOBAL_RESPONSE_NAME);

  *request = 42; /* the host's own use; the dialogs never touch it */
  const char *title = "Pick a day";
  const char *marks = "  +             +";
  int32_t chosen = calendar(0, title, strlen(title), marks, strlen(marks));
  const char *text = cwrun_handed_over_text();
  printf("CALENDAR: %d (%s)\n", chosen, text ? text : "nothing chosen");

  if (argc > 2 && cwrun_use_script(argv[2], error, sizeof error) != 0) {
    fprintf(stderr, "host: %s\n", error);
    cwrun_free_module(library);
    return 2;
  }
  printf("CALENDAR1: %d\n", calendar1(chosen));
  printf("request=%d response=%d\n", *request, *response);
  cwrun_free_module(library);
  return 0;
}
