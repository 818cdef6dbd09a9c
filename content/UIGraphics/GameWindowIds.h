// Resource ids of the game windows' pictures, read by GameWindows.RT.
// The window frame: a 3 x 3 grid whose cells make every frame's corners,
// edges and face (the control manager's slot 2 image at start-up too).
const Sint32 kWinFrameId = 3008;
// The action icon: backing under the action's picture, rim over it, and
// the mark over a cancelled action.
const Sint32 kActionIconBackingId = 4200;
const Sint32 kActionIconRimId = 4201;
const Sint32 kActionIconCancelledId = 9004;
// The three-part radio control's strip of six frames.
const Sint32 kTriRadioStripId = 4960;
// Demonstration action pictures of gamewin: 45 x 45, and a 180 x 135 grid.
const Sint32 kDemoActionEatId = 1210;
const Sint32 kDemoActionSleepId = 1211;
const Sint32 kDemoActionReadId = 1212;
// The photo album window: its backdrop and six button strips of four frames
// (close, delete, previous, next, first, last).
const Sint32 kAlbumBackdropId = 4620;
const Sint32 kAlbumCloseId = 4621;
const Sint32 kAlbumDeleteId = 4622;
const Sint32 kAlbumPreviousId = 4623;
const Sint32 kAlbumNextId = 4624;
const Sint32 kAlbumFirstId = 4625;
const Sint32 kAlbumLastId = 4626;
