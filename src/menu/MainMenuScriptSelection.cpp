// MainMenuScript, continued: the level list, the vehicle screen, purchases and lock panels.
#include <array>
#include <string>
#include <string_view>

#include "menu/BuildIndex.h"
#include "menu/MainMenuScript.h"
#include "menu/PrefKeys.h"
#include "menu/StoreLinks.h"
#include "menu/VehiclePrice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw {

namespace {

// Entry k - 1 belongs to vehicle k, so vehicle 3 is released by kBike3 at index 2. Vehicle 0 has
// no entry, because checkingpanel treats it as unlocked without reading the store. The order must
// match panel1 to panel7.
constexpr std::array<std::string_view, MainMenuScript::kLockPanels> kReleaseKeys = {
    PrefKeys::kBike1, PrefKeys::kBike2, PrefKeys::kBike3, PrefKeys::kBike4,
    PrefKeys::kBike5, PrefKeys::kBike6, PrefKeys::kBike7};

// Yields a pointer into the list, or null for an index outside it, so callers can skip a missing
// entry without a range check of their own. The pointer holds only as long as the list is not
// resized.
template <class T>
const T* element(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// ---- level list

void MainMenuScript::levelScreenOption(int32_t option) {
    buttonClick();
    PrefStore& store = prefs();
    switch (option) {
        case 0:
            currentState = MainMenuState::ModeSelectionScreen;
            setActive(levelScreenCanvas, false);
            setActive(ModeSelectionCanvas, true);
            break;
        case 1:
            // The scene is fixed here, before the vehicle is picked. Mode 1 goes to the pro scene
            // whatever level is selected; otherwise selectedLevel counts from 0 and careerLevel is
            // given the number counted from 1, so a selection of 4 passes 5.
            store.setInt(PrefKeys::kLoadLevel, store.getInt(PrefKeys::kMode) == 1
                                                   ? BuildIndex::kProMode
                                                   : BuildIndex::careerLevel(selectedLevel + 1));
            openVehicleScreen();
            break;
        case 2:
            // The old page has to be hidden before the counter moves, since the counter is the
            // only record of which page is showing.
            showElement(levelSeletionPanels, panelCounter, false);
            panelCounter += 1;
            // The two pages wrap round: 0 goes to 1, and 1 goes to 2, which becomes 0.
            if (panelCounter >= 2) panelCounter = 0;
            showElement(levelSeletionPanels, panelCounter, true);
            break;
        case 3:
            showElement(levelSeletionPanels, panelCounter, false);
            panelCounter -= 1;
            // Stepping back from page 0 gives -1, which wraps to page 1.
            if (panelCounter < 0) panelCounter = 1;
            showElement(levelSeletionPanels, panelCounter, true);
            break;
        case 4:
            // The free-roam start loads its own scene; "LoadLevel" only carries the hand-off value.
            freeroam = true;
            store.setInt(PrefKeys::kLoadLevel, BuildIndex::kFreeRoamLoadLevel);
            openVehicleScreen();
            break;
        default:
            Log::info("Invalid entry in level screen options", &gameObject());
            break;
    }
}

// Stores the zero-based level for option 1 of levelScreenOption without checking it against the
// open levels. The highlight, the level number and the preview are set separately by
// updateSelectedLevel.
void MainMenuScript::selectLevel(int32_t clickedLevel) {
    buttonClick();
    selectedLevel = clickedLevel;
    updateCashOptions(vehicleCounter);
}

// Changes only what is displayed; selectedLevel is not written here. Clearing all highlights first
// means the earlier level need not be known, and a level outside the list simply leaves none lit.
void MainMenuScript::updateSelectedLevel(int32_t level) {
    for (const auto& highlight : selectedTextures) setActive(highlight, false);
    showElement(selectedTextures, level, true);
    if (Text* t = levelNumberText.get()) t->text = "Level " + std::to_string(level + 1);

    for (const auto& image : levelSelectionImages)
        if (Image* i = image.get()) i->gameObject().setActive(false);
    const int32_t n = level + 1;
    // The test for multiples of three comes first, so level number 6 gets picture 2 although it is
    // even. Numbers 1 to 6 give pictures 0, 1, 2, 1, 0, 2, which is not a plain cycle of three.
    const int32_t picture = n % 3 == 0 ? 2 : n % 2 != 0 ? 0 : 1;
    if (const auto* image = element(levelSelectionImages, picture); image && image->get())
        (*image)->gameObject().setActive(true);
}

void MainMenuScript::updateLevels() {
    // The counter is read again for every overlay: opening a lock never re-locks another.
    int32_t lastOpened = -1;
    // Stops at the shorter of the overlay list and the cleared counter, so a counter above the
    // list's length is harmless. A counter of 3 hides overlays 0, 1 and 2.
    for (int32_t i = 0;
         static_cast<size_t>(i) < levelObjects.size() && i < prefs().getInt(PrefKeys::kLevelsClearedAmature); ++i) {
        showElement(levelObjects, i, false);
        lastOpened = i;
    }
    // The highest open level becomes the selection and replaces any earlier pick: a counter of 3
    // selects index 2. When no overlay was opened the value is -1.
    selectedLevel = lastOpened;
}

// Swaps the two canvases and nothing else. currentState and the vehicle details stay as they were,
// whereas openVehicleScreen sets both.
void MainMenuScript::gurageselection() {
    setActive(levelScreenCanvas, false);
    setActive(vehicleSelectionCanvas, true);
}

// ---- vehicle screen

void MainMenuScript::openVehicleScreen() {
    // Both lists are hidden, so the same steps work whichever of them the player came from.
    currentState = MainMenuState::VehicleSelectionScreen;
    setActive(levelScreenCanvas, false);
    setActive(TimeTrailLevels, false);
    setActive(vehicleSelectionCanvas, true);
    // The details follow the preview on show, so a vehicle left on show from an earlier visit
    // is never presented under another vehicle's name and price.
    updateVehicle(vehicleCounter);
    updateCashOptions(vehicleCounter);
}

void MainMenuScript::carSelectionOptions(int32_t option) {
    buttonClick();
    PrefStore& store = prefs();
    const auto count = static_cast<int32_t>(vehicles.size());
    switch (option) {
        case 0:
            // Back returns to the list in use, and currentState has to follow the canvas that is
            // shown.
            if (ToggleTimeMode) {
                setActive(levelScreenCanvas, true);
                currentState = MainMenuState::LevelSelectionScreen;
            } else {
                setActive(TimeTrailLevels, true);
                currentState = MainMenuState::TimerSelectionScreen;
            }
            setActive(vehicleSelectionCanvas, false);
            break;
        case 1:
            if (currentState == MainMenuState::LoadingScreen) break;  // a second tap: one launch only
            // Only a stored 1 counts as owned; with other values the launch is refused and the
            // player gets a message.
            if (store.getInt(PrefKeys::vehicle(vehicleCounter)) == 1) {
                // Set before the delayed call, because this state is what turns away a second tap
                // during the wait.
                currentState = MainMenuState::LoadingScreen;
                setActive(vehicleSelectionCanvas, false);
                setActive(loadingScrenCanvas, true);
                // The hint sequence starts after wait1 seconds. The method is given as a string,
                // so renaming textoneshow means changing it here as well.
                Invoke("textoneshow", wait1);
            } else {
                showMessage(selectVehicleMessage);
            }
            break;
        case 2:
            // With 5 vehicles, stepping back from 0 shows 4. The count test keeps an empty list
            // from producing index -1, and the <= also brings a negative counter back into range.
            if (count > 0) showVehicle(vehicleCounter <= 0 ? count - 1 : vehicleCounter - 1);
            break;
        case 3:
            // With 5 vehicles, stepping on from 4 shows 0; a counter past the end also returns to
            // 0.
            if (count > 0) showVehicle(vehicleCounter >= count - 1 ? 0 : vehicleCounter + 1);
            break;
        case 4: {
            const std::optional<int32_t> price = priceOf(vehicleCounter);
            if (!price) {
                Log::error("MainMenuScript: vehicle " + std::to_string(vehicleCounter) +
                               " has no valid price in vehiclePrices; it cannot be bought",
                           &gameObject());
                break;
            }
            const int32_t cash = store.getInt(PrefKeys::kCash);
            // Cash equal to the price is enough: 500 against a price of 500 buys the vehicle and
            // leaves 0.
            if (cash < *price) {
                showMessage(lessCashMessage);
                break;
            }
            // Both writes land in the same frame's commit: a purchase never half-applies.
            store.setInt(PrefKeys::vehicle(vehicleCounter), 1);
            store.setInt(PrefKeys::kCash, cash - *price);
            // Runs after both writes, so it reads the new ownership and cash, hides the buy button
            // and shows the reduced sum.
            updateCashOptions(vehicleCounter);
            break;
        }
        default:
            Log::info("Invalid argument in Level Selection Screen Dialogue", &gameObject());
            break;
    }
}

// Expects k to be a valid index; carSelectionOptions wraps it beforehand. The old preview is
// switched off while vehicleCounter still names it, otherwise two vehicles would stand on show
// together.
void MainMenuScript::showVehicle(int32_t k) {
    showElement(vehicles, vehicleCounter, false);
    vehicleCounter = k;
    showElement(vehicles, vehicleCounter, true);
    updateVehicle(k);
    updateCashOptions(k);
    // The lock now covers Go as well: the new vehicle's lock state shows in this frame, not
    // in the next one.
    checkingpanel();
}

void MainMenuScript::updateVehicle(int32_t veh) {
    // Each list is checked on its own, so one that is too short leaves its text unchanged while
    // the others still update.
    const auto put = [veh](const Weak<Text>& target, const std::vector<std::string>& list) {
        if (const std::string* value = element(list, veh)) setText(target, *value);
    };
    put(vehicleNameText, vehicleNames);
    put(topSpeedPlaceHolder, topSpeed);
    put(accelerationPlaceHolder, acceleration);
    put(handlingPlaceHolder, handling);
}

void MainMenuScript::updateCashOptions(int32_t veh) {
    // The price appears exactly as the content spells it, even when priceOf cannot parse it.
    if (const std::string* price = element(vehiclePrices, veh)) setText(vehiclePricePlaceHolder, *price);
    setText(cashPlaceHolder, std::to_string(prefs().getInt(PrefKeys::kCash)));
    // A vehicle without a valid price is not for sale (the error was reported at load).
    const bool forSale = prefs().getInt(PrefKeys::vehicle(veh)) == 0 && priceOf(veh).has_value();
    // An unowned vehicle priced "2500" shows the button; once its key holds 1 the button goes.
    setActive(buyButton, forSale);
}

// An index outside the list and a text that does not parse both give none, so callers handle the
// two cases alike. The text is parsed afresh on each call.
std::optional<int32_t> MainMenuScript::priceOf(int32_t k) const {
    const std::string* text = element(vehiclePrices, k);
    return text ? VehiclePrice::parse(*text) : std::nullopt;
}

// ---- lock panels and messages

Weak<GameObject> MainMenuScript::lockPanel(int32_t k) const {
    switch (k) {
        case 1:
            return panel1;
        case 2:
            return panel2;
        case 3:
            return panel3;
        case 4:
            return panel4;
        case 5:
            return panel5;
        case 6:
            return panel6;
        case 7:
            return panel7;
        default:
            return nullptr;
    }
}

// Returns a reference to a member, so there must be a string for any k: numbers outside 1 to 6 get
// the seventh message, while lockPanel gives null outside 1 to 7.
const std::string& MainMenuScript::lockMessage(int32_t k) const {
    switch (k) {
        case 1:
            return txtpanel1;
        case 2:
            return txtpanel2;
        case 3:
            return txtpanel3;
        case 4:
            return txtpanel4;
        case 5:
            return txtpanel5;
        case 6:
            return txtpanel6;
        default:
            return txtpanel7;
    }
}

void MainMenuScript::checkingpanel() {
    const int32_t k = vehicleCounter;
    if (k > kLockPanels || k < 0) return;  // vehicles past the seventh have no lock panel
    // The k > 0 test must come first: for vehicle 0 the key index would be -1.
    const bool locked = k > 0 && prefs().getInt(kReleaseKeys[static_cast<size_t>(k - 1)]) == 0;
    // Sets all seven panels, so the lock of the vehicle just left goes off in the same pass. With
    // vehicle 3 unreleased, only panel3 is on.
    for (int32_t p = 1; p <= kLockPanels; ++p) setActive(lockPanel(p), locked && p == k);
}

// This handler and the six after it take no argument; each passes its own number to lockMessage.
void MainMenuScript::messageshowforbike1() {
    showMessage(lockMessage(1));
}
void MainMenuScript::messageshowforbike2() {
    showMessage(lockMessage(2));
}
void MainMenuScript::messageshowforbike3() {
    showMessage(lockMessage(3));
}
void MainMenuScript::messageshowforbike4() {
    showMessage(lockMessage(4));
}
void MainMenuScript::messageshowforbike5() {
    showMessage(lockMessage(5));
}
void MainMenuScript::messageshowforbike6() {
    showMessage(lockMessage(6));
}
void MainMenuScript::messageshowforbike7() {
    showMessage(lockMessage(7));
}

void MainMenuScript::showMessage(const std::string& message) {
    GameObject* box = displayMessageText.get();
    if (!box) return;
    box->setActive(true);
    if (Text* text = box->getComponentInChildren<Text>(true)) text->text = message;
    // The box hides itself after kMessageSeconds through BuyMessageDestroy, again named by a
    // string.
    Invoke("BuyMessageDestroy", kMessageSeconds);
}

// Hides the box without destroying it, so showMessage can use the same object again.
void MainMenuScript::BuyMessageDestroy() {
    setActive(displayMessageText, false);
}

// ---- content checks, when the scene loads

void MainMenuScript::reportContentErrors() {
    // The checks only log and correct nothing, so each message names the object and the entry to
    // look for.
    const std::string where = "MainMenuScript on \"" + gameObject().name() + "\": ";
    for (size_t k = 0; k < vehiclePrices.size(); ++k)
        if (!VehiclePrice::parse(vehiclePrices[k]))
            Log::error(where + "vehiclePrices[" + std::to_string(k) + "] \"" + vehiclePrices[k] +
                           "\" is not a decimal integer; vehicle " + std::to_string(k) + " cannot be bought",
                       &gameObject());
    // The vehicle list is the reference length, since its index is used to read the other lists;
    // longer lists are reported as well as shorter ones.
    const auto sameLength = [&](const char* name, size_t size) {
        if (size != vehicles.size())
            Log::error(where + name + " has " + std::to_string(size) + " entries for " +
                           std::to_string(vehicles.size()) + " vehicles",
                       &gameObject());
    };
    sameLength("vehiclePrices", vehiclePrices.size());
    sameLength("vehicleNames", vehicleNames.size());
    sameLength("topSpeed", topSpeed.size());
    sameLength("acceleration", acceleration.size());
    sameLength("handling", handling.size());
    // An empty list is accepted, as is one with more overlays than the cap.
    if (!levelObjects.empty() && levelObjects.size() < static_cast<size_t>(PrefKeys::kCareerLevelCap))
        Log::error(where + "levelObjects has " + std::to_string(levelObjects.size()) + " lock overlays; " +
                       std::to_string(PrefKeys::kCareerLevelCap) + " career levels can open",
                   &gameObject());
    if (!bundleID.empty() && !StoreLinks::isPlainIdentifier(bundleID))
        Log::error(where + "bundleID \"" + bundleID + "\" is not a plain store identifier", &gameObject());
}

}  // namespace pw
