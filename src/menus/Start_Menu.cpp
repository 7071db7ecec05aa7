/*
 * Opens the other menus from the start menu's buttons. Most panels are shown over it, while the
 * planet carousel is reached by hiding the start menu itself. On start it also applies the music
 * switch and shows a message left by Phase_Controller about a level that did not load.
 */
#include "menus/Start_Menu.h"

#include "level/Phase_Controller.h"
#include "menus/MenuWidgets.h"
#include "menus/Options_Menu.h"
#include "menus/Phases_Menu.h"
#include "platform/Components.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

using namespace tether;
using namespace tether::menus;

void Start_Menu::onStart() {
    // The shared flag decides at each start, so music switched off earlier stays silent when the
    // menu scene loads again.
    if (Object* cam = findWithTag("MainCamera"))
        if (AudioSource* music = cam->get<AudioSource>()) music->mute = !Options_Menu::gameMusic;
    onClick(phaseButton, this, &Start_Menu::selectPhaseMenu);
    onClick(singleModeButton, this, &Start_Menu::selectSingleModeMenu);
    onClick(optionsButton, this, &Start_Menu::ShowOptionsMenu);
    onClick(historyButton, this, &Start_Menu::showHistoryMenu);
    onClick(howtoplayButton, this, &Start_Menu::showHowToPlayMenu);
    // The message is shown once: it is copied to the text before being cleared, and the next start
    // finds it empty and hides the note.
    if (Object* note = notLoadedText.get()) {
        note->setActive(!Phase_Controller::levelNotLoaded.empty());
        if (Text* t = note->get<Text>()) t->text = Phase_Controller::levelNotLoaded;
        Phase_Controller::levelNotLoaded.clear();
    }
}

void Start_Menu::selectPhaseMenu() {
    object().setActive(false);
    // Going back from the carousel leaves -1 here, and from there next would show panel 0 instead
    // of 1. Results_Menu::Levels also counts its presses from this 0.
    Phases_Menu::numberPhase = 0;
}

// singleModeMenu may be left empty in the scene; show then does nothing.
void Start_Menu::selectSingleModeMenu() { show(singleModeMenu, true); }
void Start_Menu::ShowOptionsMenu() { show(optionsMenu, true); }
void Start_Menu::showHistoryMenu() { show(historyMenu, true); }
void Start_Menu::showHowToPlayMenu() { show(howtoplayMenu, true); }

TETHER_DESCRIBE(Start_Menu, d) {
    d.required("phaseButton", &Start_Menu::phaseButton)
        .required("singleModeButton", &Start_Menu::singleModeButton)
        .required("optionsButton", &Start_Menu::optionsButton)
        .required("historyButton", &Start_Menu::historyButton)
        .required("howtoplayButton", &Start_Menu::howtoplayButton)
        .required("optionsMenu", &Start_Menu::optionsMenu)
        .required("historyMenu", &Start_Menu::historyMenu)
        .required("howtoplayMenu", &Start_Menu::howtoplayMenu)
        .field("notLoadedText", &Start_Menu::notLoadedText)
        .field("singleModeMenu", &Start_Menu::singleModeMenu)
        .method("selectPhaseMenu", &Start_Menu::selectPhaseMenu)
        .method("selectSingleModeMenu", &Start_Menu::selectSingleModeMenu)
        .method("ShowOptionsMenu", &Start_Menu::ShowOptionsMenu)
        .method("showHistoryMenu", &Start_Menu::showHistoryMenu)
        .method("showHowToPlayMenu", &Start_Menu::showHowToPlayMenu);
}
