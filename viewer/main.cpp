// Start-up and the main loop.
#include "platform.h"
#include "viewer.h"

void init_screen() {
    hide_cursor();
    detect_video_segment();
    parse_switches();
    // The clear follows the adapter alone, whatever the switch.
    if (state.screen_segment == pc::colour_segment) {
        state.screen_attr = state.display.normal_attr;
        clear_video_memory();
    } else {
        clear_whole_screen();
    }
    draw_initial_status();
}

void viewer_main() {
    // The mouse driver is reset first, so that it is reset even when the
    // switch ends the run.
    detect_mouse();
    // Nothing has hidden the cursor yet: this is the shape to give back.
    platform::CursorState cursor = platform::read_cursor();
    state.cursor_start = cursor.start_line;
    state.cursor_end = cursor.end_line;
    init_screen();
    for (;;) {
        if (state.redraw == 1) {
            state.top_line = state.next_line;
            if (state.direct_video == 1) {
                draw_page_direct();
            } else {
                draw_page_dos();
            }
        }
        paint_match();
        if (handle_event()) break;
    }
    // DOS goes on writing from where this leaves the cursor.
    draw_status_line();
    clear_and_exit();
}
