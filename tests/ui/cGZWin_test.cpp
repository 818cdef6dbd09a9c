/*
 * Exercises the window tree through a root window and probe children that record what they
 * receive: sibling order, the moved flag, hit testing, focus, adding and refusing children,
 * coordinates and draw buffers, message dispatch, dragging and rectangle fitting. Tests add probes
 * with Add, change the tree by direct calls or by mouse input sent through Route, and then read
 * the state back from the window or the manager. Positions are relative to the parent, so the
 * expected screen values are sums along the chain of parents. Many steps build on the tree left by
 * the step before, so their order matters.
 */
#include "WinTestHarness.h"

#include <functional>

#include "framework/cGZFrameWork.h"

using tova_test::ProbeWin;
using tova_test::WinTest;

namespace {

class WindowTree : public WinTest {};

// Front to back: index 0 is the topmost sibling.
std::vector<cGZWin*> Order(cGZWin* parent) { return parent->GetChildren(); }

TEST_F(WindowTree, NewAndRaisedChildrenGoBehindTheStayOnTopBlock) {
    ProbeWin* top1 = Add(root, 0, 0, 10, 10);
    top1->SetFlag(kGZWinStayOnTop, true);
    ProbeWin* a = Add(root, 0, 0, 10, 10);
    ProbeWin* top2 = new ProbeWin;
    // Set before AddChild, so the window already counts as stay-on-top when its place is chosen;
    // top1 got the flag while it was the only child.
    top2->SetFlag(kGZWinStayOnTop, true);
    ASSERT_TRUE(root->AddChild(top2));
    // A stay-on-top child added later still lands behind the existing block.
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{top1, top2, a}));
    ProbeWin* b = Add(root, 0, 0, 10, 10);
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{top1, top2, b, a}));
    // The front for an ordinary window is the first place after top1 and top2, so a lands at index
    // 2, ahead of b.
    EXPECT_TRUE(a->BringToFront());
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{top1, top2, a, b}));
    // Not reorderable: stays where it is.
    b->SetFlag(kGZWinReorderable, false);
    EXPECT_FALSE(b->BringToFront());
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{top1, top2, a, b}));
}

TEST_F(WindowTree, MoveChildToBottomAndAbove) {
    ProbeWin* a = Add(root, 0, 0, 10, 10);
    ProbeWin* b = Add(root, 0, 0, 10, 10);
    ProbeWin* c = Add(root, 0, 0, 10, 10);
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{c, b, a}));
    c->SetFlag(kGZWinReorderable, false);
    EXPECT_TRUE(root->MoveChildToBottom(c));  // no reorderable test
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{b, a, c}));
    // Only the window being moved is tested for the flag: further down, a may be placed above c
    // although c is not reorderable.
    EXPECT_FALSE(root->MoveChildAbove(c, b));  // c is not reorderable
    EXPECT_TRUE(root->MoveChildAbove(a, b));
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{a, b, c}));
    // Above means anywhere in front, not directly in front: a stays at index 0 with b between it
    // and c.
    EXPECT_TRUE(root->MoveChildAbove(a, c));  // already above: nothing changes
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{a, b, c}));
    EXPECT_FALSE(root->MoveChildAbove(a, a));
    // The pointer b is used below only as a value to look up among the children; it must not be
    // dereferenced any more.
    mgr->DestroyWin(b);
    EXPECT_FALSE(root->MoveChildAbove(a, b));  // dead sibling
    EXPECT_EQ(Order(root), (std::vector<cGZWin*>{a, c}));
}

