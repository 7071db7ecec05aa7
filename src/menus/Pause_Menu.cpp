/*
 * Pauses by setting the time scale to 0 and resumes by setting it to 1, with GameIsPaused and the
 * panel changed alongside. While time runs, Escape is noted and acted on in the next physics step;
 * while it stands still, onFrame resumes directly. escapeFrame_ ties both paths together.
 */
#include "menus/Pause_Menu.h"

#include "platform/Runtime.h"
#include "platform/StateRegistry.h"

using namespace tether;

TETHER_CLASS_WIDE(Pause_Menu, GameIsPaused, false);

// Called from frames and steps alike; whichever comes first in a frame takes the press. A press in
// frame 120 sets escapeFrame_ to 120, so nothing else in that frame counts it again.
void Pause_Menu::noticeEscape() {
    Runtime& rt = runtime();
    if (!rt.input().keyDown("Escape") || escapeFrame_ == rt.frameCount()) return;
    escapeFrame_ = rt.frameCount(); // one press is one toggle
    escapePending_ = true;
}

void Pause_Menu::onFrame() {
    if (runtime().timeScale() > 0) {
        noticeEscape();
        return;
    }
    // While paused no step runs: a new press resumes here, at once (the one
    // that paused, in this same frame, does not count twice).
    Runtime& rt = runtime();
    if (GameIsPaused && rt.input().keyDown("Escape") && escapeFrame_ != rt.frameCount()) {
        escapeFrame_ = rt.frameCount();
        Resume();
    }
}

void Pause_Menu::onPhysicsStep() {
    noticeEscape();
    if (!escapePending_) return;
    escapePending_ = false;
    if (GameIsPaused) Resume();
    else Pause();
}

void Pause_Menu::Pause() {
    // Drops a waiting Escape, which would otherwise undo this pause at the next step.
    escapePending_ = false;
    runtime().setTimeScale(0);
    if (Object* p = panelConfig.get()) p->setActive(true);
    GameIsPaused = true;
}

void Pause_Menu::Resume() {
    escapePending_ = false;
    runtime().setTimeScale(1);
    if (Object* p = panelConfig.get()) p->setActive(false);
    GameIsPaused = false;
}

// The flag is class-wide and the time scale belongs to the runtime, so both are reset by hand
// before the scene changes.
void Pause_Menu::Exit() {
    runtime().setTimeScale(1);
    GameIsPaused = false;
    runtime().loadScene("Menu");
}

void Pause_Menu::Restart() {
    runtime().setTimeScale(1);
    GameIsPaused = false;
    runtime().loadScene(runtime().sceneName());
}

bool Pause_Menu::onAppEvent(AppEvent e) {
    // While paused, Back is taken but does not resume; other events are passed on.
    if (GameIsPaused) return e == AppEvent::Back;
    Pause();
    return true;
}

TETHER_DESCRIBE(Pause_Menu, d) {
    d.required("panelConfig", &Pause_Menu::panelConfig)
        .field("pauseBtn", &Pause_Menu::pauseBtn)
        .field("exitBtn", &Pause_Menu::exitBtn)
        .field("resumeBtn", &Pause_Menu::resumeBtn)
        .field("restartBtn", &Pause_Menu::restartBtn)
        .method("Pause", &Pause_Menu::Pause)
        .method("Resume", &Pause_Menu::Resume)
        .method("Exit", &Pause_Menu::Exit)
        .method("Restart", &Pause_Menu::Restart);
}
