#pragma once
// The story's fixed route: the scene each scene's Next leads to, so that its pictures can be
// decoded while this one plays.
#include <string>

namespace story {

// The scene that follows `scene` along the story, or "" after the last (the loading scene's
// follower depends on LoadScene::sceneNum, read now).
std::string nextScene(const std::string& scene);

}  // namespace story
