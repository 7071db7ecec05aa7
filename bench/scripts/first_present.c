/* Preloaded into the game (either build, unchanged) by bench/scripts/cpu-per-scene.py:
   prints the wall-clock time of the first SDL_RenderPresent, so that the script
   can tell how long the program took from its start to its first frame, and the
   CPU seconds spent until then (a figure the machine's other work disturbs less).
   With FIRST_PRESENT_EXIT=1 the program ends right there. With PRESENT_COUNT set,
   it also prints how many frames were presented in each second after. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = 0;
    static int presented = 0;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    static double since = 0;
    static int count = 0;
    if (presented++) {
        if (!getenv("PRESENT_COUNT")) return;
        struct timespec n;
        clock_gettime(CLOCK_MONOTONIC, &n);
        double now = (double)n.tv_sec + (double)n.tv_nsec / 1e9;
        ++count;
        if (now - since >= 1) {
            fprintf(stderr, "presents %d\n", count);
            since = now;
            count = 0;
        }
        return;
    }
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    double cpu = (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    fprintf(stderr, "first-present %.6f %.6f\n", (double)t.tv_sec + (double)t.tv_nsec / 1e9, cpu);
    if (getenv("FIRST_PRESENT_EXIT")) _exit(0);
}
