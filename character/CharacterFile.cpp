/*
 * Reads and writes skeletons, suits and skills through the abstract streams CharacterIn and
 * CharacterOut, so one set of record functions serves the text and the binary form. A file is
 * three sections in fixed order, skeletons, suits, skills, each a count followed by its records; a
 * reader and its writer must handle the same fields in the same order. ReadCharacterFile picks the
 * stream, reads one object at a time and gives it to the store at once. The record readers return
 * a new reference, or null after releasing what they had built.
 */
#include "character/CharacterFile.h"

#include <cctype>

#include "character/CharacterReport.h"
#include "character/CharacterStreams.h"
#include "character/PropertyList.h"
#include "character/Skeleton.h"
#include "character/Skill.h"
#include "character/Suit.h"

namespace tova {

namespace {

// Releases an object being read unless it is handed on.
template <class T>
struct CharacterReadGuard {
    T* object;
    explicit CharacterReadGuard(T* o) : object(o) {}
    // Runs on each early return of the readers below, so a failed read needs no clean-up of its
    // own for the object and the parts already added to it.
    ~CharacterReadGuard() {
        if (object != nullptr) object->Release();
    }
    T* Take() {
        T* o = object;
        // Cleared so that the destructor finds null and leaves the reference now held by the
        // caller alone.
        object = nullptr;
        return o;
    }
};

// has-properties and the list when it is set.
bool ReadOptionalProperties(CharacterIn& in, PropertyList*& out) {
    // Reset first, because ReadSuit reuses one variable across its skins and would else keep a
    // pointer it has already released.
    out = nullptr;
    int32_t has = 0;
    if (!in.Int(has)) return false;
    // No list is a success with out left null; false is kept for a failed read. Any value other
    // than 0 counts as set.
    if (has == 0) return true;
    out = ReadPropertyList(in);
    return out != nullptr;
}

void WriteOptionalProperties(CharacterOut& out, const PropertyList* list) {
    // Must agree with ReadOptionalProperties: 1 followed by the list, or 0 and nothing more. An
    // empty list that exists is still written, as 1 and a count of 0.
    out.Int(list != nullptr ? 1 : 0);
    if (list != nullptr) WritePropertyList(out, *list);
}

void WriteBoneTree(CharacterOut& out, const Bone* bone) {
    // Parents before children: a bone, its children, then its next sibling.
    for (; bone != nullptr; bone = bone->NextSibling()) {
        out.Name(bone->Name());
        out.Name(bone->ParentName());
        WriteOptionalProperties(out, bone->Properties());
        out.Vector(bone->translation);
        out.Rotation(bone->rotation);
        for (int32_t f : bone->flags) out.Int(f);
        out.Int(bone->WigglePower());
        out.Float(bone->wiggleValue);
        // A root with children A and B, where A has a child C, is written as root, A, C, B.
        // ReadSkeleton adds bones in file order, so a parent is already there when its child
        // arrives.
        WriteBoneTree(out, bone->FirstChild());
    }
}

// The long limit applies only to text files, and there only where the caller asks for it; binary
// files keep the short one.
size_t NameLimit(const CharacterIn& in, bool longInText) {
    return in.IsText() && longInText ? kLongNameBuffer : kShortNameBuffer;
}

}  // namespace

bool IsTextCharacterFile(const std::string& fileName) {
    // Without this test size() - 4 would wrap around for shorter names and substr would throw.
    if (fileName.size() < 4) return false;
    std::string tail = fileName.substr(fileName.size() - 4);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".cmx";
}

PropertyList* ReadPropertyList(CharacterIn& in) {
    int32_t count = 0;
    if (!in.Count(count, 2)) return nullptr;
    CharacterReadGuard<PropertyList> list(new PropertyList);
    for (int32_t i = 0; i < count; ++i) {
        std::string key, value;
        if (!in.Name(key, kShortNameBuffer) || !in.Value(value, kShortNameBuffer)) return nullptr;
        list.object->Set(key, value);
    }
    return list.Take();
}

TimePropertyList* ReadEventList(CharacterIn& in) {
    int32_t count = 0;
    if (!in.Count(count, 8)) return nullptr;
    CharacterReadGuard<TimePropertyList> events(new TimePropertyList);
    for (int32_t i = 0; i < count; ++i) {
        int32_t time = 0;
        if (!in.Int(time)) return nullptr;
        PropertyList* list = ReadPropertyList(in);
        if (list == nullptr) return nullptr;
        events.object->Insert(time, list);
        // Gives up the reference that ReadPropertyList returned, so the list is not to be used
        // here after this line.
        list->Release();
    }
    return events.Take();
}

Skeleton* ReadSkeleton(CharacterIn& in) {
    CharacterReadGuard<Skeleton> skeleton(new Skeleton);
    int32_t count = 0;
    // The terms of the sum follow the bone record read below: 2 for the two names, 4 for the
    // has-properties mark, 12 for the translation, 16 for the rotation and 20 for three flags,
    // wiggle power and wiggle value, 54 in all. A field added to the record changes the sum.
    if (!in.Name(skeleton.object->name, NameLimit(in, true)) || !in.Count(count, 2 + 4 + 12 + 16 + 20)) {
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string name, parent;
        if (!in.Name(name, NameLimit(in, true)) || !in.Name(parent, NameLimit(in, true))) return nullptr;
        auto bone = std::make_unique<Bone>(name, parent);
        PropertyList* props = nullptr;
        if (!ReadOptionalProperties(in, props)) return nullptr;
        bone->SetProperties(props);
        ReleaseCharacterData(props);
        int32_t power = 0;
        if (!in.Vector(bone->translation) || !in.Rotation(bone->rotation) || !in.Int(bone->flags[0]) ||
            !in.Int(bone->flags[1]) || !in.Int(bone->flags[2]) || !in.Int(power) || !in.Float(bone->wiggleValue)) {
            return nullptr;
        }
        // Tested once the whole record is read. One bone with a bad pose or a rotation without
        // length drops the entire skeleton, since the guard releases it on return.
        if (!IsFinitePose(bone->translation) || !IsFinitePose(bone->rotation)) {
            ReportBadBonePose(skeleton.object->name, name);
            return nullptr;
        }
        if (!HasRotationLength(bone->rotation)) {
            ReportZeroBoneRotation(skeleton.object->name, name);
            return nullptr;
        }
        bone->SetWigglePower(power);
        bone->UpdateKeyBone();
        // From here the skeleton owns the bone; until then the unique_ptr frees it on an early
        // return.
        skeleton.object->AddBone(std::move(bone));
    }
    return skeleton.Take();
}

Suit* ReadSuit(CharacterIn& in) {
    CharacterReadGuard<Suit> suit(new Suit);
    PropertyList* props = nullptr;
    if (!in.Name(suit.object->name, kShortNameBuffer) || !in.Int(suit.object->type) ||
        !ReadOptionalProperties(in, props)) {
        return nullptr;
    }
    suit.object->SetProperties(props);
    ReleaseCharacterData(props);
    int32_t count = 0;
    if (!in.Count(count, 2 + 4 + 4)) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        // The skin belongs to the suit before its fields are read, so a failed read releases it
        // together with the suit.
        Skin* skin = suit.object->AddSkin();
        if (!in.Name(skin->boneName, NameLimit(in, true)) || !in.Name(skin->meshName, NameLimit(in, true)) ||
            !in.Int(skin->flags) || !ReadOptionalProperties(in, props)) {
            return nullptr;
        }
        skin->SetProperties(props);
        ReleaseCharacterData(props);
    }
    return suit.Take();
}

