/*
 * Runs behaviour trees on a stack of frames kept in one byte arena and addressed by offset.
 * PushTree() checks a tree and appends its frame, and Step() then runs nodes, moves the frame to
 * the chosen target, and pops it once that target is a return. Tick() repeats steps until a
 * primitive yields or stops, while RunTree() nests a complete run above a sentinel frame. Both
 * catch the errors thrown by a step and record the code. The same frames can be written to and
 * read from a record stream in several layouts.
 */
#include "simulation/TreeZaz.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "resfile/ReconStream.h"

namespace tova {

namespace {

// The casts make these negative, like the int16_t they are compared with; a plain 0x8000 would be
// 32768 and never match.
constexpr int16_t kFormatFourParams = static_cast<int16_t>(0x8000);
constexpr int16_t kFormatCappedCounts = static_cast<int16_t>(0x8001);
constexpr size_t kMinArena = 512;

// Parameter and local counts of a frame by the tree's format word.
void FrameCounts(const TreeView& tree, uint8_t& params, uint8_t& locals) {
  const int16_t format = tree.FormatWord();
  if (format == kFormatFourParams) {
    params = 4;
    locals = 0;
  } else if (format == kFormatCappedCounts) {
    params = std::min<uint8_t>(tree.ParamCount(), 4);
    locals = std::min<uint8_t>(tree.LocalCount(), 4);
  } else {
    params = tree.ParamCount();
    locals = tree.LocalCount();
  }
}

}  // namespace

// Sentinels and frames without a behavior give an empty view. TreeId() strips the breakpoint bit
// before the lookup.
TreeView TreeStackFrame::Tree() {
  if (tree == nullptr) {
    if (behavior == nullptr || IsSentinel()) return {};
    const TreeView view = behavior->GetTree(TreeId());
    if (!view) return {};
    tree = view.Bytes().data();
    treeBytes = static_cast<uint32_t>(view.Bytes().size());
  }
  return TreeView(std::span<uint8_t>(tree, treeBytes));
}

TreeZaz::TreeZaz() = default;
TreeZaz::~TreeZaz() = default;

// Words are rounded up to a multiple of 4, which is 8 bytes, to keep the next header aligned: 5
// words take 16 bytes after the header.
size_t TreeZaz::FrameSize(int32_t words) {
  const size_t rounded = (static_cast<size_t>(words) + 3) & ~size_t{3};
  return sizeof(TreeStackFrame) + 2 * rounded;
}

// Growing moves the frames to a new block, so pointers to older frames are stale after this call,
// while the offsets in frames_ stay good. used_ moves last, so a std::bad_alloc leaves the
// existing frames intact.
TreeStackFrame& TreeZaz::AppendFrame(int32_t words) {
  const size_t size = FrameSize(words);
  if (used_ + size > capacity_) {
    size_t grown = capacity_ != 0 ? capacity_ * 2 : std::max(size * 2, kMinArena);
    grown = std::max(grown, used_ + size);
    grown = (grown + 7) & ~size_t{7};
    auto store = std::make_unique<uint64_t[]>(grown / 8);
    auto* bytes = reinterpret_cast<uint8_t*>(store.get());
    if (used_ != 0) std::memcpy(bytes, arena_, used_);
    arenaStore_ = std::move(store);
    arena_ = bytes;
    capacity_ = grown;
  }
  frames_.push_back(static_cast<uint32_t>(used_));
  auto* frame = new (arena_ + used_) TreeStackFrame();
  // Popped frames leave their bytes behind, so reused space must be zeroed for locals and
  // unsupplied parameters to start at 0.
  std::memset(arena_ + used_ + sizeof(TreeStackFrame), 0, size - sizeof(TreeStackFrame));
  used_ += size;
  return *frame;
}

void TreeZaz::PopFrame() {
  if (frames_.empty()) return;
  used_ = frames_.back();
  frames_.pop_back();
}

void TreeZaz::ClearFrames() {
  frames_.clear();
  used_ = 0;
}

// The source pointer is kept and read at each push without a source of its own, so its words must
// stay alive.
void TreeZaz::Reserve(int32_t frames, int16_t* defaultSource, int32_t defaultWords) {
  if (frames > 0) frames_.reserve(static_cast<size_t>(frames));
  defaultSource_ = defaultSource;
  defaultWords_ = defaultSource != nullptr ? defaultWords : 0;
}

TreeStackFrame* TreeZaz::FrameAt(int32_t i) {
  if (i < 0 || i >= FrameCount()) return nullptr;
  return FrameAtOffset(frames_[static_cast<size_t>(i)]);
}

// Decoded trees are keyed by the address of their bytes, so they must go before that memory is
// reused, or an old decoding could answer for a new tree.
void TreeZaz::DropTrees() {
  decoded_.clear();
  lastDecoded_ = nullptr;
  stepping_ = nullptr;
  steppingBytes_ = nullptr;
  for (uint32_t offset : frames_) {
    FrameAtOffset(offset)->tree = nullptr;
    FrameAtOffset(offset)->treeBytes = 0;
  }
}

// A false return adds no frame. A null behavior means that of the top frame, which is how a tree
// call stays within its caller's behavior.
bool TreeZaz::PushTree(Behavior* behavior, const int16_t* source, int32_t treeId, int32_t sourceWords) {
  if (behavior == nullptr) {
    TreeStackFrame* top = CurrentFrame();
    if (top == nullptr || top->behavior == nullptr) return false;
    behavior = top->behavior;
  }
  const TreeView tree = behavior->GetTree(treeId);
  if (!tree) return false;
  if (source == nullptr) {
    source = defaultSource_;
    sourceWords = defaultWords_;
  }
  if (source == nullptr) sourceWords = 0;

  int32_t start = 0;
  if (tree.TreeType() == 4) {
    // Before any source exists the start is 0.
    start = sourceWords > 0 ? source[0] : 0;
    // With 5 nodes, a first word of 7 starts at node 4, while -1 is refused below.
    start = std::min(start, tree.NodeCount() - 1);
  }
  if (start < 0 || start >= tree.NodeCount()) return false;

  uint8_t params = 0, locals = 0;
  FrameCounts(tree, params, locals);
  const int16_t stackObject = CurrentFrame() != nullptr ? CurrentFrame()->stackObject : 0;
  try {
    TreeStackFrame& frame = AppendFrame(params + locals);
    frame.treeId = static_cast<uint16_t>(treeId);
    frame.node = static_cast<int16_t>(start);
    frame.stackObject = stackObject;
    frame.localCount = locals;
    frame.paramCount = params;
    frame.primitiveState = 0;
    frame.behavior = behavior;
    frame.tree = tree.Bytes().data();
    frame.treeBytes = static_cast<uint32_t>(tree.Bytes().size());
    // Only what the source holds is copied; the rest, and the locals, are 0.
    const int32_t copied = std::min<int32_t>(params, sourceWords);
    if (copied > 0) std::memcpy(frame.Params(), source, static_cast<size_t>(copied) * 2);
  } catch (const std::bad_alloc&) {
    errorCode_ = kErrStackOverflow;
    OnError(kErrStackOverflow);
    return false;
  }
  return true;
}

// The mark must be cleared before stepping, or Step would come straight back here. A sentinel's
// 0xFFFF also has bit 15 set; clearing it would stop the frame being a sentinel.
int32_t TreeZaz::OnBreakpoint(TreeStackFrame& frame, TreeNode* node) {
  if (!frame.IsSentinel()) frame.treeId = static_cast<uint16_t>(frame.treeId & ~kFrameBreakpoint);
  if (node != nullptr) node->SetBreakpoint(false);
  return Step(false);
}

// An undefined target raises before anything is written, so the frame still points at the failing
// node. A return target is stored as the node too, and the next pass of Step pops the frame.
int32_t TreeZaz::Transition(TreeStackFrame& frame, uint8_t target, bool result) {
  if (target == kTargetUndefined) RaiseObjectError(kErrUndefinedTransition);
  frame.node = target;
  lastResult_ = result;
  lastTarget_ = target;
  frame.primitiveState = 0;
  return kStepGoOn;
}

void TreeZaz::RunDirect(TreeStackFrame& frame, DecodedTree& tree, const DecodedNode* node, bool onward) {
  // The node was counted and checked by the step. A direct primitive only
  // reads and writes words: the frame, its tree and the stack stay as they
  // are, so the next node needs only its own checks.
  int16_t* const params = frame.Params();
  int16_t* const locals = frame.Locals();
  const DirectWords words{{nullptr, tree.Literals(), directTemps_, params, locals},
                          {nullptr, nullptr, directTemps_, params, locals},
                          {0, tree.LiteralCount(), directTempCount_, frame.paramCount, frame.localCount}};
  const DecodedNode* const nodes = tree.Nodes();
  const int32_t limit = iterationLimit_;
  const auto steppable = static_cast<uint32_t>(tree.SteppableCount());
  for (;;) {
    const bool result = node->direct(words, *node) == kPrimTrue;
    const uint8_t target = result ? node->TrueTarget() : node->FalseTarget();
    if (target == kTargetUndefined) RaiseObjectError(kErrUndefinedTransition);
    frame.node = target;
    lastResult_ = result;
    lastTarget_ = target;
    frame.primitiveState = 0;
    if (!onward || target >= steppable) return;
    node = nodes + target;
    // A node without a direct primitive, or whose raw bytes differ from the decoded ones, goes
    // back to Step. It is not counted yet, so Step counts it once.
    if (node->direct == nullptr || !node->Matches(tree.RawNode(target).Bytes())) return;
    if (++iterations_ >= limit) RaiseObjectError(kErrTooManyIterations);
  }
}

// Returns kStepGoOn when the caller should step again. Errors leave as ObjectError, which Tick()
// and RunTree() catch.
int32_t TreeZaz::Step(bool onward) {
  TreeStackFrame* f = CurrentFrame();
  if (f == nullptr) RaiseObjectError(kErrStackUnderflow);
  // Onward, a primitive that moved its frame to another node is followed at
  // once by that node while the frame stays on top where it was.
  for (;;) {
    // A frame without a behavior is dropped without a result. Its caller keeps its node and state,
    // so that node runs again.
    if (f->behavior == nullptr) {
      if (FrameCount() < 2) RaiseObjectError(kErrStackUnderflow);
      PopFrame();
      OnFramePopped();
      return kStepGoOn;
    }
    if (!f->IsSentinel() && (f->treeId & kFrameBreakpoint) != 0) return OnBreakpoint(*f, nullptr);

    const int32_t index = f->node;
    // A node outside this range ends the frame with true or false. The bottom frame has no caller
    // to return to and raises a stack underflow.
    if (index < 0 || index > kMaxTreeNodes - 1) {
      if (index == kTargetTrue || index == kTargetFalse) {
        if (FrameCount() < 2) RaiseObjectError(kErrStackUnderflow);
        PopFrame();
        OnFramePopped();
        lastResult_ = index == kTargetTrue;
        TreeStackFrame& caller = *CurrentFrame();
        // A waiting primitive (or a synchronous run's sentinel) resumes
        // without a transition.
        if (caller.primitiveState != 0) return kStepGoOn;
        // The caller still stands on its call node, which supplies the target for this result. The
        // node is checked again, since the tree may have been fetched anew.
        const TreeView tree = caller.Tree();
        if (!tree.HasNode(caller.node)) RaiseObjectError(kErrNoSuchNode);
        const TreeNode call = tree.Node(caller.node);
        const uint8_t target = lastResult_ ? call.TrueTarget() : call.FalseTarget();
        if (target == kTargetUndefined) RaiseObjectError(kErrUndefinedTransition);
        caller.node = target;
        lastTarget_ = target;
        return kStepGoOn;
      }
      RaiseObjectError(kErrUndefinedTransition);
    }

    if (f->tree == nullptr && !f->Tree()) RaiseObjectError(kErrNoSuchNode);
    DecodedTree& decoded = DecodedFor(*f);
    if (index >= decoded.NodeCount()) RaiseObjectError(kErrNoSuchNode);
    TreeNode node = decoded.RawNode(index);
    if (node.HasBreakpoint()) return OnBreakpoint(*f, &node);

    // With the default limit of 10000, the 10000th node raises before it runs. This ends trees
    // that loop without yielding.
    if (++iterations_ >= iterationLimit_) RaiseObjectError(kErrTooManyIterations);

    const DecodedNode& decodedNode = decoded.Node(index);
    if (decodedNode.direct != nullptr && directTemps_ != nullptr) {
      RunDirect(*f, decoded, &decodedNode, onward);
      if (!onward) return kStepGoOn;
      continue;
    }
    const uint16_t opcode = decodedNode.Opcode();
    if (opcode < kFirstTreeId) {
      const int32_t frameIndex = FrameCount() - 1;
      stepping_ = &decodedNode;
      steppingBytes_ = node.Bytes();
      const int32_t r = RunPrimitive(*f, node);
      stepping_ = nullptr;
      steppingBytes_ = nullptr;
      // No transition is made here, so the frame stays on this node: again re-enters it at once,
      // yield waits for the next tick. Any other value counts as a stop.
      if (r != kPrimFalse && r != kPrimTrue) {
        if (r == kPrimYield) return kStepYielded;
        return r == kPrimAgain ? kStepGoOn : kStepStopped;
      }
      // The primitive may have taken its own frame away (removing the object
      // the frame works on ends the frames that use it): nothing to move on.
      TreeStackFrame* after = FrameAt(frameIndex);
      if (after == nullptr) return kStepGoOn;
      Transition(*after, r == kPrimTrue ? node.TrueTarget() : node.FalseTarget(), r == kPrimTrue);
      // The loop may reuse f only if the frame did not move and the stack is as deep as before.
      if (!onward || after != f || FrameCount() - 1 != frameIndex) return kStepGoOn;
      continue;
    }

    int16_t operands[4];
    // Four operands of 0xFFFF select the default source. If even one is set, all are passed as
    // they stand: 5 and three unset ones arrive as 5, -1, -1, -1.
    bool allUnset = true;
    for (int i = 0; i < 4; ++i) {
      operands[i] = node.Operand(i);
      if (static_cast<uint16_t>(operands[i]) != 0xFFFF) allUnset = false;
    }
    // Read before the push, since f may be stale after it.
    Behavior* behavior = f->behavior;
    if (PushTree(nullptr, allUnset ? nullptr : operands, opcode, 4)) return kStepGoOn;
    if (errorCode_ == kErrStackOverflow) RaiseObjectError(kErrStackOverflow);
    // A missing tree is reported as no such node, an existing one that could not be started as a
    // stack overflow.
    RaiseObjectError(behavior->GetTree(opcode) ? kErrStackOverflow : kErrNoSuchNode);
  }
}

DecodedTree& TreeZaz::DecodeFor(const TreeStackFrame& frame) {
  std::unique_ptr<DecodedTree>& slot = decoded_[frame.tree];
  if (slot == nullptr || slot->Size() != frame.treeBytes)
    slot = std::make_unique<DecodedTree>(frame.tree, frame.treeBytes);
  lastDecoded_ = slot.get();
  return *slot;
}

// An error ends the tick but returns true, like a yield, with the frames left where they were.
bool TreeZaz::Tick() {
  iterations_ = 0;
  const RunningMark running(*this);
  try {
    for (;;) {
      const int32_t r = Step(true);
      if (r == kStepYielded) return true;
      if (r == kStepStopped) return false;
    }
  } catch (const ObjectError& e) {
    errorCode_ = e.code;
    OnError(e.code);
    return true;
  }
}

void TreeZaz::PushSentinel() {
  TreeStackFrame& s = AppendFrame(0);
  s.treeId = kSentinelTreeId;
  s.node = 0;
  // A nonzero state makes Step return to the sentinel without looking for a transition in a tree
  // it does not have.
  s.primitiveState = 1;
}

// Runs a tree to its end above the current stack, unless an error code is pending. A non-null
// source must hold 4 words, as that many may be copied.
bool TreeZaz::RunTree(Behavior* behavior, int16_t stackObject, int32_t treeId, const int16_t* source) {
  if (errorCode_ != 0) return false;
  const RunningMark running(*this);
  try {
    PushSentinel();
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!PushTree(behavior, source, treeId, 4)) {
    PopFrame();
    OnFramePopped();
    return false;
  }
  CurrentFrame()->stackObject = stackObject;
  const bool keptTopLevel = topLevel_;
  const int32_t keptIterations = iterations_;
  topLevel_ = false;
  // The nested run gets a full node budget of its own; the outer count is put back at the end.
  iterations_ = 0;
  bool result = false;
  try {
    while (!CurrentFrame()->IsSentinel()) {
      const int32_t r = Step(true);
      if (r == kStepYielded || r == kStepStopped) RaiseObjectError(kErrCheckTreeBlocked);
    }
    PopFrame();
    OnFramePopped();
    // Returning to the sentinel takes no transition, so lastTarget_ still holds the target that
    // ended the tree.
    result = lastTarget_ == kTargetTrue;
  } catch (const ObjectError& e) {
    // The frames and the sentinel stay on the stack, and this code makes later runs return false
    // until it is cleared.
    errorCode_ = e.code;
    OnError(e.code);
    result = false;
  }
  topLevel_ = keptTopLevel;
  iterations_ = keptIterations;
  return result;
}

bool TreeZaz::RunTreeByName(Behavior* behavior, int16_t stackObject, const std::string& name, const int16_t* source) {
  if (behavior == nullptr) return false;
  const int16_t id = behavior->LocateTree(name);
  return id != 0 && RunTree(behavior, stackObject, id, source);
}

bool TreeZaz::ResetAndPush(Behavior* behavior, int32_t treeId) {
  ClearFrames();
  errorCode_ = 0;
  // Zeros are passed explicitly because null would bring in the default source.
  const int16_t zeros[4] = {0, 0, 0, 0};
  return PushTree(behavior, zeros, treeId, 4);
}

uint16_t TreeZaz::CurrentOpcode() {
  TreeStackFrame* f = CurrentFrame();
  if (f == nullptr) return 0xFFFF;
  const TreeView tree = f->Tree();
  if (!tree.HasNode(f->node)) return 0xFFFF;
  return tree.Node(f->node).Opcode();
}

// Gives the top frame of the run outside any synchronous call. For frames A, B, sentinel, C that
// is B; with a sentinel at the bottom it is null.
TreeStackFrame* TreeZaz::OwnRunTop() {
  int32_t lowestSentinel = -1;
  for (int32_t i = 0; i < FrameCount(); ++i) {
    if (FrameAt(i)->IsSentinel()) {
      lowestSentinel = i;
      break;
    }
  }
  if (lowestSentinel < 0) return CurrentFrame();
  return lowestSentinel == 0 ? nullptr : FrameAt(lowestSentinel - 1);
}

// Only the unbroken run at the top counts: with behaviors X, Y, X, X it gives index 2, not 0.
TreeStackFrame* TreeZaz::BehaviorRunBottom() {
  const int32_t count = FrameCount();
  if (count == 0) return nullptr;
  Behavior* top = CurrentFrame()->behavior;
  int32_t i = count - 1;
  while (i > 0 && FrameAt(i - 1)->behavior == top) --i;
  return FrameAt(i);
}

std::string TreeZaz::FrameTreeName(TreeStackFrame& frame) {
  if (frame.behavior == nullptr) return "No behavior";
  return frame.behavior->GetTreeName(frame.TreeId());
}

bool TreeZaz::Transfer(ReconStream& stream, int32_t version, BehaviorCodec& codec) {
  if (stream.IsReading()) return ReadFrames(stream, version, codec);
  WriteFrames(stream, version, codec);
  return true;
}

void TreeZaz::WriteFrames(ReconStream& stream, int32_t version, BehaviorCodec& codec) {
  // Up to version 10 no frames are stored, 11 to 24 use a fixed layout with 4 parameters, and from
  // 25 each frame carries its own counts. ReadFrames must keep the same field order.
  if (version <= 10) return;
  if (version <= 24) {
    int16_t count = static_cast<int16_t>(FrameCount());
    stream.SerializeShorts(&count, 1);
    for (int32_t i = 0; i < FrameCount(); ++i) {
      TreeStackFrame& f = *FrameAt(i);
      int16_t words[3] = {static_cast<int16_t>(f.TreeId()), f.node, f.stackObject};
      stream.SerializeShorts(words, 3);
      int32_t state = f.primitiveState;
      stream.SerializeLongs(&state, 1);
      int16_t extra = 0;
      stream.SerializeShorts(&extra, 1);
      int16_t params[4] = {};
      // This layout drops locals and parameters past the fourth; absent ones are written as 0.
      for (int p = 0; p < 4 && p < f.paramCount; ++p) params[p] = f.Params()[p];
      stream.SerializeShorts(params, 4);
      Behavior* b = f.behavior;
      codec.Transfer(stream, b);
    }
    return;
  }
  int32_t header[2] = {FrameCount(), static_cast<int32_t>(used_)};
  stream.SerializeLongs(header, 2);
  for (int32_t i = 0; i < FrameCount(); ++i) {
    TreeStackFrame& f = *FrameAt(i);
    if (version >= 26) stream.SerializeShorts(&f.stackObject, 1);
    int16_t id = static_cast<int16_t>(f.TreeId());
    stream.SerializeShorts(&id, 1);
    stream.SerializeShorts(&f.node, 1);
    uint8_t counts[2] = {f.localCount, f.paramCount};
    stream.SerializeBytes(counts, 2);
    stream.SerializeShorts(f.Params(), f.paramCount);
    stream.SerializeShorts(f.Locals(), f.localCount);
    stream.SerializeLongs(&f.primitiveState, 1);
    Behavior* b = f.behavior;
    codec.Transfer(stream, b);
  }
}

bool TreeZaz::ReadFrames(ReconStream& stream, int32_t version, BehaviorCodec& codec) {
  ClearFrames();
  if (version <= 10) return true;
  try {
    if (version <= 24) {
      int16_t count = 0;
      stream.SerializeShorts(&count, 1);
      // 20 bytes is a frame without the codec's part: 6 for three words, 4 for the state, 2 for
      // the extra word, 8 for the parameters.
      if (!stream.CheckCount(count, 20)) return false;
      for (int32_t i = 0; i < count && !stream.Failed(); ++i) {
        int16_t words[3] = {};
        stream.SerializeShorts(words, 3);
        int32_t state = 0;
        stream.SerializeLongs(&state, 1);
        int16_t extra = 0;
        stream.SerializeShorts(&extra, 1);
        int16_t params[4] = {};
        stream.SerializeShorts(params, 4);
        Behavior* b = nullptr;
        codec.Transfer(stream, b);
        TreeStackFrame& f = AppendFrame(4);
        f.treeId = static_cast<uint16_t>(words[0]);
        f.node = words[1];
        f.stackObject = words[2];
        f.primitiveState = state;
        f.paramCount = 4;
        f.behavior = b;
        std::memcpy(f.Params(), params, sizeof(params));
      }
    } else {
      // The frame count is held against 10 bytes each, the least a frame takes: id 2, node 2,
      // counts 2 and state 4.
      int32_t header[2] = {};
      stream.SerializeLongs(header, 2);
      // The stored arena size is not trusted: the arena grows to what the
      // frames read need.
      if (!stream.CheckCount(header[0], 10)) return false;
      for (int32_t i = 0; i < header[0] && !stream.Failed(); ++i) {
        int16_t stackObject = 0, id = 0, node = 0;
        if (version >= 26) stream.SerializeShorts(&stackObject, 1);
        stream.SerializeShorts(&id, 1);
        stream.SerializeShorts(&node, 1);
        uint8_t counts[2] = {};
        stream.SerializeBytes(counts, 2);
        if (stream.Failed() || !stream.CheckCount(counts[0] + counts[1], 2)) break;
        TreeStackFrame& f = AppendFrame(counts[0] + counts[1]);
        f.treeId = static_cast<uint16_t>(id);
        f.node = node;
        f.stackObject = stackObject;
        // The counts must be set before the words are read, because Locals() finds its place from
        // paramCount.
        f.localCount = counts[0];
        f.paramCount = counts[1];
        stream.SerializeShorts(f.Params(), f.paramCount);
        stream.SerializeShorts(f.Locals(), f.localCount);
        stream.SerializeLongs(&f.primitiveState, 1);
        Behavior* b = nullptr;
        codec.Transfer(stream, b);
        // The codec may not grow the arena, but refetch to be safe.
        FrameAt(FrameCount() - 1)->behavior = b;
      }
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes a failed stream, so the cleanup below empties the stack
    // instead of leaving half of it.
    stream.Fail();
  }
  if (stream.Failed()) {
    ClearFrames();
    return false;
  }
  return true;
}

void OneBehaviorCodec::Transfer(ReconStream& stream, Behavior*& b) {
  // When reading, the stream overwrites this mark. A value other than 1 gives a null behavior, and
  // Step drops such a frame if another lies below it.
  int16_t mark = b == behavior ? 1 : 0;
  stream.SerializeShorts(&mark, 1);
  if (stream.IsReading()) b = mark == 1 ? behavior : nullptr;
}

}  // namespace tova