// A window that changes place on the screen, its own or its parent's move,
// or its place among its siblings, says so until the flag is spent; showing,
// hiding, adding and removing invalidate the parent instead.
TEST_F(WindowTree, AMoveOnTheScreenOrAmongSiblingsMarksTheWindowMoved) {
    ProbeWin* parent = Add(root, 10, 10, 110, 110);
    ProbeWin* child = Add(parent, 5, 5, 25, 25);
    ProbeWin* other = Add(parent, 30, 30, 40, 40);
    EXPECT_TRUE(child->HasMoved()) << "new on the screen";
    // The flag stays set until ClearMoved, so without this a row would still show the moves of the
    // row before it.
    const auto spend = [&] {
        for (cGZWin* w : {static_cast<cGZWin*>(parent), static_cast<cGZWin*>(child), static_cast<cGZWin*>(other)})
            w->ClearMoved();
    };
    struct Row {
        const char* what;
        std::function<void()> change;
        bool parentMoved, childMoved, otherMoved;
    };
    // The rows run in this order on one tree. The other window was added last and starts in front;
    // lowering it puts the child in front, which is why putting the child above changes nothing
    // and putting the other above marks only the other. A raise marks the window even when it is
    // in front already.
    const Row rows[] = {
        {"the same area again", [&] { child->SetArea(5, 5, 25, 25); }, false, false, false},
        {"the child moved", [&] { child->SetArea(6, 5, 26, 25); }, false, true, false},
        {"the child resized", [&] { child->SetArea(6, 5, 27, 25); }, false, true, false},
        {"the parent moved", [&] { parent->SetArea(12, 10, 112, 110); }, true, true, true},
        // Raising a window raises its parent among its own siblings too.
        {"the other raised", [&] { parent->MoveChildToTop(other); }, true, false, true},
        {"the other lowered", [&] { parent->MoveChildToBottom(other); }, false, false, true},
        {"the child put above", [&] { parent->MoveChildAbove(child, other); }, false, false, false},
        {"the other put above", [&] { parent->MoveChildAbove(other, child); }, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        spend();
        row.change();
        EXPECT_EQ(parent->HasMoved(), row.parentMoved);
        EXPECT_EQ(child->HasMoved(), row.childMoved);
        EXPECT_EQ(other->HasMoved(), row.otherMoved);
    }
    // Drawn first, so that the dirty state seen after Hide does not come from the rows above.
    parent->Update(true);
    child->Hide();
    EXPECT_TRUE(parent->IsDirty()) << "hiding a child invalidates its parent";
}

// The upper window covers 20 to 40 on the screen and is painted only in its local columns 0 to 9.
// Screen x 25 is local 5, a painted pixel, and x 35 is local 15, a transparent one, so the second
// point belongs to the window below. Without the pixel test the whole rectangle counts again.
TEST_F(WindowTree, FindWinAtFallsThroughATransparentPixelOfAPixelTestedWindow) {
    ProbeWin* under = Add(root, 10, 10, 60, 60);
    auto* over = Add<ProbeWin>(root, 20, 20, 40, 40);
    over->SetFlag(kGZWinColorKeyed, true);
    over->SetFlag(kGZWinPixelHitTest, true);
    over->SetOwnBuffer(true);  // filled with the transparent colour
    over->GetOwnBuffer()->FillRect4(GZScreenColor(1, 2, 3), 0, 0, 10, 20);
    EXPECT_EQ(root->FindWinAt(25, 25), over);    // left half painted
    EXPECT_EQ(root->FindWinAt(35, 25), under);   // right half transparent
    // Where no child lies under the point the root itself is the answer; a point outside the root
    // gives null.
    EXPECT_EQ(mgr->FindWinAt(5, 5), root);
    EXPECT_EQ(root->FindWinAt(700, 5), nullptr);
    over->SetFlag(kGZWinPixelHitTest, false);
    EXPECT_EQ(root->FindWinAt(35, 25), over);
    over->Hide();
    EXPECT_EQ(root->FindWinAt(25, 25), under);
}

TEST_F(WindowTree, HidingTheFocusWindowHandsTheFocusToItsParent) {
    ProbeWin* panel = Add(root, 0, 0, 100, 100);
    ProbeWin* field = Add(panel, 5, 5, 50, 20);
    field->Focus();
    ASSERT_EQ(mgr->GetFocus(), field);
    // Drops the messages from setting up the focus, so the counts below cover the Hide alone.
    field->messages.clear();
    panel->messages.clear();
    field->Hide();
    EXPECT_EQ(mgr->GetFocus(), panel);
    EXPECT_EQ(field->CountOf(kGZMsgFocusLost), 1);
    EXPECT_EQ(panel->CountOf(kGZMsgFocusGained), 1);
    // A window that never takes the focus leaves it where it is.
    field->Show();
    field->SetFlag(kGZWinNoFocus, true);
    // The answer is the panel, which holds the focus before and after the refused call.
    EXPECT_EQ(field->Focus(), panel);
    EXPECT_EQ(mgr->GetFocus(), panel);
}

TEST_F(WindowTree, AddChildRefusedByInitLeavesNoParent) {
    auto* child = new ProbeWin;
    // Makes the probe refuse its initialisation, so AddChild has to undo the link to the parent
    // that it was making.
    child->failInit = true;
    EXPECT_FALSE(root->AddChild(child));
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_FALSE(root->AddChild(nullptr));
    // A refused child is in no child list, so the test has to destroy it itself.
    mgr->DestroyWin(child);
}

TEST_F(WindowTree, FirstChildOfTheFocusWindowTakesTheFocusAndInheritsAlwaysRedraw) {
    // Must be set before the children are added, since they pick the flag up on joining.
    root->SetAlwaysRedraw(true);
    ProbeWin* a = Add(root, 0, 0, 10, 10);
    EXPECT_EQ(mgr->GetFocus(), a);
    EXPECT_TRUE(a->TestFlag(kGZWinAlwaysRedraw));
    ProbeWin* b = Add(root, 0, 0, 10, 10);
    // The focus has moved on to the first child, so the root is no longer the focus window and the
    // second child does not take it.
    EXPECT_EQ(mgr->GetFocus(), a);
    EXPECT_TRUE(b->TestFlag(kGZWinAlwaysRedraw));
}

TEST_F(WindowTree, AreasBufferAreasAndLocalToGlobal) {
    ProbeWin* panel = Add(root, 100, 50, 300, 250);
    ProbeWin* inner = Add(panel, 10, 20, 60, 40);
    ProbeWin* leaf = Add(inner, 5, 5, 15, 15);
    // 100 + 10 + 5 = 115 across and 50 + 20 + 5 = 75 down; the local point (1, 2) then becomes
    // (116, 77).
    EXPECT_EQ(leaf->GetScreenArea().left, 115);
    EXPECT_EQ(leaf->GetScreenArea().top, 75);
    int32_t x = 1, y = 2;
    leaf->LocalToGlobal(x, y);
    EXPECT_EQ(x, 116);
    EXPECT_EQ(y, 77);
    // Without own buffers everything draws into the root's buffer.
    EXPECT_EQ(leaf->GetDrawBuffer(), root->GetOwnBuffer());
    EXPECT_EQ(leaf->GetBufferArea().left, 115);
    // With one on the panel, the panel's subtree draws into it.
    panel->SetFlag(kGZWinWantsOwnBuffer, true);
    ASSERT_NE(panel->GetOwnBuffer(), nullptr);
    EXPECT_EQ(leaf->GetDrawBuffer(), panel->GetOwnBuffer());
    // Measured from the window that owns the buffer: 10 + 5 = 15 and 20 + 5 = 25, without the
    // panel's own 100 and 50.
    EXPECT_EQ(leaf->GetBufferArea().left, 15);
    EXPECT_EQ(leaf->GetBufferArea().top, 25);
    EXPECT_EQ(panel->GetTargetArea().left, 100);
    panel->SetArea(0, 0, 20, 30);  // resized: the buffer follows
    EXPECT_EQ(panel->GetOwnBuffer()->Width(), 20);
    panel->Hide();  // the buffer lives while the window is visible
    EXPECT_EQ(panel->GetOwnBuffer(), nullptr);
    // With the panel's buffer gone, the leaf's search up its parents ends at the root's buffer
    // again.
    EXPECT_EQ(leaf->GetDrawBuffer(), root->GetOwnBuffer());
}

TEST_F(WindowTree, DispatchDoubleClicksCtrlLettersAndForwarding) {
    ProbeWin* panel = Add(root, 100, 100, 300, 300);
    // Both probes decline input, so the click travels from the button to the panel and the call as
    // a whole answers false.
    panel->consumes = false;
    auto* button = Add<ProbeWin>(panel, 10, 20, 50, 40);
    button->consumes = false;
    // A double click reaches the single-click handler, and unconsumed input
    // passes up with the point made relative to the parent.
    EXPECT_FALSE(button->DoMessage({kGZMsgLButtonDblClk, 3, 4, 0}));
    EXPECT_EQ(button->lastDown, std::make_pair(3, 4));
    // The button sits at (10, 20) in the panel, so (3, 4) becomes (13, 24).
    EXPECT_EQ(panel->lastDown, std::make_pair(13, 24));

    struct Clip : ProbeWin {
        std::string log;
        // The comma operator logs first and then yields true, so each handler counts as having
        // consumed its input.
        bool OnCopy() override { return log += "copy ", true; }
        bool OnPaste() override { return log += "paste ", true; }
        bool OnChar(uint8_t ch) override { return log += std::string("char:") + char(ch) + " ", true; }
    };
    auto* edit = Add<Clip>(root, 0, 0, 10, 10);
    // Key 17 is Ctrl, and it has to be down while the control characters arrive. Ctrl+C is
    // character 3 and Ctrl+V is 22, which go to the copy and paste handlers; Ctrl+K is 11 and
    // reaches OnChar unchanged as 0x0b.
    mgr->GetKeyboard().KeyDown(17);
    edit->DoMessage({kGZMsgChar, 'C' - 64, 0, 0});
    edit->DoMessage({kGZMsgChar, 'V' - 64, 0, 0});
    edit->DoMessage({kGZMsgChar, 'K' - 64, 0, 0});
    mgr->GetKeyboard().KeyUp(17);
    edit->DoMessage({kGZMsgChar, 'c', 0, 0});
    EXPECT_EQ(edit->log, "copy paste char:\x0b char:c ");
    EXPECT_TRUE(edit->DoMessage({kGZMsgTimer, 7, 0, 0}));
    EXPECT_FALSE(edit->DoMessage({22, 0, 0, 0}));
    // Ctrl handlers answer true at a window without a parent.
    EXPECT_TRUE(root->OnUndo());
}

TEST_F(WindowTree, DragMovesTheWindowUnderThePointerAndReleasesTheCapture) {
    ProbeWin* panel = Add(root, 100, 100, 200, 160);
    panel->SetFlag(kGZWinDraggable, true);
    // The pointer takes hold 10 right and 5 below the panel's corner. The drag keeps that offset,
    // so the pointer at (150, 125) puts the corner at (140, 120).
    EXPECT_TRUE(Route(kGZMsgLButtonDown, 110, 105));
    EXPECT_TRUE(panel->TestFlag(kGZWinDragging));
    EXPECT_EQ(mgr->GetCapture(), panel);
    Route(kGZMsgMouseMove, 150, 125);
    EXPECT_EQ(panel->GetArea().left, 140);
    EXPECT_EQ(panel->GetArea().top, 120);
    // The release has to reach the panel through the capture, which ends together with the
    // dragging flag.
    Route(kGZMsgLButtonUp, 150, 125);
    EXPECT_FALSE(panel->TestFlag(kGZWinDragging));
    EXPECT_EQ(mgr->GetCapture(), nullptr);
}

TEST_F(WindowTree, FitRectInsideAndCentring) {
    ProbeWin* w = Add(root, 0, 0, 100, 50);
    cRZRect r{-5, 10, 15, 20};
    // The rectangle is shifted, not cut: its width of 20 is kept, so left moves from -5 to 2 and
    // right from 15 to 22.
    EXPECT_TRUE(w->FitRectInside(r, 2));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 22);
    cRZRect wide{90, 45, 110, 55};
    // The limits are 100 - 3 = 97 and 50 - 3 = 47, so this one moves 13 left and 8 up.
    w->FitRectInside(wide, 3);
    EXPECT_EQ(wide.right, 97);
    EXPECT_EQ(wide.bottom, 47);
    w->CenterInRect({0, 0, 201, 101});
    // (201 - 100) / 2 and (101 - 50) / 2 drop their halves and give 50 and 25.
    EXPECT_EQ(w->GetArea().left, 50);
    EXPECT_EQ(w->GetArea().top, 25);
    // An empty rectangle leaves the window where it is; centring on it would have put left at -50.
    w->CenterOverRect({0, 0, 0, 0});
    EXPECT_EQ(w->GetArea().left, 50);
}

}  // namespace
