/* The Xlib floor of the first-frame bench: as floor_window.c, through Xlib.
 *   floor-window-xlib */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdlib.h>

/* Fills the gradient before connecting, then maps one window and sends the whole image after each
   finished run of Expose events, until the process is ended or the connection is lost. */
enum { kWidth = 226, kHeight = 167 };

int main(void) {
  static uint32_t pixels[kWidth * kHeight];
  /* Not one colour, so that the watcher sees it drawn. */
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = 0xFF000000u | (uint32_t)(x * 255 / kWidth) << 16 | (uint32_t)(y * 255 / kHeight);

  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 2;
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  XSetWindowAttributes attributes = {0};
  /* With no background the server paints nothing itself on mapping, so no blank fill precedes the
     image. */
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  Window window = XCreateWindow(display, RootWindow(display, screen), 240, 160, kWidth, kHeight, 0,
                                DefaultDepth(display, screen), InputOutput, visual, CWBackPixmap | CWEventMask,
                                &attributes);
  GC gc = XCreateGC(display, window, 0, NULL);
  /* The image points at the static array without copying it; 0 bytes per line lets Xlib compute
     the row, 226 * 4 = 904 at 32 bits a pixel. */
  XImage* image = XCreateImage(display, visual, DefaultDepth(display, screen), ZPixmap, 0, (char*)pixels, kWidth,
                               kHeight, 32, 0);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    /* Flushes queued requests before blocking, which sends the map request. */
    XNextEvent(display, &event);
    /* A count of 0 marks the last Expose of a run, so several exposed rectangles cost one put. */
    if (event.type == Expose && event.xexpose.count == 0) {
      XPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
      XFlush(display);
    }
  }
}
