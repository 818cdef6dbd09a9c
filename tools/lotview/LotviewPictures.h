// lotview's picture forms over an open scene: the web picture, a copy of
// the lot's house file with its thumbnails, and the stalker camera's
// pictures on a stepped clock. Each prints its lines and answers the exit
// code.
#pragma once

#include <string>

namespace tova {
class HeadlessLot;
class LotViewScene;
}  // namespace tova

namespace lotview {

// `web 432x288 -> OUT`
int WriteWebPicture(tova::LotViewScene& scene, int level, const std::string& out);
// `thumbnail <id> <w>x<h>` per picture, then `THMB <five values>`.
int WriteThumbnailCopy(tova::LotViewScene& scene, const std::string& lotFile, const std::string& out);
// `stalker picture <n> -> <file>` per picture written into the folder.
int RunStalker(tova::HeadlessLot& lot, tova::LotViewScene& scene, int seconds, const std::string& folder);

}  // namespace lotview
