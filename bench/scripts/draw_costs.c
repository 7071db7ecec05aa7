/* Preloaded into the game (either build, unchanged) by bench/scripts/frame-draws.py:
   the drawing thread's CPU time for each part of a frame, to tell which layer a
   software GL spends its time on. After every clear, geometry call and texture
   copy the queue is sent and the driver made to finish, so each draw's cost is
   its own. Draws in a row of one kind (and, for geometry, one blend mode) are
   one part: a batch that goes out in several calls counts once. Parts are
   numbered in the frame's order and averaged over frames DRAW_COSTS_FROM to
   DRAW_COSTS_TO (200 and 500 by default), then printed once: "draw N KIND COUNT
   MS" (KIND: clear; geometry, blended or opaque, with COUNT vertices as sent;
   copy of COUNT pixels) and "present MS".

   Drawn one by one, every draw starts a pass of its own over the screen's tiles:
   two clears that the driver would merge into one fill are two fills here, and
   each draw pays a little for its pass. The figures add up to more than a frame
   costs; their shares are what to read. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Texture SDL_Texture;
typedef struct {
    int x, y, w, h;
} Rect;
typedef struct {
    float x, y, w, h;
} FRect;

enum { kSlots = 96 };
static long frame, from = -1, to;
static int slot = -1, lastKind, lastBlend;
static double spent[kSlots], presentMs;
static char kind[kSlots];
static long amount[kSlots];

static double threadMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void* real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        fprintf(stderr, "draw_costs: no %s\n", name);
        exit(2);
    }
    return f;
}

static void measured(SDL_Renderer* r, char what, long count) {
    static int (*flush)(SDL_Renderer*) = 0;
    static int (*blendMode)(SDL_Renderer*, int*) = 0;
    static void* (*proc)(const char*) = 0;
    static void (*finish)(void) = 0;
    if (!flush) {
        flush = (int (*)(SDL_Renderer*))real("SDL_RenderFlush");
        proc = (void* (*)(const char*))real("SDL_GL_GetProcAddress");
        blendMode = (int (*)(SDL_Renderer*, int*))real("SDL_GetRenderDrawBlendMode");
    }
    int blend = 0;
    if (what == 'G') {
        blendMode(r, &blend);
        if (!blend) what = 'O';
    }
    if (slot < 0 || what != lastKind || blend != lastBlend || what == 'K') {
        ++slot;
        if (frame >= from && frame < to && slot < kSlots) amount[slot] = 0;
    }
    lastKind = what;
    lastBlend = blend;
    if (!finish) finish = (void (*)(void))proc("glFinish");
    const double t0 = threadMs();
    flush(r);
    if (finish) finish();
    if (frame >= from && frame < to && slot < kSlots) {
        spent[slot] += threadMs() - t0;
        kind[slot] = what;
        amount[slot] += count;
    }
}

int SDL_RenderClear(SDL_Renderer* r) {
    static int (*call)(SDL_Renderer*) = 0;
    if (!call) call = (int (*)(SDL_Renderer*))real("SDL_RenderClear");
    const int rc = call(r);
    measured(r, 'K', 0);
    return rc;
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const void* v, int nv, const int* ix, int ni) {
    static int (*call)(SDL_Renderer*, SDL_Texture*, const void*, int, const int*, int) = 0;
    if (!call)
        call = (int (*)(SDL_Renderer*, SDL_Texture*, const void*, int, const int*, int))real("SDL_RenderGeometry");
    const int rc = call(r, t, v, nv, ix, ni);
    measured(r, 'G', ix ? ni : nv);
    return rc;
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const Rect* s, const Rect* d) {
    static int (*call)(SDL_Renderer*, SDL_Texture*, const Rect*, const Rect*) = 0;
    if (!call) call = (int (*)(SDL_Renderer*, SDL_Texture*, const Rect*, const Rect*))real("SDL_RenderCopy");
    const int rc = call(r, t, s, d);
    measured(r, 'C', d ? (long)d->w * d->h : 0);
    return rc;
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const Rect* s, const FRect* d) {
    static int (*call)(SDL_Renderer*, SDL_Texture*, const Rect*, const FRect*) = 0;
    if (!call) call = (int (*)(SDL_Renderer*, SDL_Texture*, const Rect*, const FRect*))real("SDL_RenderCopyF");
    const int rc = call(r, t, s, d);
    measured(r, 'C', d ? (long)(d->w * d->h) : 0);
    return rc;
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*call)(SDL_Renderer*) = 0;
    if (!call) call = (void (*)(SDL_Renderer*))real("SDL_RenderPresent");
    if (from < 0) {
        from = getenv("DRAW_COSTS_FROM") ? atol(getenv("DRAW_COSTS_FROM")) : 200;
        to = getenv("DRAW_COSTS_TO") ? atol(getenv("DRAW_COSTS_TO")) : 500;
        if (to <= from) to = from + 1;
    }
    const double t0 = threadMs();
    call(r);
    if (frame >= from && frame < to) presentMs += threadMs() - t0;
    slot = -1;
    if (++frame != to) return;
    const double n = (double)(to - from);
    for (int i = 0; i < kSlots; ++i) {
        if (!kind[i]) continue;
        const char* what = kind[i] == 'K'   ? "clear"
                           : kind[i] == 'G' ? "geometry,blended"
                           : kind[i] == 'O' ? "geometry,opaque"
                                            : "copy";
        fprintf(stderr, "draw %d %s %ld %.4f\n", i, what, amount[i], spent[i] / n);
    }
    fprintf(stderr, "present %.4f\n", presentMs / n);
}
