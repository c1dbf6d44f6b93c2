// GameControllerScript: the driving screen's score, nitro and crash read-outs, level clear,
// game over, and the small buttons around them.

#include "level/GameControllerScript.h"
#include "menu/BuildIndex.h"
#include "menu/PrefKeys.h"
#include "menu/SceneLoading.h"
#include "menu/StoreLinks.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw {

// ---- every frame

float GameControllerScript::lifeFill(int32_t crashes) {
    return 1.0f - static_cast<float>(crashes) / kCrashesOnBar;
}

std::optional<Color> GameControllerScript::lifeColor(float fill) {
    if (fill <= kDangerFill) return kDangerColor;
    if (fill <= kWarnFill) return kWarnColor;
    return std::nullopt;
}

void GameControllerScript::updateDashboard() {
    const int32_t nos = world()->prefs().getInt(PrefKeys::kNOS);
    if (nos == 1 || nos == 0) setActive(nospanel, nos == 1);
    if (Image* fill = lifeBarFill.get()) {
        const float amount = lifeFill(MotorbikeRider::crashesCount(*world()));
        fill->setFillAmount(amount);
        if (const auto color = lifeColor(amount)) fill->color = *color;
    }
}

void GameControllerScript::UpdateTime() {
    if (currentState != GameState::isGamePlay) return;
    if (Text* t = gameScoreDisplay.get()) t->text = std::to_string(world()->prefs().getInt(PrefKeys::kScore));
}

// ---- outcome

bool GameControllerScript::outcomeSettled() const {
    return currentState == GameState::isLevelClear || currentState == GameState::isGameOver ||
           currentState == GameState::isLoading;
}

void GameControllerScript::LevelClear() {
    // A lost level stays lost, also when the vehicle still stands in the bay and game time runs
    // again (an app switch, Delay); a clear is raised and paid once, also with two destinations;
    // and a scene change asked for cannot be undone.
    if (outcomeSettled()) return;
    PrefStore& prefs = world()->prefs();
    setActive(backgroundmusicsstop, false);
    if (prefs.getInt(PrefKeys::kMusic) == 0)
        if (AudioSource* music = bgMusic.get()) {
            music->clip = winningSound;
            music->loop = false;
            music->Play();
        }
    setActive(winningText, true);
    // The last level offers no next one: replay and menu remain.
    if (!SceneLoading::hasScene(*world(), BuildIndex::next(SceneLoading::current(*world()))))
        setActive(nextLevelButton, false);
    ToggleControlElements(false);
    PrefKeys::raiseLevelProgress(prefs, PrefKeys::kLevelsClearedAmature, SceneLoading::current(*world()),
                                 PrefKeys::kCareerLevelCap);
    currentState = GameState::isLevelClear;
    prefs.setInt(PrefKeys::kLevelClearAd, 1);
    Invoke("clearScreen", kClearScreenDelay);
}

void GameControllerScript::clearScreen() {
    PrefStore& prefs = world()->prefs();
    // A scene change chosen on the dialog before this screen came up stands: the bonus is still
    // paid, but the level-clear dialog must not come back over the loading screen.
    if (currentState != GameState::isLoading) currentState = GameState::isLevelClear;
    if (SceneLoading::current(*world()) != BuildIndex::kFirstLevel) prefs.setInt(PrefKeys::kOldClear, 1);
    setActive(winningText, false);
    const int32_t cash = PrefKeys::addCash(prefs, kLevelClearBonus);  // saturates, never wraps
    if (Text* t = levelClearScore.get()) t->text = std::to_string(cash);
}

void GameControllerScript::gameOver() {
    // A cleared level stays cleared: a crash or a fall under the banner or the dialog must not
    // take back a clear the player has seen, and is paid for.
    if (outcomeSettled()) return;
    PrefStore& prefs = world()->prefs();
    prefs.setInt(PrefKeys::kGameOverAd, 1);
    prefs.setInt(PrefKeys::kOldGameOver, 1);
    currentState = GameState::isGameOver;
    world()->setTimeScale(0);
    if (AudioSource* music = bgMusic.get()) music->clip = nullptr;
    ToggleControlElements(false);
    setActive(gameOverDialogue, true);
    prefs.setInt(PrefKeys::kCash, prefs.getInt(PrefKeys::kScore));
}

void GameControllerScript::crashAllowanceSpent() {
    // The kit no longer puts the bike back: without an end here the rider would lie braked for
    // good with only the pause dialog leading out.
    gameOver();  // nothing once cleared: it crashed under the dialog
}

// ---- buttons

void GameControllerScript::Delay() {
    setActive(loadingscreenforrestart, true);
    world()->setTimeScale(1);
    Invoke("textoneshowR", waitforrestaret1);
}

void GameControllerScript::rateus() {
    if (const auto address = StoreLinks::appPage(bundleID))
        world()->app().openURL(*address);
    else
        Log::warning("rateus: bundleID is not a store identifier", &gameObject());
}

void GameControllerScript::gotolevel5(int32_t sceneindex) {
    SceneLoading::load(*world(), sceneindex);
}

}  // namespace pw
