#pragma once
// The people's device of the game's 800 x 600 view, set up apart from any
// lot, through which a person table draws portraits as the game's own family
// screens do: the developer programs that bring families in or mend their
// faces draw with it, so a family they take in looks as one the game took in.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PersonTable;

namespace tova {
class ObjectFolder;
}

class PortraitStudio {
public:
    // Set up over the data root's characters, and given to `people` as its
    // head viewport and lot until this is destroyed.
    PortraitStudio(const std::string& root, tova::ObjectFolder& catalogue, PersonTable& people);
    ~PortraitStudio();
    PortraitStudio(const PortraitStudio&) = delete;
    PortraitStudio& operator=(const PortraitStudio&) = delete;

    // False when the people's device could not be made: nothing is drawn.
    bool IsReady() const;

    // A family context's touchPortrait that draws the person's portraits
    // again, the studio set up into `slot` the first time it is needed (a
    // family file refused never makes one).
    static std::function<void(int32_t)> DrawOnDemand(std::unique_ptr<PortraitStudio>& slot, const std::string& root,
                                                     tova::ObjectFolder& catalogue, PersonTable& people);

private:
    struct Parts;
    std::unique_ptr<Parts> mParts;
    PersonTable& mPeople;
};
