#pragma once
// The game's own scene loader as the generator's last check: a generated scene is built into a
// throwaway world with the content folder's templates, exactly as the game would load it.
#include <filesystem>

#include "levelgen/LevelGenerator.h"

namespace pw::levelgen {

SceneCheck gameLoaderCheck(const std::filesystem::path& content);

}  // namespace pw::levelgen
