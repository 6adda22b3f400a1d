/* The floor of the first-frame bench: the least a program can do to show a
 * dialog's frame on X. It prepares an image the size of CALWINDOW at scale 1
 * before it connects, then maps a window, waits until the server exposes
 * it, puts the image in one request, and waits to be ended.
 *   floor-window */
#include <stdint.h>
#include <stdlib.h>
#include <xcb/xcb.h>

enum { kWidth = 226, kHeight = 167 };

int main(void) {
  static uint32_t pixels[kWidth * kHeight];
  /* Not one colour, so that the watcher sees it drawn. */
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = 0xFF000000u | (uint32_t)(x * 255 / kWidth) << 16 | (uint32_t)(y * 255 / kHeight);

  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(NULL, &screenNumber);
  if (xcb_connection_has_error(c)) return 2;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  xcb_screen_t* screen = screens.data;

  xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 240, 160, kWidth, kHeight, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, NULL);
  xcb_map_window(c, window);
  xcb_flush(c);

  xcb_generic_event_t* event;
  while ((event = xcb_wait_for_event(c)) != NULL) {
    if ((event->response_type & 0x7F) == XCB_EXPOSE && ((xcb_expose_event_t*)event)->count == 0) {
      xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, kWidth, kHeight, 0, 0, 0, screen->root_depth,
                    sizeof pixels, (const uint8_t*)pixels);
      xcb_flush(c);
    }
    free(event);
  }
  xcb_disconnect(c);
  return 0;
}
