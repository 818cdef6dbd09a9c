// chrview: the character library of a data root (or of given folders) by
// hand. --dump prints every object in one canonical text, --list each cache
// entry (after the dump's lookups), --convert DIR converts the text character files into DIR.
//
// The rendering form draws one body:
//   chrview --data ROOT --skeleton NAME --suit NAME[=TEXTURE] ... [--skill NAME --t MS,MS,...] --out OUT.png
// 256 x 256 at 16 bits, lit by the root's standard light set. Per time the
// body is updated, deformed and drawn, and OUT written (with -<i> before the
// extension when there are several times); each prints
// "t <ms> rect <l> <t> <r> <b> events <names>". --execute-buffers draws
// through the older interfaces' execute buffers instead of indexed draws.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "character/BodyPicture.h"
#include "character/CharacterBody.h"
#include "character/CharacterDump.h"
#include "character/LightSet.h"
#include "character/Practice.h"
#include "character/PropertyList.h"
#include "character/RenderObject.h"
#include "character/CharacterLibrary.h"
#include "character/CharacterReport.h"
#include "character/SkinInstance.h"
#include "character/Skeleton.h"
#include "character/Skill.h"
#include "character/Suit.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

using namespace tova;

namespace {

constexpr const char* kChrviewUsage =
    "usage: chrview (--data ROOT | --folders F1;F2;...) ([--dump] [--list] | --convert DIR)\n"
    "       chrview --data ROOT --skeleton NAME --suit NAME[=TEXTURE] ... [--skill NAME --t MS,...]\n"
    "               [--execute-buffers] --out OUT.png\n";

// Covers malformed command lines only and returns 2, so a script can tell them from a run that
// failed, which gives 1. A plain request for help prints the same text through PrintHelp in main.
int ChrviewUsage() {
    std::cerr << kChrviewUsage;
    return 2;
}

// Filled by the option loop in main. Each suit keeps its "NAME=TEXTURE" text whole until
// DressForPose splits it, and an empty list of times stands for a single picture at 0 ms.
struct PoseRequest {
    std::string skeleton, skill, out;
    std::vector<std::string> suits;
    std::vector<int32_t> times;
};

// Event texts heard since the last frame.
std::vector<std::string> gChrviewEvents;

// Called through the practice hook while a body updates. The properties of one event are joined
// into one text, so two of them read "a=1,b=2". The text goes into the global list, as the hook's
// context pointer is not used here.
void HearEvent(void*, chr::Practice&, Bone&, Motion&, PropertyList& list, float) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) text += (i ? "," : "") + list.Key(i) + "=" + list.Value(i);
    gChrviewEvents.push_back(text);
}

// Strict on purpose: "0,500" gives two times, while "5x" fails because only one of its two
// characters was used. An empty item or a number too large for long makes stol throw, which counts
// as a bad list too. The upper bound keeps the cast to int32_t exact. Times are appended, so a
// second --t extends the first.
bool ParseTimes(const std::string& text, std::vector<int32_t>& out) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            size_t used = 0;
            const long value = std::stol(item, &used);
            if (used != item.size() || value < 0 || value > 100000000) return false;
            out.push_back(static_cast<int32_t>(value));
        } catch (...) {
            return false;
        }
    }
    return !out.empty();
}

// The number goes before the extension: "out/a.png" with index 1 of 3 becomes "out/a-1.png". A dot
// left of the last slash belongs to a folder, so "v.2/pose" becomes "v.2/pose-1".
std::string FrameFile(const std::string& out, size_t index, size_t count) {
    if (count < 2) return out;
    const size_t slash = out.find_last_of('/');
    size_t dot = out.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = out.size();
    return out.substr(0, dot) + "-" + std::to_string(index) + out.substr(dot);
}

// Dresses a body as asked: 0, or 1 after an error line.
int DressForPose(CharacterLibrary& library, chr::CharacterBody& body, const PoseRequest& request) {
    if (body.Init(nullptr, request.skeleton, "", "", 0) != 0) {
        std::cerr << "error: unknown skeleton \"" << request.skeleton << "\"\n";
        return 1;
    }
    for (const std::string& suit : request.suits) {
        // Only the first '=' splits: "shirt=red" gives "shirt" and "red". Without one, find
        // returns npos and substr takes the whole text as the name, with an empty texture.
        const size_t sign = suit.find('=');
        const std::string name = suit.substr(0, sign);
        if (!body.AddDressing(name, sign == std::string::npos ? "" : suit.substr(sign + 1), 0)) {
            std::cerr << "error: unknown suit \"" << name << "\"\n";
            return 1;
        }
    }
    // A skill is optional. The null test has to stay first in the condition below, since
    // AddPractice takes the skill by reference.
    if (!request.skill.empty()) {
        Skill* skill = library.GetSkillData(request.skill);
        if (skill == nullptr || body.AddPractice(*skill, 1, 1.0f, 1.0f, 0) == nullptr) {
            std::cerr << "error: unknown skill \"" << request.skill << "\"\n";
            return 1;
        }
    }
    return 0;
}