// Reads the skill's record and its motions but no keyframes: it keeps motionDataName and the two
// counts, from which CharacterLibrary::LoadKeyframes later sizes and fills the arrays.
Skill* ReadSkill(CharacterIn& in) {
    CharacterReadGuard<Skill> skill(new Skill);
    Skill& s = *skill.object;
    int32_t count = 0;
    if (!in.Name(s.name, kShortNameBuffer) || !in.Name(s.motionDataName, kShortNameBuffer) || !in.Float(s.duration) ||
        !in.Float(s.distance) || !in.Int(s.moving) || !in.Int(s.translationCount) || !in.Int(s.rotationCount) ||
        !in.Count(count, 1 + 4 * 8)) {
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        Motion* m = s.AddMotion();
        PropertyList* props = nullptr;
        int32_t hasEvents = 0;
        if (!in.Name(m->boneName, kShortNameBuffer) || !in.Int(m->frameCount) || !in.Float(m->duration) ||
            !in.Int(m->hasTranslations) || !in.Int(m->hasRotations) || !in.Int(m->firstTranslation) ||
            !in.Int(m->firstRotation) || !ReadOptionalProperties(in, props)) {
            return nullptr;
        }
        m->SetProperties(props);
        ReleaseCharacterData(props);
        if (!in.Int(hasEvents)) return nullptr;
        if (hasEvents != 0) {
            TimePropertyList* events = ReadEventList(in);
            if (events == nullptr) return nullptr;
            m->SetEvents(events);
            events->Release();
        }
    }
    // A motion whose frames lie outside the keyframe arrays fails the skill.
    if (const std::string fault = s.CheckMotions(); !fault.empty()) {
        // Gives the stream a reason of its own, since the reads themselves succeeded;
        // ReadCharacterFile passes it to the report through in.Reason().
        in.Fail("the skill \"" + s.name + "\" has " + fault);
        return nullptr;
    }
    return skill.Take();
}

void WritePropertyList(CharacterOut& out, const PropertyList& list) {
    out.Int(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        out.Name(list.Key(i));
        out.Value(list.Value(i));
    }
}

void WriteEventList(CharacterOut& out, const TimePropertyList& list) {
    out.Int(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        out.Int(list.At(i).time);
        if (list.At(i).list != nullptr) {
            WritePropertyList(out, *list.At(i).list);
        } else {
            // A missing list goes out as a count of 0, because ReadEventList expects a property
            // list after each time. It comes back as an empty list, not as null.
            out.Int(0);
        }
    }
}

