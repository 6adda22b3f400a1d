/* Starts a program and watches the X server for its first drawn frame: the
 * first top-level window it maps whose pixels are no longer all one colour
 * (run the server with a plain root, Xvfb -br). It goes on watching until
 * the window has not changed for the settle time: the last change before that
 * is the complete frame. Then it ends the program and reads its peak RSS from
 * wait4.
 *   first-frame-watch [--settle MS] [--timeout MS] [--report-fd-env NAME] -- PROGRAM ARG...
 * Prints: first_frame_ms=F complete_ms=F self_report_ms=F|- peak_rss_kib=N
 * With --report-fd-env, NAME=<fd> is put into the program's environment and
 * the time its first line arrives on that descriptor is the self report.
 * FIRST_FRAME_DUMP=FILE.ppm and COMPLETE_FRAME_DUMP=FILE.ppm write the frames
 * that counted, to check what was seen. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreXError(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

static void DumpImage(XImage* image, int w, int h, const char* variable) {
  const char* path = getenv(variable);
  FILE* file = path && *path ? fopen(path, "wb") : NULL;
  if (!file) return;
  fprintf(file, "P6\n%d %d\n255\n", w, h);
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      unsigned long pixel = XGetPixel(image, column, row);
      unsigned char rgb[3] = {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8), (unsigned char)pixel};
      fwrite(rgb, 1, 3, file);
    }
  }
  fclose(file);
}

/* Captures the window's area on screen: *drawn is nonzero when it shows more
 * than one colour; the result is a hash of its pixels (0 when not viewable). */
static unsigned long long Capture(Display* display, Window window, int* drawn, int dump) {
  *drawn = 0;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
  int x = attributes.x, y = attributes.y, w = attributes.width, h = attributes.height;
  int screenW = DisplayWidth(display, DefaultScreen(display));
  int screenH = DisplayHeight(display, DefaultScreen(display));
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + w > screenW) w = screenW - x;
  if (y + h > screenH) h = screenH - y;
  if (w <= 0 || h <= 0) return 0;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return 0;
  unsigned long first = XGetPixel(image, 0, 0);
  unsigned long long hash = 1469598103934665603ull ^ (unsigned)w ^ ((unsigned long long)h << 32);
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      unsigned long pixel = XGetPixel(image, column, row);
      if (pixel != first) *drawn = 1;
      hash = (hash ^ pixel) * 1099511628211ull;
    }
  }
  if (*drawn && dump) DumpImage(image, w, h, dump == 1 ? "FIRST_FRAME_DUMP" : "COMPLETE_FRAME_DUMP");
  XDestroyImage(image);
  return hash | 1;
}

static void Usage(void) {
  fprintf(stderr, "usage: first-frame-watch [--settle MS] [--timeout MS] [--report-fd-env NAME] -- PROGRAM ARG...\n");
  exit(2);
}

int main(int argc, char** argv) {
  double settleMs = 300, timeoutMs = 20000;
  const char* reportEnv = NULL;
  int at = 1;
  for (; at < argc; ++at) {
    if (strcmp(argv[at], "--") == 0) { ++at; break; }
    if (at + 1 >= argc) Usage();
    if (strcmp(argv[at], "--settle") == 0) settleMs = atof(argv[++at]);
    else if (strcmp(argv[at], "--timeout") == 0) timeoutMs = atof(argv[++at]);
    else if (strcmp(argv[at], "--report-fd-env") == 0) reportEnv = argv[++at];
    else Usage();
  }
  if (at >= argc) Usage();

  Display* display = XOpenDisplay(NULL);
  if (!display) { fprintf(stderr, "first-frame-watch: cannot open the display\n"); return 2; }
  XSetErrorHandler(IgnoreXError);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  int report[2] = {-1, -1};
  if (reportEnv && pipe(report) != 0) { perror("pipe"); return 2; }

  double start = NowMs();
  pid_t child = fork();
  if (child < 0) { perror("fork"); return 2; }
  if (child == 0) {
    if (reportEnv) {
      char number[16];
      close(report[0]);
      snprintf(number, sizeof number, "%d", report[1]);
      setenv(reportEnv, number, 1);
    }
    execvp(argv[at], argv + at);
    perror(argv[at]);
    _exit(127);
  }
  if (reportEnv) close(report[1]);

  Window mapped = 0;
  double drawnAt = -1, completeAt = -1, reportedAt = -1;
  unsigned long long lastHash = 0;
  int exited = 0, status = 0;
  struct rusage usage;
  memset(&usage, 0, sizeof usage);
  while (drawnAt < 0 || (reportEnv && reportedAt < 0 && NowMs() - drawnAt < 2000)) {
    if (NowMs() - start > timeoutMs) break;
    struct pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {report[0], POLLIN, 0}};
    int count = reportEnv && reportedAt < 0 ? 2 : 1;
    int waitMs = mapped && drawnAt < 0 ? 0 : 5;
    if (!XPending(display)) poll(fds, (nfds_t)count, waitMs);
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP))) {
      char line[128];
      ssize_t n = read(report[0], line, sizeof line);
      reportedAt = n > 0 ? NowMs() : (n == 0 ? 0 : reportedAt);
      if (n == 0) reportedAt = -2; /* closed without a report */
    }
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !mapped && !event.xmap.override_redirect &&
          event.xmap.event == root) {
        mapped = event.xmap.window;
      }
    }
    if (mapped && drawnAt < 0) {
      int drawn = 0;
      lastHash = Capture(display, mapped, &drawn, 1);
      if (drawn) drawnAt = completeAt = NowMs();
    }
    if (waitpid(child, &status, WNOHANG) == child) { exited = 1; break; }
  }
  if (exited) {
    fprintf(stderr, "first-frame-watch: %s exited before its first frame (status %d)\n", argv[at], status);
    return 1;
  }
  if (drawnAt < 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    fprintf(stderr, "first-frame-watch: no frame from %s within %.0f ms\n", argv[at], timeoutMs);
    return 1;
  }

  /* Watch for changes until the window has been still for settleMs. */
  while (NowMs() - completeAt < settleMs && NowMs() - start < timeoutMs) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    int drawn = 0;
    unsigned long long hash = Capture(display, mapped, &drawn, 0);
    if (hash != lastHash) {
      completeAt = NowMs();
      lastHash = hash;
      Capture(display, mapped, &drawn, 2);
    }
    usleep(500);
  }
  kill(child, SIGTERM);
  double endBy = NowMs() + 2000;
  while (wait4(child, &status, WNOHANG, &usage) != child) {
    if (NowMs() > endBy) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    usleep(1000);
  }
  printf("first_frame_ms=%.2f complete_ms=%.2f", drawnAt - start, completeAt - start);
  if (reportedAt > 0) printf(" self_report_ms=%.2f", reportedAt - start);
  else printf(" self_report_ms=-");
  printf(" peak_rss_kib=%ld\n", usage.ru_maxrss);
  XCloseDisplay(display);
  return 0;
}
