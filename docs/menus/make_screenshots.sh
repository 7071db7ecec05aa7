#!/bin/sh
# Remakes the menu screenshots in this folder: every panel at 1280 x 720 and
# two phone-shaped windows. Run from the repository root after a build.
set -e
out=docs/menus
tmp=$(mktemp -d)
shot() { # NAME SCRIPT [--window WxH]
    name=$1; script=$2; shift 2
    printf "$script" > "$tmp/$name.script"
    rm -f "$tmp/store.db"
    SDL_VIDEODRIVER=offscreen build/tether "$@" --screenshot "$out/$name.png" --after 0.3 \
        --store "$tmp/store.db" --script "$tmp/$name.script" > /dev/null
}
levels='store set scoreLvl1Vulcan 20\nstore set scoreLvl2Vulcan 15\nload Menu\ntap Canvas/StartMenu/PlayButton\ntap Canvas/PlanetCarousel/PlanetVulcan/LevelsButton\n'
shot start 'frames 1\n'
shot carousel 'tap Canvas/StartMenu/PlayButton\ntap Canvas/PlanetCarousel/NextButton\ntap Canvas/PlanetCarousel/NextButton\n'
shot levels "$levels"
shot ships 'tap Canvas/StartMenu/ShipsButton\n'
shot options 'tap Canvas/StartMenu/OptionsButton\n'
shot ranking 'store set scoreLvl1Vulcan 35\nload Menu\ntap Canvas/StartMenu/RankingButton\n'
shot confirm 'tap Canvas/StartMenu/RankingButton\ntap Canvas/RankingMenu/ResetButton\nkey down Tab\nframes 1\nkey up Tab\nframes 1\n'
shot history 'tap Canvas/StartMenu/HistoryButton\n'
shot howtoplay 'tap Canvas/StartMenu/HowToPlayButton\n'
shot pause 'set VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nframes 5\nkey down Escape\nframes 1\nkey up Escape\nframes 1\n'
shot results_new_best 'store set scoreLvl1Vulcan 10\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nset ScoreControle.score 20\nset ScoreControle.goals 4\nset SpaceCoin_Controller.spaceCoinScore 2\nrun 122.5\n'
shot results_game_over 'set VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nrun 40\nset ScoreControle.score 10\nset ScoreControle.goals 2\ncall tag:Player CollisionDamage 150\nrun 2.5\n'
shot placeholder 'set Load_Phase.plannedPlanet Wind\nload Planet_Placeholder\n'
shot phone_upright_levels "$levels" --window 720x1280
shot phone_wide_ships 'tap Canvas/StartMenu/ShipsButton\n' --window 2340x1080
rm -r "$tmp"
