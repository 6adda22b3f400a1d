/* A host linked with the library that calls the dialogs directly: no loading,
 * no driver chosen. Build: cc direct_host.c $(pkg-config --cflags --libs veldrin)
 * On the screen: ./a.out; from a script: VELDRIN_EVENTS='key Right; key Enter; key Enter' ./a.out */
#include <stdio.h>
#include <string.h>

#include <veldrin/cwrun.h>
#include <veldrin/veldrin.h>

static void report(const char *dialog, int32_t chosen) {
  const char *why = cwrun_last_error();
  if (chosen != 0)
    printf("%s: %d\n", dialog, chosen);
  else if (*why != '\0')
    printf("%s: 0 (%s)\n", dialog, why);
  else
    printf("%s: 0 (nothing chosen)\n", dialog);
}

int main(void) {
  const char *title = "Pick a day";
  int32_t chosen = CALENDAR(0, title, strlen(title), NULL, 0);
  report("CALENDAR", chosen);
  report("CALENDAR1", CALENDAR1(chosen));
  return 0;
}