// Draws every time asked for and returns the exit code. The root must end in a slash, because
// folder names are appended to it directly. Lights come first, as the picture is built with them.
int DrawPose(CharacterLibrary& library, const std::string& root, const PoseRequest& request) {
    SetLightSearchPath(root + "Lights");
    std::vector<LightRecord> lights;
    if (const uint32_t code = LoadLightSet("stdlight", lights)) {
        std::cerr << "error: no standard light set in " << root << "Lights (" << std::hex << code << ")\n";
        return 1;
    }
    // Declared before the bodies because the drawn body is given this picture's device. Locals are
    // destroyed in reverse order, so the body goes before the device does.
    chr::BodyPicture picture(root + "Textures", lights);
    if (picture.Status() != 0) {
        std::cerr << "error: the 3D device could not be made (" << std::hex << picture.Status() << ")\n";
        return 1;
    }
    // One body to measure the pose over every time asked, one to draw: the
    // camera takes in the whole movement, and the drawn body's events are
    // heard once.
    chr::CharacterBody measured(library, nullptr), body(library, &picture.Device());
    for (chr::CharacterBody* b : {&measured, &body})
        if (const int code = DressForPose(library, *b, request)) return code;
    const std::vector<int32_t> times = request.times.empty() ? std::vector<int32_t>{0} : request.times;
    // Grows to the union of the boxes over all times, side by side: a minY of -1 at one time and
    // -3 at another leaves -3.
    BoundingBox all = BoundingBox::Empty();
    for (const int32_t t : times) {
        measured.Update(kIdentityTransform, t);
        const BoundingBox box = chr::BodyViewBox(measured);
        all.minX = std::min(all.minX, box.minX), all.maxX = std::max(all.maxX, box.maxX);
        all.minY = std::min(all.minY, box.minY), all.maxY = std::max(all.maxY, box.maxY);
        all.minZ = std::min(all.minZ, box.minZ), all.maxZ = std::max(all.maxZ, box.maxZ);
    }
    // Set only after the measuring loop. That loop updates a body through the same times, and its
    // events would otherwise land in the list as well.
    chr::SetPracticeEventHook(&HearEvent, nullptr);
    for (size_t i = 0; i < times.size(); ++i) {
        // Emptied before the update, so a line names the events between the previous time and this
        // one, not all events so far.
        gChrviewEvents.clear();
        body.Update(kIdentityTransform, times[i]);
        // The view is set once, from the union box. Framing each picture by itself would hide
        // movement, since the camera would follow the body.
        if (i == 0) picture.Frame(all);
        const cRZRect rect = picture.Draw(body);
        const std::string file = FrameFile(request.out, i, times.size());
        std::string error;
        if (!platform::WritePngFile(file, picture.Picture(), &error, platform::Whose::kUserNamed)) {
            std::cerr << "error: " << file << ": " << error << "\n";
            return 1;
        }
        std::cout << "t " << times[i] << " rect ";
        // A body that covers no pixels still prints four numbers, which keeps the columns of the
        // line in place for whoever parses it.
        if (IsEmptyScreenRect(rect)) {
            std::cout << "0 0 0 0";
        } else {
            std::cout << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom;
        }
        std::cout << " events";
        for (const std::string& e : gChrviewEvents) std::cout << " " << e;
        std::cout << "\n";
    }
    chr::SetPracticeEventHook(nullptr, nullptr);
    return 0;
}

// Prints one line per entry: kind, name, file and state. "index" marks an entry the library knows
// of but has not loaded.
void ListCache(const char* kind, const CharacterLibrary::Cache& cache) {
    for (const auto& [name, entry] : cache) {
        std::cout << kind << " " << name << " " << entry.file << " " << (entry.loaded ? "loaded" : "index") << "\n";
    }
}

// A copy, because the dump calls library lookups inside its loops, and these change the cache that
// would otherwise be walked at that moment.
std::vector<std::string> NamesOf(const CharacterLibrary::Cache& cache) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : cache) names.push_back(name);
    return names;
}

}  // namespace

