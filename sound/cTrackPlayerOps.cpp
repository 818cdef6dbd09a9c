// The instruction set of cTrackPlayer (see cTrackOpcodes.h for the table).
#include <cstdlib>

#include "sound/cHitEngine.h"
#include "sound/cHitList.h"
#include "sound/cSampleChannel.h"
#include "sound/cTrackOpcodes.h"
#include "sound/cTrackPlayer.h"

namespace {

struct BinaryOp {
    uint8_t op;
    const char* dest;
    const char* src;
};

// Two-register opcodes that write dest from dest and src.
constexpr BinaryOp kBinaryOps[] = {
    {kTrackCmdAdd, "Add lDestReg", "Add lSrcReg"},         {kTrackCmdSub, "Sub lDestReg", "Sub lSrcReg"},
    {kTrackCmdDiv, "Div lDestReg", "Div lSrcReg"},         {kTrackCmdMul, "Mul lDestReg", "Mul lSrcReg"},
    {kTrackCmdLess, "Less lDestReg", "Less lSrcReg"},      {kTrackCmdGreater, "Greater lDestReg", "Greater lSrcReg"},
    {kTrackCmdAnd, "And lDestReg", "And lSrcReg"},         {kTrackCmdNand, "Nand lDestReg", "Nand lSrcReg"},
    {kTrackCmdOr, "Or lDestReg", "Or lSrcReg"},            {kTrackCmdNor, "Nor lDestReg", "Nor lSrcReg"},
    {kTrackCmdXor, "Xor lDestReg", "Xor lSrcReg"},
};

struct WaitOp {
    uint8_t op;
    const char* first;
    const char* second;
};

constexpr WaitOp kWaitOps[] = {
    {kTrackCmdWaitEq, "WaitEq Src", "WaitEq Dest"},       {kTrackCmdWaitNe, "WaitNe Dest", "WaitNe Src"},
    {kTrackCmdWaitGt, "WaitGt Dest", "WaitGt lDestRegNum"}, {kTrackCmdWaitLt, "WaitLt Dest", "WaitLt lDestRegNum"},
    {kTrackCmdWaitGe, "WaitGe Dest", "WaitGe lDestRegNum"}, {kTrackCmdWaitLe, "WaitLe Dest", "WaitLe lDestRegNum"},
};

// Keeps the low 32 bits, so results wrap in two's complement: 2147483647 + 1 becomes -2147483648.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

void cTrackPlayer::Execute(uint8_t op) {
    // Not null here: without an engine no program can be found, so mIp.bank stays null and
    // FetchByte fails before this call.
    cHitEngine& engine = *mpEngine;
    const auto reg = [this](const char* operand) { return FetchRegister(operand); };

    // These opcodes are handled ahead of the switch because they share one shape: fetch both
    // registers, read both variables and store the result through Write, which also sets the flags
    // from it.
    for (const BinaryOp& binary : kBinaryOps) {
        if (binary.op != op) continue;
        // Separate statements fix the order of the two fetches, which must follow the bytes of the
        // instruction; as arguments of one call their order would be unspecified.
        const int32_t dest = reg(binary.dest);
        const int32_t src = reg(binary.src);
        const int64_t a = GetVar(dest);
        const int64_t b = GetVar(src);
        int64_t result = 0;
        switch (op) {
            case kTrackCmdAdd: result = a + b; break;
            case kTrackCmdSub: result = a - b; break;
            case kTrackCmdDiv:
                // Checked before the division and the write, so dest keeps its value. In 64 bits
                // -2147483648 / -1 is a plain division whose result then wraps; -7 / 2 gives -3.
                if (b == 0) FailOp(binary.src);
                result = a / b;
                break;
            case kTrackCmdMul: result = a * b; break;
            case kTrackCmdLess: result = a < b; break;
            case kTrackCmdGreater: result = a > b; break;
            // The same comparison as Greater: not a bitwise or logical and.
            case kTrackCmdAnd: result = a > b; break;
            // Nand and Nor take their operands as truth values and give 0 or 1, while Or and Xor
            // work on bits: 6 and 3 give Nand 0, Or 7, Nor 0 and Xor 5.
            case kTrackCmdNand: result = !(a != 0 && b != 0); break;
            case kTrackCmdOr: result = a | b; break;
            case kTrackCmdNor: result = a == 0 && b == 0; break;
            case kTrackCmdXor: result = a ^ b; break;
            default: break;
        }
        Write(dest, Wrap(result));
        return;
    }
    for (const WaitOp& wait : kWaitOps) {
        if (wait.op != op) continue;
        const int32_t a = GetVar(reg(wait.first));
        const int32_t b = GetVar(reg(wait.second));
        bool holds = false;
        switch (op) {
            case kTrackCmdWaitEq: holds = a == b; break;
            case kTrackCmdWaitNe: holds = a != b; break;
            case kTrackCmdWaitGt: holds = a > b; break;
            case kTrackCmdWaitLt: holds = a < b; break;
            case kTrackCmdWaitGe: holds = a >= b; break;
            default: holds = a <= b; break;
        }
        // The wait polls: the instruction runs again two ticks later with the registers read anew,
        // until the comparison holds and control passes on. The waiting track's flags are not
        // touched by the comparison.
        if (!holds) RepeatIn(2);
        return;
    }

    switch (op) {
        case kTrackCmdNoteOn: {
            const int32_t note = GetVar(reg("NoteOn Note"));
            const int32_t duration = GetVar(reg("NoteOn Duration"));
            // The duration counts in ticks from now: at tick 1000 with 50, Tick ends the note at
            // 1050 or the first tick after.
            mNoteOff = engine.Now() + static_cast<uint32_t>(duration);
            PlayNote(note);
            return;
        }
        case kTrackCmdNoteOnByte:
            PlayNote(FetchByte());
            return;
        case kTrackCmdNoteOff:
            FetchByte();
            if (mpChannel) mpChannel->NoteOff();
            return;
        case kTrackCmdLoadb: {
            const int32_t dest = reg("Loadb");
            // A refused write stops the track here, whereas Loadl goes through Write, which
            // ignores the result.
            if (!SetVar(dest, FetchByte(), false)) Fail("Could not set register");
            return;
        }
        case kTrackCmdLoadl: {
            const int32_t dest = reg("Loadl");
            Write(dest, FetchLong());
            return;
        }
        case kTrackCmdSet: {
            const int32_t dest = reg("Set Dest");
            Write(dest, GetVar(reg("Set Src")));
            return;
        }
        case kTrackCmdCall: {
            const int32_t index = FetchLong();
            if (mCallStack.size() >= kMaxCallDepth) Fail("TRACK ERROR: kTrackCmdCall stack full");
            // Taken after the operand was read, so it points at the instruction behind the Call,
            // and before JumpTo overwrites mIp. It is pushed only once the jump has succeeded.
            const Pointer back = mIp;
            JumpTo(static_cast<uint32_t>(index));
            mCallStack.push_back(back);
            return;
        }
        case kTrackCmdReturn:
        case kTrackCmdReturn2:
            // A return outside a call ends the program; Stop fades a sounding channel out instead
            // of cutting it.
            if (mCallStack.empty()) {
                Stop();
                return;
            }
            mIp = mCallStack.back();
            mCallStack.pop_back();
            return;
        case kTrackCmdWait:
            // A wait of 0 leaves the next instruction due in this same tick, where it counts
            // towards kMaxInstructionsPerTick.
            mWaitUntil = engine.Now() + static_cast<uint32_t>(GetVar(reg("Wait")));
            return;
        case kTrackCmdWaitSamp:
            if (mpChannel && mpChannel->IsRunning()) RepeatIn(2);
            return;
        case kTrackCmdJump:
            JumpTo(static_cast<uint32_t>(FetchLong()));
            return;
        case kTrackCmdTest:
            SetFlags(GetVar(reg("Test")));
            return;
        case kTrackCmdNop:
        case kTrackCmdNop2:
        case kTrackCmdNop3:
            return;
        case kTrackCmdCmp: {
            const int32_t a = GetVar(reg("Cmp Dest"));
            const int32_t b = GetVar(reg("Cmp Src"));
            // Compared directly instead of by the sign of a difference, which could overflow for
            // values far apart. 5 against 3 sets mbPositive and clears the other two.
            mbZero = a == b;
            mbPositive = a > b;
            mbNegative = a < b;
            return;
        }
        case kTrackCmdNot: {
            const int32_t dest = reg("Not lDestReg");
            Write(dest, GetVar(dest) == 0 ? 1 : 0);
            return;
        }
        case kTrackCmdRand: {
            const int32_t dest = reg("Rand lDestReg");
            const int64_t low = GetVar(reg("Rand lMinReg"));
            const int64_t high = GetVar(reg("Rand lMaxReg"));
            // Equal bounds are refused too: high - low - 1 would be -1 and turn into 4294967295 in
            // the cast. Bounds of 1 and 6 hand 4 to Next.
            if (high <= low) FailOp("Rand lMaxReg");
            Write(dest, Wrap(low + engine.Random().Next(static_cast<uint32_t>(high - low - 1))));
            return;
        }
        case kTrackCmdAbs: {
            const int32_t dest = reg("Rand lDestReg");
            // Widened first, as the absolute value of -2147483648 does not fit in 32 bits; Wrap
            // turns it back into the same negative number.
            Write(dest, Wrap(std::llabs(int64_t(GetVar(dest)))));
            return;
        }
        case kTrackCmdEnd:
            Stop();
            return;
        case kTrackCmdAssert:
            GetVar(reg("Assert lDestReg"));
            Stop();
            return;
        case kTrackCmdGetVar: {
            const int32_t dest = reg("GetVar lMaxReg");
            // Two reads: the source register holds the id of the variable wanted. With 19 in
            // register 5, a GetVar with dest 6 and source 5 copies variable 19 into 6.
            Write(dest, GetVar(GetVar(reg("GetVar lSrcReg"))));
            return;
        }
        case kTrackCmdLoop:
            // There is one mark and no count: a later SetLoop replaces it, and the program repeats
            // until a jump, a return or a stop leaves the loop.
            mIp = mLoop;
            return;
        case kTrackCmdSetLoop:
            mLoop = mIp;
            return;
        case kTrackCmdCallback:
            GetVar(reg("Callback lRegId1"));
            GetVar(reg("Callback lRegId2"));
            return;
        case kTrackCmdSmartAdd: {
            const int32_t id = GetVar(reg("SmartAdd lSrcReg"));
            CurrentList()->Add(static_cast<uint32_t>(id));
            return;
        }
        case kTrackCmdSmartRemove: {
            const int32_t id = GetVar(reg("SmartRemove lSrcReg"));
            CurrentList()->Remove(static_cast<uint32_t>(id));
            return;
        }
        case kTrackCmdSmartClear:
            CurrentList()->Clear();
            return;
        case kTrackCmdSmartSetCrit: {
            const int32_t count = GetVar(reg("SmartSetCrit lSrcReg"));
            CurrentList()->SetKeepOut(static_cast<uint32_t>(count));
            return;
        }
        case kTrackCmdSmartChoose: {
            const int32_t dest = reg("SmartChoose Dest");
            cHitList* list = CurrentList();
            // A list whose entries are all among the recent ones still goes to Pick; it fails here
            // when it has neither kind.
            if (list->Available().empty() && list->Recent().empty()) Fail("Attempt to choose from empty track list");
            Write(dest, static_cast<int32_t>(list->Pick(engine.Random())));
            return;
        }
        case kTrackCmdMin:
        case kTrackCmdMax: {
            const int32_t dest = reg(op == kTrackCmdMin ? "Min lDestReg" : "Max lDestReg");
            const int32_t bound = FetchLong();
            const int32_t value = GetVar(dest);
            // Min caps the variable at the bound and Max raises it to the bound: 900 with a bound
            // of 512 becomes 512 under Min and stays 900 under Max.
            Write(dest, op == kTrackCmdMin ? std::min(value, bound) : std::max(value, bound));
            return;
        }
        case kTrackCmdInc:
        case kTrackCmdDec: {
            const int32_t dest = reg(op == kTrackCmdInc ? "Inc Dest" : "Dec Dest");
            Write(dest, Wrap(int64_t(GetVar(dest)) + (op == kTrackCmdInc ? 1 : -1)));
            return;
        }
        case kTrackCmdPrintReg:
            GetVar(reg("PrintReg lSrcReg"));
            return;
        case kTrackCmdPlayTrack:
        case kTrackCmdKillTrack: {
            const bool play = op == kTrackCmdPlayTrack;
            const char* operand = play ? "PlayTrack Src" : "KillTrack Src";
            const int32_t id = GetVar(reg(operand));
            // Ids of 0 or below are not looked up and fail like an unknown one.
            cISoundObject* other = id > 0 ? engine.GetObject(static_cast<uint32_t>(id)) : nullptr;
            if (!other) FailOp(operand);
            if (!play) {
                other->Kill();
                return;
            }
            // Held so that the object outlives the calls below, whatever they release.
            other->AddRef();
            other->StartAndActivate(GetLocal(1), GetLocal(2), GetLocal(3));
            // Comes after the start, since a track that starts afresh reloads its bank 17..47,
            // which would wipe the value.
            other->SetVar(47, GetVar(47), false);
            other->Release();
            return;
        }
        case kTrackCmdSharedNoteOn:
            if (cSampleChannel* shared = engine.SharedChannel()) shared->NoteOn(0);
            return;
        case kTrackCmdSharedPitch:
        case kTrackCmdSharedPitch2:
        case kTrackCmdSharedPitch3: {
            const int32_t cents = op == kTrackCmdSharedPitch ? 3600 : op == kTrackCmdSharedPitch2 ? 4100 : 4624;
            if (cSampleChannel* shared = engine.SharedChannel()) shared->SetPitch(cents);
            return;
        }
        case kTrackCmdJumpEq:
        case kTrackCmdJumpNe:
        case kTrackCmdJumpGt:
        case kTrackCmdJumpLt:
        case kTrackCmdJumpGe:
        case kTrackCmdJumpLe: {
            // Read even when the jump is not taken, as mIp must move past the four bytes.
            const uint32_t index = static_cast<uint32_t>(FetchLong());
            bool taken = false;
            // The flags come from the last Cmp, Test or variable write, and a fade step in Tick
            // writes them too. After a Cmp of 5 with 3, JumpNe, JumpGt and JumpGe are taken.
            switch (op) {
                case kTrackCmdJumpEq: taken = mbZero; break;
                case kTrackCmdJumpNe: taken = !mbZero; break;
                case kTrackCmdJumpGt: taken = mbPositive && !mbZero; break;
                case kTrackCmdJumpLt: taken = mbNegative && !mbZero; break;
                case kTrackCmdJumpGe: taken = mbPositive || mbZero; break;
                default: taken = mbNegative || mbZero; break;
            }
            if (taken) JumpTo(index);
            return;
        }
        case kTrackCmdSmartSetList: {
            const int32_t id = GetVar(reg("SmartSetList lSrcReg"));
            // 0 selects the track's own list. An unknown id fails before mCurrentList changes.
            if (id != 0 && !engine.GetHitList(static_cast<uint32_t>(id))) Fail("Undefined Hit List");
            mCurrentList = static_cast<uint32_t>(id);
            return;
        }
        case kTrackCmdSeqGroupKill:
        case kTrackCmdSeqGroupReturn:
        case kTrackCmdSeqGroupReturn2: {
            const bool kill = op == kTrackCmdSeqGroupKill;
            const char* operand = kill ? "SeqGroupKill Src" : "SeqGroupReturn lSrcReg";
            const int32_t group = GetVar(reg(operand));
            if (group < 1 || group > cHitEngine::kSequenceGroups) FailOp(operand);
            const uint32_t me = GetTarget()->GetId();
            const uint32_t current = engine.GetSequenceGroup(group);
            // A kill can take several passes. The first claims the group and starts the old
            // track's fade; later ones come in here through RepeatIn. Without mGroupFading a
            // repeat would find current == me below and go on without ending the old track.
            if (kill && mGroupFading != 0) {
                // Back to wait for the track this one fades: killed once silent.
                // A newer track that took the group meanwhile fades this one;
                // waiting on, this would kill the music that replaced it.
                cISoundObject* fading = current == me ? engine.GetObject(mGroupFading) : nullptr;
                mGroupFading = 0;
                if (!fading || !fading->IsRunning()) return;
                if (fading->GetVar(19) != 0 && fading->GetVar(45) && fading->GetVar(41) == 19) {
                    mGroupFading = fading->GetId();
                    RepeatIn(2);
                    return;
                }
                // Kills the old track only if it is silent; if its fade was switched off or turned
                // to another variable before that, it plays on.
                if (fading->GetVar(19) == 0) fading->Kill();
                return;
            }
            // The claim comes before the fade, so that a newer track finds this one as the holder
            // and a repeat can tell whether it still is.
            engine.SetSequenceGroup(group, me);
            if (current == 0 || current == me) return;
            if (!kill) {
                Kill();
                return;
            }
            cISoundObject* other = engine.GetObject(current);
            if (!other) FailOp(operand);
            if (other->GetVar(19) != 0) {
                // A volume fade already under way keeps its own end and speed. Otherwise a step of
                // 200 takes 1024 to 0 in six ticks.
                if (!(other->GetVar(45) && other->GetVar(41) == 19)) {
                    other->SetVar(40, 0, true);
                    other->SetVar(41, 19, true);
                    other->SetVar(42, 200, true);
                    other->SetVar(45, 1, true);
                }
                mGroupFading = current;
                RepeatIn(2);
            } else {
                other->Kill();
            }
            return;
        }
        case kTrackCmdGetSrcParam: {
            const int32_t dest = reg("KillTrack Dest");
            const int32_t source = GetVar(reg("KillTrack Src"));
            const int32_t param = GetVar(reg("KillTrack Parm"));
            int32_t value = 0;
            if (!engine.GetSourceParam(static_cast<uint32_t>(source), param, value))
                Fail("Illegal source parameter request");
            Write(dest, value);
            return;
        }
        case kTrackCmdSeqGroupTrackId: {
            // The source register comes first here and dest second, unlike in Set and GetVar. A
            // group that holds no track writes 0.
            const int32_t group = GetVar(reg("SeqGroupTrackId lSrcReg"));
            const int32_t dest = reg("SeqGroupTrackId lSrcReg");
            if (group < 1 || group > cHitEngine::kSequenceGroups) FailOp("SeqGroupTrackId lSrcReg");
            Write(dest, static_cast<int32_t>(engine.GetSequenceGroup(group)));
            return;
        }
        // This opcode and the next two choose the side by the call they use: GetLocal and SetLocal
        // keep to this track, while GetVar and SetVar go to the target named by variable 53.
        // Without a target all three copy between the track's own variables.
        case kTrackCmdSetLocalLocal: {
            const int32_t dest = reg("SetLocalLocal Dest");
            SetLocal(dest, GetLocal(reg("SetLocalLocal Src")), false);
            return;
        }
        case kTrackCmdSetLocalTarget: {
            const int32_t dest = reg("SetLocalTarget Dest");
            SetVar(dest, GetLocal(reg("SetLocalTarget Src")), false);
            return;
        }
        case kTrackCmdSetTargetLocal: {
            const int32_t dest = reg("SetTargetLocal Dest");
            SetLocal(dest, GetVar(reg("SetTargetLocal Src")), false);
            return;
        }
        // Catches numbers that have no instruction, such as 0, 10 and 83, so a program that runs
        // into stray data is stopped.
        default:
            Fail("Illegal Instruction");
    }
}
