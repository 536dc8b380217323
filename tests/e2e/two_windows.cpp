// A program that makes two windows of one title, as a program whose first window is a
// short-lived one: the first is never shown ("hidden") or shown and destroyed a second
// later ("both"); the second is shown and stays. It prints the second window's id on
// stdout and then waits to be ended (at most a minute).
// Usage: e2e_twowindows hidden|both TITLE

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
Window
makeWindow(Display *display, const char *title)
{
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 160, 80, 0, 0, 0);
    XStoreName(display, window, title);
    return window;
}
} // namespace

int
main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[1], "hidden") != 0 && strcmp(argv[1], "both") != 0)) {
        fprintf(stderr, "usage: e2e_twowindows hidden|both TITLE\n");
        return 2;
    }
    bool hidden = strcmp(argv[1], "hidden") == 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "e2e_twowindows: no display\n");
        return 2;
    }
    Window first = makeWindow(display, argv[2]);
    if (hidden) {
        // Long enough for a harness to find the unmapped window.
        XSync(display, False);
        sleep(1);
    } else {
        XMapWindow(display, first);
    }
    Window second = makeWindow(display, argv[2]);
    XMapWindow(display, second);
    XSync(display, False);
    printf("%lu\n", (unsigned long)second);
    fflush(stdout);
    sleep(1);
    XDestroyWindow(display, first);
    XSync(display, False);
    sleep(60);
    XCloseDisplay(display);
    return 0;
}
