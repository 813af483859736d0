// Preloaded into a program (LD_PRELOAD) to time its first frame on screen: at the first present it
// prints the milliseconds since FIRST_PRESENT_T0 (nanoseconds of the real-time clock, set by the
// caller just before starting the program) and ends the process there.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void Report(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* t0 = getenv("FIRST_PRESENT_T0");
    const double start = t0 ? strtod(t0, NULL) : 0;
    const double ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - start) / 1e6;
    fprintf(stderr, "first_present_ms=%.1f\n", ms);
    fflush(stderr);
    _exit(0);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    Report();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    int (*real)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    if (real) real(window);
    Report();
    return 0;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    int (*real)(SDL_Window*, const SDL_Rect*, int) =
        (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    if (real) real(window, rects, count);
    Report();
    return 0;
}