// Reads all options first, then checks how they combine, then builds the search paths, and only
// then touches the library. --dump and --list are flags of their own beside the mode, so they can
// follow a conversion in the same run.
int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kChrviewUsage);
    std::string data, folders, mode, target;
    bool list = false, dump = false;
    PoseRequest pose;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--skeleton" && i + 1 < argc) {
            pose.skeleton = argv[++i];
            // Set without looking at an earlier mode, as --convert does too, so the later of these
            // two options wins.
            mode = "--pose";
        } else if (arg == "--suit" && i + 1 < argc) {
            pose.suits.push_back(argv[++i]);
        } else if (arg == "--skill" && i + 1 < argc) {
            pose.skill = argv[++i];
        } else if (arg == "--t" && i + 1 < argc) {
            if (!ParseTimes(argv[++i], pose.times)) return ChrviewUsage();
        } else if (arg == "--out" && i + 1 < argc) {
            pose.out = argv[++i];
        } else if (arg == "--execute-buffers") {
            // Takes effect while options are read, which is before DrawPose makes the device.
            AnimDevice::ForceOldInterfaces(true);
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--folders" && i + 1 < argc) {
            folders = argv[++i];
        } else if (arg == "--list" || arg == "--dump") {
            (arg == "--list" ? list : dump) = true;
            // Only fills an empty mode. "--convert DIR --dump" therefore stays a conversion, and
            // the dump flag makes the dump run after it.
            if (mode.empty()) mode = arg;
        } else if (arg == "--convert" && i + 1 < argc) {
            mode = arg;
            target = argv[++i];
        } else {
            return ChrviewUsage();
        }
    }
    // The two emptiness tests are equal when both sources are given or neither is, so exactly one
    // of --data and --folders gets through.
    if (mode.empty() || data.empty() == folders.empty()) return ChrviewUsage();
    // A pose needs a data root, not loose folders, because lights and textures are found below it.
    if (mode == "--pose" && (data.empty() || pose.out.empty() || dump || list)) return ChrviewUsage();

    if (!data.empty() && !tova_tools::InputFolderWillDo("chrview", data, "data root")) return 1;
    // Switched on before the library exists, so that what is refused during scanning and loading
    // can be collected by TakeCharacterReport at the end.
    SetCharacterReportEnabled(true);
    std::string characterPath, animationPath;
    if (!data.empty()) {
        // Later code appends folder names directly: without the slash, "root" would give
        // "rootLights".
        if (data.back() != '/') data += '/';
        std::vector<std::string> objectFolders;
        characterPath = BuildCharacterSearchPath(data, objectFolders, [](const std::string&) { return false; });
        animationPath = BuildAnimationSearchPath(data, objectFolders);
    } else {
        // Loose folders have no layout to derive paths from, so one list serves for character
        // files and animations alike.
        characterPath = animationPath = folders;
    }
    CharacterLibrary library;
    library.SetAnimationFolders(cRZSearchPath(animationPath.c_str()));
    const cRZSearchPath characterFolders(characterPath.c_str());
    if (mode == "--pose") {
        library.SetCharacterFolders(characterFolders);
        // The result is held back until the report is read. A report that is not empty turns a
        // successful drawing into exit code 1, though the pictures stay written.
        const int drawn = DrawPose(library, data, pose);
        // Whatever was refused on the way (a mesh, keyframes) is reported.
        if (const std::string report = TakeCharacterReport(); !report.empty()) {
            std::cerr << report << "\n";
            return 1;
        }
        return drawn;
    }
    if (mode == "--convert") {
        // Hides the flag of the same name inside this block; the flag is tested again further
        // down.
        std::vector<std::string> list;
        for (int i = 0; i < characterFolders.GetCount(); ++i) list.push_back(characterFolders.GetDirectory(i).c_str());
        if (target.back() != '/') target += '/';
        // The scan takes the place of SetCharacterFolders on this path, and a dump or list asked
        // for as well then works on this same library.
        library.ScanCharacterFiles(list, true, "characters", target);
        for (const std::string& file : library.WrittenFiles()) std::cout << file << "\n";
        std::cout << TakeCharacterDebugText();
    } else {
        library.SetCharacterFolders(characterFolders);
    }
    if (dump) {
        for (const std::string& name : NamesOf(library.Skeletons())) {
            if (Skeleton* s = library.GetSkeleton(name)) std::cout << DumpSkeleton(*s);
        }
        for (const std::string& name : NamesOf(library.Suits())) {
            if (Suit* s = library.GetSuit(name)) {
                // Has to precede both the dump and the fitness check below, which looks at the
                // loaded meshes. A skin may still have none afterwards and is then skipped by the
                // check.
                library.LoadSuitMeshes(*s);
                std::cout << DumpSuit(*s);
                // A mesh read whole but unfit to wear is a fault of the dump too.
                for (const auto& skin : s->skins)
                    if (skin->Mesh() != nullptr)
                        if (const std::string problem = chr::DeformProblem(*skin->Mesh()); !problem.empty())
                            ReportRefusedMesh(skin->meshName, problem);
            }
        }
        for (const std::string& name : NamesOf(library.Skills())) {
            if (Skill* s = library.GetSkillData(name)) {
                // Keyframes are loaded in a step of their own, before the skill is printed.
                library.LoadKeyframes(*s);
                std::cout << DumpSkill(*s);
            }
        }
    }
    // After a dump, the list shows what the lookups loaded.
    if (list) {
        ListCache("skeleton", library.Skeletons());
        ListCache("suit", library.Suits());
        ListCache("skill", library.Skills());
    }
    // Taken last, so it covers the conversion, the dump and the fitness checks. It goes to the
    // error stream, apart from the printed objects, and makes the exit code 1 even when the whole
    // dump was printed.
    const std::string report = TakeCharacterReport();
    if (!report.empty()) {
        std::cerr << report << "\n";
        return 1;
    }
    return 0;
}