void WriteSkeleton(CharacterOut& out, const Skeleton& skeleton) {
    out.Name(skeleton.name);
    // ReadSkeleton reads exactly this many bones, so the count must match what WriteBoneTree
    // reaches from the root.
    out.Int(skeleton.BoneCount());
    WriteBoneTree(out, skeleton.Root());
}

void WriteSuit(CharacterOut& out, const Suit& suit) {
    out.Name(suit.name);
    out.Int(suit.type);
    WriteOptionalProperties(out, suit.Properties());
    out.Int(static_cast<int32_t>(suit.skins.size()));
    for (const auto& skin : suit.skins) {
        out.Name(skin->boneName);
        out.Name(skin->meshName);
        out.Int(skin->flags);
        WriteOptionalProperties(out, skin->Properties());
    }
}

void WriteSkill(CharacterOut& out, const Skill& skill) {
    out.Name(skill.name);
    out.Name(skill.motionDataName);
    out.Float(skill.duration);
    out.Float(skill.distance);
    out.Int(skill.moving);
    out.Int(skill.translationCount);
    out.Int(skill.rotationCount);
    out.Int(static_cast<int32_t>(skill.motions.size()));
    for (const auto& m : skill.motions) {
        out.Name(m->boneName);
        out.Int(m->frameCount);
        out.Float(m->duration);
        out.Int(m->hasTranslations);
        out.Int(m->hasRotations);
        out.Int(m->firstTranslation);
        out.Int(m->firstRotation);
        WriteOptionalProperties(out, m->Properties());
        out.Int(m->Events() != nullptr ? 1 : 0);
        if (m->Events() != nullptr) WriteEventList(out, *m->Events());
    }
}

std::string WriteCharacterFile(const CharacterFileContents& contents, bool text) {
    CharacterTextOut textOut;
    CharacterBinaryOut binaryOut;
    // The cast gives both branches the type CharacterOut&, so out refers to one of the two streams
    // in place. The other one stays unused.
    CharacterOut& out = text ? static_cast<CharacterOut&>(textOut) : binaryOut;
    if (text) {
        // Exactly two lines, because ReadCharacterFile reads past two before the first count.
        textOut.Line("// character file");
        textOut.Line("version 1");
    }
    out.Int(static_cast<int32_t>(contents.skeletons.size()));
    for (const Skeleton* s : contents.skeletons) WriteSkeleton(out, *s);
    out.Int(static_cast<int32_t>(contents.suits.size()));
    for (const Suit* s : contents.suits) WriteSuit(out, *s);
    out.Int(static_cast<int32_t>(contents.skills.size()));
    for (const Skill* s : contents.skills) WriteSkill(out, *s);
    return out.Bytes();
}

bool ReadCharacterFile(std::string_view bytes, bool text, const std::string& folder, const std::string& file,
                       const CharacterFolders& searchList, iCharacterStore& store, CharacterFileContents* kept) {
    CharacterTextIn textIn(bytes);
    CharacterBinaryIn binaryIn(bytes);
    CharacterIn& in = text ? static_cast<CharacterIn&>(textIn) : binaryIn;
    auto fail = [&] {
        ReportUnreadCharacterFile(file, in.Reason());
        return false;
    };
    if (text) {
        std::string header;
        // The words of the header lines are not looked at. A binary file has no header and starts
        // directly with the skeleton count.
        if (!textIn.Line(header, kShortNameBuffer) || !textIn.Line(header, kShortNameBuffer)) return fail();
    }
    int32_t count = 0;
    if (!in.Count(count, 6)) return fail();
    for (int32_t i = 0; i < count; ++i) {
        Skeleton* s = ReadSkeleton(in);
        if (s == nullptr) return fail();
        // Set before the store call, since the store takes over the reference and may release the
        // object at once.
        s->sourceFile = file;
        // The store call stands first so that it runs even when kept is null. The pointer is
        // collected only after a true answer, because otherwise the object is gone.
        if (store.StoreSkeleton(s, folder, file) && kept != nullptr) kept->skeletons.push_back(s);
    }
    if (!in.Count(count, 13)) return fail();
    for (int32_t i = 0; i < count; ++i) {
        Suit* s = ReadSuit(in);
        if (s == nullptr) return fail();
        s->sourceFile = file;
        s->searchList = searchList;
        if (store.StoreSuit(s, folder, file, searchList) && kept != nullptr) kept->suits.push_back(s);
    }
    if (!in.Count(count, 30)) return fail();
    for (int32_t i = 0; i < count; ++i) {
        Skill* s = ReadSkill(in);
        if (s == nullptr) return fail();
        s->sourceFile = file;
        s->searchList = searchList;
        if (store.StoreSkill(s, folder, file, searchList) && kept != nullptr) kept->skills.push_back(s);
    }
    return true;
}

}  // namespace tova
