// BackupGameControllerScript: the level clock, the time bonus, level clear, game over and the
// loading bar.
#include <cmath>
#include <cstdio>
#include <limits>

#include "level/BackupGameControllerScript.h"
#include "menu/BuildIndex.h"
#include "menu/PrefKeys.h"
#include "menu/SceneLoading.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pw {

// ---- pure rules

std::optional<float> BackupGameControllerScript::levelClock(int32_t buildIndex, int32_t mode) {
    if (mode == 2) return kFreeModeClock;
    const int64_t index = static_cast<int64_t>(buildIndex) + (mode == 1 ? kProOffset : 0);
    if (index < 0 || index >= static_cast<int64_t>(gameTimer.size())) return std::nullopt;
    return static_cast<float>(gameTimer[static_cast<size_t>(index)]);
}

std::string BackupGameControllerScript::clockText(float timeLeft) {
    const auto minutes = static_cast<long long>(std::trunc(timeLeft / 60.0f));
    const auto seconds = static_cast<long long>(std::trunc(std::fmod(timeLeft, 60.0f)));
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

float BackupGameControllerScript::timeBonus(float timeLeft) {
    return std::floor(timeLeft * 10.0f);
}

int64_t BackupGameControllerScript::clearPay(int32_t buildIndex, float bonus) {
    return static_cast<int64_t>(kClearPerLevel) * buildIndex + static_cast<int64_t>(std::floor(bonus)) + kClearBase;
}

// ---- the clock, once a second of game time

void BackupGameControllerScript::UpdateTime() {
    if (currentState != GameState::isGamePlay) return;
    showScore(gameScoreDisplay.get());
    if (Text* t = gameTime.get()) t->text = levelTime;  // as the last frame computed it
    presentLevelTimer -= 1;
    if (presentLevelTimer > 0) return;
    gameOver();
    setActive(gameOverDialogue, true);
    showAll(controls, false);
}

// ---- outcome

bool BackupGameControllerScript::outcomeSettled() const {
    return currentState == GameState::isLevelClear || currentState == GameState::isGameOver ||
           currentState == GameState::isLoading;
}

void BackupGameControllerScript::LevelClear() {
    // A lost level stays lost, also with the truck (or the rig that lost its load) standing in
    // the bay; a clear is raised and paid once; and a scene change asked for cannot be undone.
    if (outcomeSettled()) return;
    PrefStore& prefs = world()->prefs();
    const int32_t scene = SceneLoading::current(*world());
    currentState = GameState::isLevelClear;
    if (prefs.getInt(PrefKeys::kMusic) == 0)
        if (AudioSource* music = bgMusic.get()) {
            music->clip = winningSound;
            music->loop = false;
            music->Play();
        }
    setActive(winningText, true);
    if (scene > kLastLevelWithNext) {
        // No level after this one: the replay button stands alone, moved across.
        setActive(nextLevelButton, false);
        if (GameObject* replay = sameLevelButton.get()) {
            if (auto* rect = replay->getComponent<RectTransform>())
                rect->position.x = posx;
            else {
                Vec3 p = replay->transform().localPosition();
                p.x = posx;
                replay->transform().setLocalPosition(p);
            }
        }
    }
    const int32_t mode = prefs.getInt(PrefKeys::kMode);
    if (mode == 0 || mode == 1)
        PrefKeys::raiseLevelProgress(prefs, mode == 0 ? PrefKeys::kLevelsClearedAmature : PrefKeys::kLevelsClearedPro,
                                     scene, std::nullopt);
    Invoke("clearScreen", kClearScreenDelay);
    showAll(controls, false);
    showSteering(false);
}

void BackupGameControllerScript::clearScreen() {
    PrefStore& prefs = world()->prefs();
    const int32_t scene = SceneLoading::current(*world());
    if (scene != BuildIndex::kFirstLevel) Log::info("in Ad area clear level ", &gameObject());
    setActive(winningText, false);
    setActive(levelClearDialogue, true);
    if (Text* t = levelClearTime.get()) t->text = levelTime;
    // The pay is added saturating: an edited store at the top must not wrap into a debt.
    const int64_t pay = clearPay(scene, gameScore);
    const int32_t cash =
        PrefKeys::addCash(prefs, static_cast<int32_t>(std::clamp<int64_t>(pay, std::numeric_limits<int32_t>::min(),
                                                                          std::numeric_limits<int32_t>::max())));
    if (Text* t = levelClearScore.get()) t->text = std::to_string(cash);
}

void BackupGameControllerScript::gameOver() {
    // A cleared level stays cleared: the rig losing its load or the clock running out under the
    // banner must not take back a clear the player has seen, and is paid for.
    if (outcomeSettled()) return;
    PrefStore& prefs = world()->prefs();
    if (SceneLoading::current(*world()) != BuildIndex::kFirstLevel) {
        Log::info("in Ad area Game Over", &gameObject());
        prefs.setInt(PrefKeys::kOldGameOver, 1);
    }
    if (AudioSource* music = bgMusic.get()) music->clip = nullptr;
    currentState = GameState::isGameOver;
    showAll(controls, false);
    showSteering(false);
    setActive(gameOverDialogue, true);
    if (Text* t = gameOverTime.get()) t->text = levelTime;
    prefs.setInt(PrefKeys::kCash, prefs.getInt(PrefKeys::kScore));
    showScore(gameOverScore.get());
}

// ---- the loading bar, over the bottom tenth of the screen

void BackupGameControllerScript::OnGUI() {
    if (currentState != GameState::isLoading) return;
    GuiPass& gui = world()->gui();
    const float w = gui.screenWidth(), h = gui.screenHeight();
    const float done = std::clamp(counter, 0.0f, 100.0f) / 100.0f * w;
    gui.drawTexture({0, 0.9f * h, w, 0.1f * h}, blackBG);
    gui.drawTexture({done, 0.9f * h, 0.1f * w, 0.1f * h}, truck);
    gui.drawTexture({0, 0.9f * h, done, 0.1f * h}, blueBG);
}

}  // namespace pw
